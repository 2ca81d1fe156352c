// The end-of-chapter screen: plays the end-of-story music, shows "To be continued..." and
// offers what follows the chapter just finished (the next main chapter, Yuri's chapter opened
// by it, the next side-story chapter, or a notice with the official-account link). Building it
// raises the highest main chapter reached; after some chapters it asks for a store review.
#pragma once

#include <functional>
#include <string>

#include "game/base/Layer_Base.h"
#include "game/storydata/PackSettings.h"

namespace engine {
class ImageButton;
class Label;
class Sprite;
}  // namespace engine

class Layer_EndGameScene : public Layer_Base {
  public:
    static constexpr int kZInRootScene = 6;
    static constexpr int kZChild = 5;
    static constexpr const char* kContinuedText = "To be continued...";
    static constexpr const char* kMainStoryCaption = "本編を進める";
    static constexpr const char* kNoticeText = "更新のお知らせは公式Twitterにて。";

    static Layer_EndGameScene* create();

    void constructLayout() override;

    void showNextMainStory(int n);
    void showNextSideStory();
    void showButtonNextStoryInCenter();
    void showOfficialAccountLink();
    void showGamePlay();

    void onClickHomeMenu(engine::Node* sender);
    void onClickMainMenu(engine::Node* sender);
    void onClickSideStoryMenu(engine::Node* sender);
    void onClickGoToTwitterMenu(engine::Node* sender);

    std::string typeName() const override { return "Layer_EndGameScene"; }

    // Test probe: called after each write of a chapter choice, with the write's number (1: the
    // scene, 2: its step), inside the commit that groups them.
    static void setAfterChapterWriteHook(std::function<void(int)> hook);

  private:
    void chooseOffer(const std::string& scene);
    // Makes the scene current at its first step; a story of its own (a side story offered here)
    // starts without what the finished chapter hands on.
    void startChapter(const std::string& scene, bool storyOfItsOwn = false);

    engine::ImageButton* homeButton = nullptr;
    engine::ImageButton* sideStoryButton = nullptr;
    engine::ImageButton* nextStoryButton = nullptr;
    engine::Label* continuedLabel = nullptr;
    engine::Label* nextStoryLabel = nullptr;
    engine::Sprite* continuePicture = nullptr;
    PackSettings settings_;  // the pack's story lines, read once when the screen is built
};
