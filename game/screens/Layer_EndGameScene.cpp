// The end-of-chapter screen.
#include "game/screens/Layer_EndGameScene.h"

#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/services/device.h"
#include "engine/widgets/image_button.h"
#include "game/base/ButtonPulse.h"
#include "game/base/GameWords.h"
#include "game/base/HandOver.h"
#include "game/base/SoundController.h"
#include "game/base/Utils.h"
#include "game/state/ChapterOffers.h"
#include "game/screens/OfficialAccountLink.h"
#include "game/screens/ScreenResources.h"
#include "game/state/EntryInterstitial.h"
#include "game/state/GameController.h"
#include "game/state/SceneIds.h"

namespace {

// Builds the screen with its offers hidden, then lets chooseOffer reveal the one that fits the
// chapter just finished. GameController's current scene ties the steps together: it selects the
// offer, and the offer buttons read it again when tapped to find the chapter to start. A tap on an
// offer goes through startChapter, which stores the new scene and step, and then showGamePlay,
// which hands over to the story player. The pack settings have to be loaded before any of the
// chapter_offers questions are asked.
constexpr float kContinuedFontSize = 45;
constexpr float kCaptionFontSize = 30;

std::function<void(int)>& afterChapterWriteHook() {
    // Created on first use, so a hook can be set at any time, whatever the order in which static
    // objects are initialised.
    static std::function<void(int)> hook;
    return hook;
}

void afterChapterWrite(int write) {
    // An empty std::function throws when called, so with no hook set this does nothing.
    if (afterChapterWriteHook()) afterChapterWriteHook()(write);
}

// Nodes here are positioned by their centres; half heights turn those into edges when one node is
// stacked against another.
float halfHeight(const engine::Node* n) {
    return n->contentSize().height / 2;
}

}  // namespace

void Layer_EndGameScene::setAfterChapterWriteHook(std::function<void(int)> hook) {
    afterChapterWriteHook() = std::move(hook);
}

Layer_EndGameScene* Layer_EndGameScene::create() {
    return createScreen<Layer_EndGameScene>();
}

void Layer_EndGameScene::constructLayout() {
    // Read first: the button pictures below and chooseOffer all depend on it.
    settings_ = scene_ids::settings();
    Layer_Base::constructLayout();
    SoundController::getInstance().playEndStorySound();

    swallowEveryTouch();

    phoneScreenSprite->setVisible(true);

    const float x0 = screenOrigin.x, y0 = screenOrigin.y;
    const float w = screenSize.width, h = screenSize.height;
    const float cx = x0 + w / 2;

    homeButton = engine::ImageButton::create("btn_home.png");
    homeButton->onClick([this](engine::Node* s) { onClickHomeMenu(s); });
    homeButton->setPosition(x0 + homeButton->contentSize().width / 2 + 20,
                            y0 + h - halfHeight(homeButton) - 20);
    addChild(homeButton, kZChild);
    runButtonPulse(homeButton);

    // Starts level with the home button; the centred offer and the account notice move it later.
    continuedLabel = engine::Label::create(game_words::word(kContinuedText), kMenuFont, kContinuedFontSize);
    continuedLabel->setPosition(cx, homeButton->position().y);
    addChild(continuedLabel, kZChild);

    continuePicture = spriteOrEmpty("img_continue.png");
    continuePicture->setPosition(cx, continuedLabel->position().y - halfHeight(continuedLabel) -
                                         halfHeight(continuePicture) - 20);
    // Only showNextSideStory reveals this picture.
    continuePicture->setVisible(false);
    addChild(continuePicture, kZChild);

    // A pack without side stories has no element 0 to read. The button is created either way, so
    // later code can use its pointer without a test, and showNextSideStory sets the real picture
    // before showing it.
    const std::string firstSide = settings_.sideStories.empty()
                                      ? std::string()
                                      : chapter_offers::chapterPicture(settings_.sideStories[0].buttonStem, 1);
    sideStoryButton = engine::ImageButton::create(firstSide);
    sideStoryButton->onClick([this](engine::Node* s) { onClickSideStoryMenu(s); });
    sideStoryButton->setVisible(false);
    addChild(sideStoryButton, kZChild);

    // Chapter 2 is just a starting picture; each path that shows this button sets its own picture
    // first.
    nextStoryButton = engine::ImageButton::create(chapter_offers::mainChapterPicture(2, settings_));
    nextStoryButton->onClick([this](engine::Node* s) { onClickMainMenu(s); });
    nextStoryButton->setVisible(false);
    addChild(nextStoryButton, kZChild);

    nextStoryLabel = engine::Label::create(game_words::word(kMainStoryCaption), kMenuFont, kCaptionFontSize);
    nextStoryLabel->setPosition(
        nextStoryButton->position().x,
        nextStoryButton->position().y - halfHeight(nextStoryButton) - halfHeight(nextStoryLabel));
    nextStoryLabel->setVisible(false);
    addChild(nextStoryLabel, kZChild);

    const std::string scene = GameController::getInstance().getCurrentGameScene();
    // Has to follow the creation of the nodes above, since it moves them, changes their pictures
    // and makes them visible.
    chooseOffer(scene);
    if (chapter_offers::asksForReviewAfter(scene, settings_)) Utils::showPopupReview();
}

