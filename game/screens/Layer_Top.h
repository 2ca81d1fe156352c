// The title screen: the title picture on the phone screen, the start, continue, archive and
// profile buttons and the dictionary and settings entries. Start and continue hand over to the
// story player, the archive replaces the title screen, and the profiles, the dictionary and the
// settings open on top of it.
#pragma once

#include "game/base/Layer_Base.h"

class Layer_Top : public Layer_Base {
  public:
    static constexpr int kZInRootScene = 2;
    static constexpr int kZMenu = 5;
    static constexpr int kZOverlay = 6;  // profiles, dictionary, settings on top of the title
    static constexpr int kTagProfile = 117;
    static constexpr float kFontSize = 42;
    static constexpr const char* kNoStoryMessage = "There is not any actived story";
    static constexpr const char* kNoDictionaryMessage = "ストーリーを読み進めると追加されます。";
    // The question はじめから asks over a saved story, and its answers.
    static constexpr const char* kRestartTitle = "確認";
    static constexpr const char* kRestartMessage =
        "はじめからプレイしますか？これまでの進行状況は消えます。";
    static constexpr const char* kRestartYes = "はい";
    static constexpr const char* kRestartNo = "いいえ";

    static Layer_Top* create();
    // Queues the glyphs of the title's texts as idle work, ahead of its first frame.
    static void prepareTextsAhead();

    void loadSpriteFrameCached() override;
    void removeSpriteFrameCached() override;
    void constructLayout() override;

    void onClickStartMenu(engine::Node* sender);
    void onClickContinueMenu(engine::Node* sender);
    void onClickArchiveMenu(engine::Node* sender);
    void onClickProfileMenu(engine::Node* sender);
    void onClickDictionaryMenu(engine::Node* sender);
    void onClickSettingMenu(engine::Node* sender);

    std::string typeName() const override { return "Layer_Top"; }

  private:
    void addTextRow(float cx, float rowBottom, float* rowTop);
    void addImageButtons(float cx, float rowTop);
    void askBeforeRestarting();
    void startNewStory();
    void goToGamePlay();
};
