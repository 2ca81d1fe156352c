// The archive's story pages, one per story line of the pack's settings, in page order: the main
// story (its chapters after the opening, each playable once reached), then each side story (every
// chapter always playable). A side story's page takes the layout made for its number of
// chapters: rows of four and three (Yuri's in the demo), a pair (Rurika's) or a single chapter
// (Sayaka's and Iori's).
#pragma once

#include "game/screens/Layout_Archive.h"

class Layout_ArchiveMain : public Layout_Archive {
  public:
    static constexpr int kChapters = 10;  // the places the page has for chapter buttons
    static constexpr const char* kPopupTitle = "確認";
    static constexpr const char* kPopupMessage = "まだ読んでいない\nストーリーです。";

    static Layout_ArchiveMain* create(const StoryStrand& story) {
        return engine::createAutoreleased<Layout_ArchiveMain>(story);
    }
    void constructLayout() override;
    // Main chapter n ("1" to "10" in the demo); any other number gives chapter 1 (the opening is
    // never started from here).
    std::string getGamePlaySceneString() override;
    // A chapter above the highest one reached shows the popup and does not start.
    bool showPopupChapterNotArchive() override;
    std::string typeName() const override { return "Layout_ArchiveMain"; }
};

// The pages of side stories: every chapter from 1 up may start; chapter n plays the story's n-th
// chapter, any other number its first.
class Layout_ArchiveSide : public Layout_Archive {
  public:
    bool showPopupChapterNotArchive() override { return selectedChapter < 1; }
    std::string getGamePlaySceneString() override;
};

// Up to seven chapters: four on an upper strip, the rest centred on a lower one.
class Layout_ArchiveYuri : public Layout_ArchiveSide {
  public:
    static constexpr int kChapters = 7;

    static Layout_ArchiveYuri* create(const StoryStrand& story) {
        return engine::createAutoreleased<Layout_ArchiveYuri>(story);
    }
    void constructLayout() override;
    std::string typeName() const override { return "Layout_ArchiveYuri"; }
};

// Two chapters side by side on one strip.
class Layout_ArchiveRurika : public Layout_ArchiveSide {
  public:
    static constexpr int kChapters = 2;

    static Layout_ArchiveRurika* create(const StoryStrand& story) {
        return engine::createAutoreleased<Layout_ArchiveRurika>(story);
    }
    void constructLayout() override;
    std::string typeName() const override { return "Layout_ArchiveRurika"; }
};

// One chapter, centred on one strip.
class Layout_ArchiveSayaka : public Layout_ArchiveSide {
  public:
    static constexpr int kChapters = 1;

    static Layout_ArchiveSayaka* create(const StoryStrand& story) {
        return engine::createAutoreleased<Layout_ArchiveSayaka>(story);
    }
    void constructLayout() override;
    std::string typeName() const override { return "Layout_ArchiveSayaka"; }
};

// The same page as Layout_ArchiveSayaka, under the name of the one-chapter pages after the first.
class Layout_ArchiveIori : public Layout_ArchiveSayaka {
  public:
    static Layout_ArchiveIori* create(const StoryStrand& story) {
        return engine::createAutoreleased<Layout_ArchiveIori>(story);
    }
    std::string typeName() const override { return "Layout_ArchiveIori"; }
};

// The pages of every story line of the settings, in page order.
std::vector<Layout_Archive*> createArchivePages(const PackSettings& settings);
