// The title screen.
#include "game/screens/Layer_Top.h"

#include "engine/render/glyphs_ahead.h"
#include "engine/render/sprite.h"
#include "engine/services/device.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/text_menu.h"
#include "game/base/ButtonPulse.h"
#include "game/base/GameWords.h"
#include "game/base/HandOver.h"
#include "game/base/NodeEdges.h"
#include "game/base/SoundController.h"
#include "game/base/Utils.h"
#include "game/screens/Layer_Popup.h"
#include "game/screens/ScreenResources.h"
#include "game/state/EntryInterstitial.h"
#include "game/state/GameController.h"

namespace {
// The row of texts under the buttons: the dictionary, then the settings.
constexpr const char* kTextRow[] = {"用語辞典", "設定"};
}  // namespace

Layer_Top* Layer_Top::create() {
    return createScreen<Layer_Top>();
}

void Layer_Top::loadSpriteFrameCached() {
    // The base's sheets are loaded before the title's own, and removal runs in the reverse order.
    Layer_Base::loadSpriteFrameCached();
    Utils::loadUpSpriteFrameCached(kTopSheet);
}

void Layer_Top::removeSpriteFrameCached() {
    Utils::removeSpriteFrameCached(kTopSheet);
    Layer_Base::removeSpriteFrameCached();
}

void Layer_Top::constructLayout() {
    Layer_Base::constructLayout();
    SoundController::getInstance().playMainSound();

    phoneScreenSprite->setFrame("bg_top.png");
    phoneScreenSprite->setVisible(true);

    const float cx = screenOrigin.x + screenSize.width / 2;
    // The row starts 30 above the banner ad's height: with the origin at 0 and a banner of 100,
    // its bottom is at 130.
    const float rowBottom = screenOrigin.y + Utils::getBannerAdHeight() + 30;
    float rowTop = rowBottom;
    // The text row has to be laid out first, because it writes its top edge into rowTop and the
    // picture buttons are stacked from there.
    addTextRow(cx, rowBottom, &rowTop);
    addImageButtons(cx, rowTop);
}

void Layer_Top::prepareTextsAhead() {
    // Font, size and translated word must match those addTextRow uses, or the glyphs prepared here
    // are not the ones the title draws.
    for (const char* text : kTextRow) engine::prepareGlyphsAhead(kMenuFont, kFontSize, game_words::word(text));
}

void Layer_Top::addTextRow(float cx, float rowBottom, float* rowTop) {
    auto* dictionary = engine::TextMenuItem::create(
        game_words::word(kTextRow[0]), kMenuFont, kFontSize, [this](engine::Node* s) { onClickDictionaryMenu(s); });
    auto* setting = engine::TextMenuItem::create(
        game_words::word(kTextRow[1]), kMenuFont, kFontSize, [this](engine::Node* s) { onClickSettingMenu(s); });
    // Both places use the dictionary entry's width w. With cx 320, w 168 and a settings width of
    // 84, the dictionary is centred at 102 and ends at 186, while the settings entry starts at 504
    // and is centred at 546.
    const float w = dictionary->contentSize().width;
    const float h = dictionary->contentSize().height;
    const float y = rowBottom + h / 2;
    dictionary->setPosition(cx - w / 2 - 50 - w / 2, y);
    setting->setPosition(cx + w / 2 + 100 + setting->contentSize().width / 2, y);
    *rowTop = rowBottom + h;

    auto* menu = engine::TextMenu::create({dictionary, setting});
    // With the menu's corner at the layer's origin, the item positions computed above serve
    // unchanged as layer coordinates.
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu, kZMenu);
    runButtonPulse(dictionary);
    runButtonPulse(setting);
}

void Layer_Top::addImageButtons(float cx, float rowTop) {
    auto* profile = engine::ImageButton::create("btn_top_profiel.png");
    profile->onClick([this](engine::Node* s) { onClickProfileMenu(s); });
    // The profile button anchors the others, directly or through the archive button, so it is
    // placed first. At 200 by 200, with cx 320 and rowTop 172, its centre is (350, 292), which
    // puts the archive's centre at (200, 402).
    profile->setPosition(cx + 30, rowTop + 20 + profile->contentSize().height / 2);

    auto* archive = engine::ImageButton::create("btn_top_archives.png");
    archive->onClick([this](engine::Node* s) { onClickArchiveMenu(s); });
    archive->setPosition(leftEdge(profile) - 50, topEdge(profile) + 10);

    auto* resume = engine::ImageButton::create("btn_top_continue.png");
    resume->onClick([this](engine::Node* s) { onClickContinueMenu(s); });
    resume->setPosition(rightEdge(profile) + resume->contentSize().width / 2 - 20,
                        profile->position().y + 50);

    // The saved-story flag picks the start button's picture and place. When it is set, start goes
    // to the left of the archive button, overlapping it by 20, and continue takes the place at the
    // profile's right; otherwise start stands there itself.
    const bool canContinue = GameController::getInstance().isShowContinueGame();
    auto* start =
        engine::ImageButton::create(canContinue ? "btn_top_start_s.png" : "btn_top_start.png");
    start->onClick([this](engine::Node* s) { onClickStartMenu(s); });
    const float startHalfWidth = start->contentSize().width / 2;
    if (canContinue) {
        start->setPosition(leftEdge(archive) - startHalfWidth + 20, profile->position().y + 10);
    } else {
        start->setPosition(rightEdge(profile) + startHalfWidth - 20, profile->position().y + 50);
    }
    // The continue button is built either way and merely hidden without a saved story, so the loop
    // below can treat all four alike.
    resume->setVisible(canContinue);

    for (engine::ImageButton* button : {profile, archive, resume, start}) {
        // Round pictures whose rectangles overlap: each takes touches only where it is drawn.
        button->setAlphaHitTest(true);
        addChild(button, kZMenu);
        runButtonPulse(button);
    }
}