void Layer_EndGameScene::chooseOffer(const std::string& scene) {
    // The order of the tests is the priority, and the first match wins. A result of 0 means no
    // main chapter stands alone here; a result of 3 shows chapter 3 and skips the other questions.
    if (int main = chapter_offers::nextMainChapterAlone(scene, settings_)) {
        showNextMainStory(main);
    } else if (!chapter_offers::sideChapterOpenedBy(scene, settings_).scene.empty()) {
        showNextSideStory();
    } else if (auto sequel = chapter_offers::sideStorySequelOf(scene, settings_); !sequel.picture.empty()) {
        // A sequel borrows the main story's button and caption, so tapping it runs onClickMainMenu
        // and starts whatever getNextGameScene returns.
        nextStoryButton->setImages(sequel.picture);
        nextStoryLabel->setText(sequel.caption);
        showButtonNextStoryInCenter();
    } else {
        showOfficialAccountLink();
    }
}

void Layer_EndGameScene::showNextMainStory(int n) {
    // Progress is recorded when the offer is shown, not when it is tapped, so going home instead
    // does not lose it.
    GameController::getInstance().setMaxSceneInMainStory(n);
    nextStoryButton->setImages(chapter_offers::mainChapterPicture(n, settings_));
    showButtonNextStoryInCenter();
}

void Layer_EndGameScene::showButtonNextStoryInCenter() {
    const float cx = screenOrigin.x + screenSize.width / 2;
    const float cy = screenOrigin.y + screenSize.height / 2;
    nextStoryButton->setPosition(cx, cy);
    // With the middle at 568, a button 300 high and a caption 40 high, the caption's centre is 568
    // - 150 - 20 - 10 = 388.
    nextStoryLabel->setPosition(cx,
                                cy - halfHeight(nextStoryButton) - halfHeight(nextStoryLabel) - 10);
    nextStoryButton->setVisible(true);
    nextStoryLabel->setVisible(true);
    runButtonPulse(nextStoryButton);
    continuedLabel->setPosition(cx,
                                cy + halfHeight(nextStoryButton) + halfHeight(continuedLabel) + 40);
}

void Layer_EndGameScene::showNextSideStory() {
    const std::string scene = GameController::getInstance().getCurrentGameScene();
    const chapter_offers::SideOffer side = chapter_offers::sideChapterOpenedBy(scene, settings_);
    // Zero means that no main chapter is offered next to the side chapter; the main button and its
    // caption then stay hidden.
    const int main = side.mainBeside;
    if (main) GameController::getInstance().setMaxSceneInMainStory(main);
    sideStoryButton->setImages(side.picture);
    if (main) nextStoryButton->setImages(chapter_offers::mainChapterPicture(main, settings_));

    const float x0 = screenOrigin.x, w = screenSize.width;
    const float cx = x0 + w / 2;
    continuedLabel->setPosition(cx, homeButton->position().y);
    continuePicture->setPosition(cx, continuedLabel->position().y - halfHeight(continuedLabel) -
                                         halfHeight(continuePicture) - 20);
    continuePicture->setVisible(true);
    // Ten points under the picture. Both buttons hang from this height, so their upper edges line
    // up even if their pictures differ in size.
    const float top = continuePicture->position().y - halfHeight(continuePicture) - 10;

    // The buttons stand at one third and two thirds of the width, each moved 10 outwards: on a
    // screen 600 wide starting at 0, at 190 and 410.
    sideStoryButton->setPosition(x0 + w / 3 - 10, top - halfHeight(sideStoryButton));
    sideStoryButton->setVisible(true);
    nextStoryButton->setPosition(x0 + 2 * w / 3 + 10, top - halfHeight(nextStoryButton));
    nextStoryLabel->setPosition(
        nextStoryButton->position().x,
        nextStoryButton->position().y - halfHeight(nextStoryButton) - halfHeight(nextStoryLabel));
    if (!main) {
        // After the last main chapter only the side chapter is offered, centred.
        sideStoryButton->setPosition(cx, sideStoryButton->position().y);
    } else {
        nextStoryButton->setVisible(true);
        nextStoryLabel->setVisible(true);
        runButtonPulse(nextStoryButton);
    }
    runButtonPulse(sideStoryButton);
}

