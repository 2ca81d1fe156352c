// The archive's five story pages, in page order: the main story (chapters 1 to 10, each playable
// once reached), then the side stories of Yuri (1 to 7), Rurika (1, 2), Sayaka and Iori (one
// chapter each), always playable.
#pragma once

#include "game/screens/Layout_Archive.h"

class Layout_ArchiveMain : public Layout_Archive {
  public:
    static constexpr const char* kTitle = "メインストーリー";
    static constexpr const char* kButtonStem = "btn_main";
    static constexpr int kChapters = 10;
    static constexpr const char* kPopupTitle = "確認";
    static constexpr const char* kPopupMessage = "まだ読んでいない\nストーリーです。";

    static Layout_ArchiveMain* create() { return createScreen<Layout_ArchiveMain>(); }
    void constructLayout() override;
    // "1" to "10"; any other chapter gives "1" (the prologue is never started from here).
    std::string getGamePlaySceneString() override;
    // A chapter above the highest one reached shows the popup and does not start.
    bool showPopupChapterNotArchive() override;
    std::string typeName() const override { return "Layout_ArchiveMain"; }
};

// The pages of side stories: every chapter from 1 up may start.
class Layout_ArchiveSide : public Layout_Archive {
  public:
    bool showPopupChapterNotArchive() override { return selectedChapter < 1; }
};

class Layout_ArchiveYuri : public Layout_ArchiveSide {
  public:
    static constexpr const char* kTitle = "ゆりストーリー";
    static constexpr const char* kButtonStem = "btn_yuri";
    static constexpr int kChapters = 7;

    static Layout_ArchiveYuri* create() { return createScreen<Layout_ArchiveYuri>(); }
    void constructLayout() override;
    // "YURI1" to "YURI7"; any other chapter gives "YURI1".
    std::string getGamePlaySceneString() override;
    std::string typeName() const override { return "Layout_ArchiveYuri"; }
};

class Layout_ArchiveRurika : public Layout_ArchiveSide {
  public:
    static constexpr const char* kTitle = "るりストーリー";
    static constexpr const char* kButtonStem = "btn_rurika";
    static constexpr int kChapters = 2;

    static Layout_ArchiveRurika* create() { return createScreen<Layout_ArchiveRurika>(); }
    void constructLayout() override;
    // "RURI2" for chapter 2, "RURI" for any other.
    std::string getGamePlaySceneString() override;
    std::string typeName() const override { return "Layout_ArchiveRurika"; }
};

class Layout_ArchiveSayaka : public Layout_ArchiveSide {
  public:
    static constexpr const char* kTitle = "さやかストーリー";
    static constexpr const char* kButtonStem = "btn_sayaka";
    static constexpr int kChapters = 1;

    static Layout_ArchiveSayaka* create() { return createScreen<Layout_ArchiveSayaka>(); }
    void constructLayout() override;
    std::string getGamePlaySceneString() override { return "SAYAKA"; }
    std::string typeName() const override { return "Layout_ArchiveSayaka"; }
};

class Layout_ArchiveIori : public Layout_ArchiveSide {
  public:
    static constexpr const char* kTitle = "いおりストーリー";
    static constexpr const char* kButtonStem = "btn_iori";
    static constexpr int kChapters = 1;

    static Layout_ArchiveIori* create() { return createScreen<Layout_ArchiveIori>(); }
    void constructLayout() override;
    std::string getGamePlaySceneString() override { return "IORI"; }
    std::string typeName() const override { return "Layout_ArchiveIori"; }
};