// Every handler returns at once while a screen change runs: the change guard would drop the
// second change, but the handler's writes (a reset story, a replaced screen) would still happen.
//
// Over a saved story (the continue button shows) starting again erases hours of reading, so it
// asks first; nothing is erased before はい. A first start goes at once.
void Layer_Top::onClickStartMenu(engine::Node* /*sender*/) {
    if (isChangingLayer) return;
    if (GameController::getInstance().isShowContinueGame()) {
        askBeforeRestarting();
        return;
    }
    startNewStory();
}

void Layer_Top::askBeforeRestarting() {
    // A popup that is already a child of the title ends the call, so repeated taps don't stack
    // questions.
    for (engine::Node* child : children()) {
        if (dynamic_cast<Layer_Popup*>(child) != nullptr) return;  // already asking
    }
    Layer_Popup* question = Layer_Popup::create(
        false, kRestartTitle, kRestartMessage, kRestartYes, kRestartNo, "",
        [this](engine::Node*) { startNewStory(); }, [](engine::Node*) {}, nullptr);
    // Without a popup the tap has no effect: the saved story stays and no new one starts.
    if (question == nullptr) return;
    question->setSafeButton(2);  // いいえ for Enter and Esc
    addChild(question, kZOverlay);
}

void Layer_Top::startNewStory() {
    // Checked again because the popup's answer arrives later than the tap, and a screen change may
    // have begun in between.
    if (isChangingLayer) return;
    {
        auto& game = GameController::getInstance();
        // The batch lives until the closing brace, so the reset and the flag are written together
        // before goToGamePlay starts the screen change.
        auto commit = game.batch();
        game.resetGameStory();
        // Set after the reset, so that whatever the reset does to the flag, the title offers
        // continue next time.
        game.setShowContinueGame(true);
        entry_interstitial::claim();  // a due ad kept over a restart
    }
    goToGamePlay();
}

void Layer_Top::onClickContinueMenu(engine::Node* /*sender*/) {
    if (isChangingLayer) return;
    // The button's visibility depends on a separate flag, so the stored scene is checked here too.
    // An empty one shows the message and leaves before the ad is claimed or a screen change
    // starts.
    if (GameController::getInstance().getCurrentGameScene().empty()) {
        engine::Device::instance().showMessageBox(game_words::word(kNoStoryMessage), "");
        return;
    }
    entry_interstitial::claim();  // a due ad kept over a restart
    goToGamePlay();
}

void Layer_Top::goToGamePlay() {
    // The test comes before animateChangeLayer so that a call during a running change, which would
    // be dropped, prefetches nothing.
    if (!isChangingLayer) hand_over::prefetchStoryPlayer();  // ready by the midpoint
    animateChangeLayer([this] { hand_over::toStoryPlayer(*this); }, nullptr);
}

void Layer_Top::onClickArchiveMenu(engine::Node* /*sender*/) {
    if (isChangingLayer) return;
    animateChangeLayer([this] { hand_over::toArchive(*this); }, nullptr);
}

void Layer_Top::onClickProfileMenu(engine::Node* /*sender*/) {
    if (isChangingLayer) return;
    hand_over::openProfilesOver(*this);
}

void Layer_Top::onClickSettingMenu(engine::Node* /*sender*/) {
    if (isChangingLayer) return;
    // The settings open inside a screen change although the title stays underneath; the profiles
    // and the dictionary open at once.
    animateChangeLayer(
        [this] { hand_over::openOver(*this, hand_over::Overlay::Settings, kZOverlay); }, nullptr);
}

void Layer_Top::onClickDictionaryMenu(engine::Node* /*sender*/) {
    if (isChangingLayer) return;
    // One activated entry is enough to open the dictionary; at zero the player gets the message
    // instead.
    if (GameController::getInstance().getNumberDictionaryActivated() < 1) {
        engine::Device::instance().showMessageBox(game_words::word(kNoDictionaryMessage), "");
        return;
    }
    hand_over::openOver(*this, hand_over::Overlay::Dictionary, kZOverlay);
}