void Layer_EndGameScene::showOfficialAccountLink() {
    const float cx = screenOrigin.x + screenSize.width / 2;
    const float cy = screenOrigin.y + screenSize.height / 2;
    auto* notice = engine::Label::create(game_words::word(kNoticeText), kMenuFont, kCaptionFontSize);
    // Uses the full height, not half, so a notice 40 high has its centre 60 below the middle and
    // its upper edge 40 below.
    notice->setPosition(cx, cy - notice->contentSize().height - 20);
    addChild(notice, kZChild);

    auto* link = engine::ImageButton::create("btn_blue.png");
    link->onClick([this](engine::Node* s) { onClickGoToTwitterMenu(s); });
    link->setPosition(cx, notice->position().y - halfHeight(notice) - halfHeight(link) - 30);
    auto* icon = spriteOrEmpty("icon_link_tw.png");
    // The icon is the button's child, so this point is in the button's own space, and the icon
    // follows its pulse.
    icon->setPosition(link->contentSize().width / 2, link->contentSize().height / 2);
    link->addChild(icon);
    addChild(link, kZChild);
    runButtonPulse(link);

    continuedLabel->setPosition(cx, cy + 100 + halfHeight(continuedLabel));
}

void Layer_EndGameScene::showGamePlay() {
    // Tested before the change is requested: if one is already running, this request would be
    // dropped and the prefetch wasted.
    if (!isChangingLayer) hand_over::prefetchStoryPlayer();  // ready by the midpoint
    animateChangeLayer(
        [this] {
            // Stopped in the call-back, not at the tap, so the music goes on through the first
            // part of the change.
            SoundController::getInstance().stopBackgroundMusic();
            hand_over::toStoryPlayer(*this);
        },
        nullptr);
}

// The handlers return at once while a screen change runs, before writing anything: a second
// tap would otherwise store the chapter after next, or switch to another offer's chapter,
// although the change guard drops its screen change.
void Layer_EndGameScene::onClickMainMenu(engine::Node* sender) {
    if (isChangingLayer) return;
    const std::string next = GameController::getInstance().getNextGameScene();
    // With no scene to follow, the button acts as the home button.
    if (next.empty()) {
        onClickHomeMenu(sender);
        return;
    }
    startChapter(next);
}

void Layer_EndGameScene::onClickSideStoryMenu(engine::Node* /*sender*/) {
    if (isChangingLayer) return;
    // Looked up again instead of being kept from the layout. The answer holds because the current
    // scene does not change until startChapter writes it.
    const std::string side =
        chapter_offers::sideChapterOpenedBy(GameController::getInstance().getCurrentGameScene(), settings_)
            .scene;
    if (side.empty()) return;
    startChapter(side, true);
}

// The scene, its first step and the ad due before it are stored in one commit, so a crash
// between them cannot leave the new scene current with a step from an earlier reading.
void Layer_EndGameScene::startChapter(const std::string& scene, bool storyOfItsOwn) {
    {
        auto& game = GameController::getInstance();
        // The inner braces end this object's life before showGamePlay, so the grouped writes are
        // finished when the story player is prepared.
        auto commit = game.batch();
        game.setCurrentGameScene(scene);
        afterChapterWrite(1);
        game.setCurrentGameStepInScene(0, scene);
        afterChapterWrite(2);
        // A side story offered by a main chapter starts with the chat user a new story has.
        if (storyOfItsOwn) game.clearChapterCarryOver();
        // Called with false as well as true, so each chapter start passes on its own answer.
        entry_interstitial::claim(chapter_offers::showsInterstitialBefore(scene, settings_));
    }
    showGamePlay();
}

void Layer_EndGameScene::onClickHomeMenu(engine::Node* /*sender*/) {
    // Also reached from onClickMainMenu. No new scene is set here, so the finished chapter stays
    // the current one.
    if (isChangingLayer) return;
    animateChangeLayer(
        [this] {
            SoundController::getInstance().stopBackgroundMusic();
            hand_over::toTitle(*this);
        },
        nullptr);
}

void Layer_EndGameScene::onClickGoToTwitterMenu(engine::Node* /*sender*/) {
    // Changes no screen and stores no chapter, so unlike the other handlers it does not test
    // isChangingLayer.
    engine::Device::instance().openUrl(officialAccountLink());
}
