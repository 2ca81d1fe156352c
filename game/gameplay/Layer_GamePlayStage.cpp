// Layer_GamePlay's stage: the sprite sheets of the story and the pictures decoded ahead of the
// steps (each phone app names its own) and their texts' glyphs made ahead, the text box with its name plate, tap indicator and menu
// buttons, the background picture, the silhouettes, the talk step and the music and effect of
// each step.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/render/glyphs_ahead.h"
#include "engine/render/label.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/render/sprite.h"
#include "engine/resources/frame_cache.h"
#include "engine/resources/resource_files.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_area.h"
#include "game/base/PlayerName.h"
#include "game/base/ButtonPulse.h"
#include "game/base/GameWords.h"
#include "game/base/SoundController.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/StepText.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/gameplay/StageButton.h"
#include "game/gameplay/StoryPace.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "game/phone/Layer_GoogleSearch.h"
#include "game/phone/Layer_LineMessageDetail.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "game/phone/Layer_SelectApp.h"
#include "game/state/AccessSettings.h"
#include "game/state/GameController.h"
#include "game/state/SceneIds.h"
#include "game/storydata/SceneScriptCache.h"

namespace {

constexpr const char* kBlackFont = "fonts/NotoSerifJP-Black.otf";
constexpr const char* kLightFont = "fonts/NotoSerifJP-Light.otf";
constexpr float kNameFontSize = 30;
constexpr float kCaptionFontSize = 26;
constexpr float kTalkTextMargin = 10;  // around the talk text in its view
// A larger text size keeps at least this many lines in view.
constexpr float kLargeTextLines = 4;
constexpr const char* kTextBoxFrame = "bg_textbox.png";
constexpr const char* kChoiceButtonFrame = "btn_select.png";  // each option of a choice
constexpr engine::Insets kTextBoxInsets{40, 40, 40, 40};
constexpr const char* kGifSheet = "novel_gif_0001.plist";
constexpr int kStorySheets = 20;
constexpr int kFakeAppSheets = 4;
constexpr int kConditionPasscode = 6;

std::string numberedSheet(const char* area, int n) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%04d.plist", area, n);
    return name;
}

float halfWidth(const engine::Node* n) {
    return n->contentSize().width / 2;
}
float halfHeight(const engine::Node* n) {
    return n->contentSize().height / 2;
}

}  // namespace

// --- sprite sheets ---------------------------------------------------------------------------

// A pack ships only the story sheets its story needs: those it leaves out are not asked for.
std::vector<std::string> Layer_GamePlay::storySheets(bool withAnimationSheet) {
    std::vector<std::string> sheets;
    if (withAnimationSheet) sheets.push_back(kGifSheet);
    for (int i = 1; i <= kStorySheets; ++i) sheets.push_back(numberedSheet("novel_story", i));
    for (int i = 1; i <= kFakeAppSheets; ++i) sheets.push_back(numberedSheet("novel_fake", i));
    const engine::ResourceFiles& files = engine::ResourceFiles::instance();
    std::erase_if(sheets, [&](const std::string& sheet) { return !files.exists(sheet); });
    return sheets;
}

void Layer_GamePlay::loadSpriteFrameCached() {
    const bool prologue = GameController::getInstance().getCurrentGameScene() == scene_ids::openingScene();
    for (const std::string& sheet : storySheets(prologue)) Utils::loadUpSpriteFrameCached(sheet);
}

void Layer_GamePlay::removeSpriteFrameCached() {
    for (const std::string& sheet : storySheets(true)) Utils::removeSpriteFrameCached(sheet);
}

// --- decoding ahead ---------------------------------------------------------------------------

namespace {

// The stage's own pictures: the text box, its tap indicator, the menu and dictionary buttons.
std::vector<std::string> stagePictures() {
    return {"bg_textbox.png", "icon_textbox.png", "bg_btn_pause.png",       "icon_sub_stop.png",
            "bg_btn_log.png", "icon_sub_log.png", "img_info_dictionary.png"};
}

void append(std::vector<std::string>& names, const std::vector<std::string>& more) {
    names.insert(names.end(), more.begin(), more.end());
}

// The pictures the phone app a step opens draws from its first frame (the passcode lock put up
// before a step that asks for the code, too), as each app states them, and the frames of an
// animation.
void addAppPictures(const GameAction& step, std::vector<std::string>& names) {
    if (step.getConditionId() == kConditionPasscode)
        append(names, Layer_EnterPassCode::firstFramePictures());
    switch (step.getActionId()) {
        case ActionId::OpenChat:
        case ActionId::ChatMessageArrives:
            append(names, Layer_LineMessageDetail::firstFramePictures());
            break;
        case ActionId::OpenTimelineWithSplash:
        case ActionId::OpenTimeline:  // the home screen, then the timeline inside it
            append(names, Layer_SelectApp::firstFramePictures());
            append(names, Layer_ListTwitterTweet::firstFramePictures());
            break;
        case ActionId::OpenWebSearch:
            append(names, Layer_GoogleSearch::firstFramePictures());
            break;
        case ActionId::PlayAnimation:
            if (auto frames = Layer_GamePlay::animationFrameNames(step.getImageId()))
                names.insert(names.end(), frames->begin(), frames->end());
            break;
        default:
            break;
    }
}

// The pictures a step draws: its background (or picture), silhouettes and app.
void addStepPictures(const GameAction& step, std::vector<std::string>& names,
                     std::vector<std::string>& apps) {
    if (!step.getImageId().empty()) names.push_back(step.getImageId() + ".png");
    if (step.getActionId() == ActionId::Choice) names.push_back(kChoiceButtonFrame);
    for (const std::string& silhouette : {step.getSilhouetteOne(), step.getSilhouetteTwo()})
        if (!silhouette.empty()) names.push_back(silhouette);
    addAppPictures(step, apps);
}

// The glyphs of a step's text (talk or veil, both in the light font at the talk size), of its
// speaker's name and of the timeline it opens, made in idle time before the step shows, so the frame that shows it does
// not wait for the font library to load them from the font file.
void prepareStepTextAhead(const GameAction& step) {
    const float scale = access_options::textScale();
    engine::prepareGlyphsAhead(kLightFont, Layer_GamePlay::kTalkFontSize * scale,
                               withPlayerName(step.getText()));
    engine::prepareGlyphsAhead(kBlackFont, kNameFontSize * scale, speakerName(step.getCSVName()));
    if (step.getActionId() == ActionId::OpenTimeline ||
        step.getActionId() == ActionId::OpenTimelineWithSplash) {
        const TimelineRows rows = timelineRowsOf(step.getText());
        Layer_ListTwitterTweet::prepareTextsAhead(rows.first, rows.last);
    }
}

}  // namespace

void Layer_GamePlay::prefetchStoryPictures() {
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    std::vector<std::string> names = stagePictures();
    if (auto script = SceneScriptCache::instance().open(scene)) {
        // The step on screen when the player opens (the first one after the title card of a
        // new scene); the player asks for the next step's once it shows this one, so the screen
        // being left need not stand beside both.
        const int step = std::max(game.getCurrentGameStepInScene(scene), 1);
        engine::Retained<GameAction> row(GameAction::create());
        row->parseDataFromCSV(script.get(), step);
        std::vector<std::string> apps;
        addStepPictures(*row, names, apps);
        append(names, apps);
        for (int r = step; r <= step + 1; ++r) {
            row->parseDataFromCSV(script.get(), r);
            prepareStepTextAhead(*row);
        }
    }
    engine::FrameCache::instance().prepareSheets(storySheets(scene == scene_ids::openingScene()), names);
}

void Layer_GamePlay::prefetchNextStepPictures() {
    if (!nextAction) return;
    // The stage's pictures too: a renderer lets go of pictures unused a while (a long run of
    // veils hides the text box), and they would otherwise be decoded on the spot. The step on
    // screen's own stay wanted: an app it opens may first draw after a screen change.
    std::vector<std::string> names = stagePictures(), apps;
    for (GameAction* step : {currentAction.get(), nextAction.get()})
        if (step != nullptr) addStepPictures(*step, names, apps);
    // An app draws more of its sheets than its first frame's pictures: they come whole.
    engine::FrameCache::instance().wantOnlyFrames(names, apps);
    prepareStepTextAhead(*nextAction);
}

void Layer_GamePlay::prefetchBranchFirstSteps() {
    if (!currentAction) return;
    std::vector<std::string> names, apps;
    engine::Retained<GameAction> row(GameAction::create());
    for (const std::string& branch : {currentAction->getFileOne(), currentAction->getFileTwo()}) {
        auto script = branch.empty() ? nullptr : SceneScriptCache::instance().open(branch);
        if (!script) continue;
        row->parseDataFromCSV(script.get(), 1);
        addStepPictures(*row, names, apps);
        prepareStepTextAhead(*row);
    }
    append(names, apps);
    engine::FrameCache::instance().prefetchFrames(names);
}

// --- building --------------------------------------------------------------------------------

void Layer_GamePlay::constructLayout() {
    handleInterstitialAd();
    isTouchMoved = false;
    registerListeners();
    registerTouchHandler();
    Layer_Base::constructLayout();
    if (GameController::getInstance().isBeginScene()) showBeginOrEndScene(true);
    buildStage();
    // Skip and auto reading look at the story every frame (they do nothing while both are off).
    every("story_pace", 0, [this](float dt) { story_pace::runFrame(*this, dt); });
}

void Layer_GamePlay::buildStage() {
    buildTextBox();
    buildMenuButtons();
    layoutTextBox();
}

void Layer_GamePlay::buildTextBox() {
    engine::Node* box = makeTextBoxPicture(0);
    textBoxSize_ = box->contentSize();
    addChild(box, kZTextBox, kTagTextBox);
    box->setVisible(false);

    textBoxIcon = spriteOrEmpty("icon_textbox.png");
    addChild(textBoxIcon, kZTapIndicator);
    textBoxIcon->setVisible(false);

    // The scroll picture only measures the view; it is not shown.
    textViewSize_ = spriteOrEmpty("bg_scrollview_text.png")->contentSize();
    textScrollView = engine::ScrollArea::create(textViewSize_, engine::ScrollAxis::Vertical);
    textScrollView->setSwallowsTouches(false);
    addChild(textScrollView, kZTextView);
    textScrollView->setVisible(false);

    nameLabel = engine::Label::create(kHeroPlaceholder, kBlackFont, kNameFontSize);
    nameLabel->setAnchorPoint({0, 0.5f});
    nameHalfHeight_ = halfHeight(nameLabel);
    addChild(nameLabel, kZTextView);
    nameLabel->setVisible(false);
}

// The text box's picture, `extra` units taller than drawn: the plain picture at its own height,
// a nine-sliced one (its rounded corners and border kept) when taller.
engine::Node* Layer_GamePlay::makeTextBoxPicture(float extra) {
    if (extra > 0) {
        if (auto* stretched = engine::NineSliceSprite::create(kTextBoxFrame)) {
            stretched->setInsets(kTextBoxInsets);
            stretched->setContentSize({textBoxSize_.width, textBoxSize_.height + extra});
            return stretched;
        }
    }
    engine::Sprite* plain = spriteOrEmpty(kTextBoxFrame);
    if (extra > 0) plain->setScaleY((textBoxSize_.height + extra) / textBoxSize_.height);
    return plain;
}

float Layer_GamePlay::textBoxExtraHeight() const {
    const float scale = access_options::textScale();
    if (scale <= 1.0f) return 0;
    const float needed = std::max(textViewSize_.height * scale,
                                  kLargeTextLines * kTalkLineHeight * scale + 2 * kTalkTextMargin);
    return std::max(0.0f, needed - textViewSize_.height);
}

// Places the text box and everything standing on it. At a text size above 100 % the box and
// its text view grow upwards, so that they hold as many lines of the larger text (at least
// four); the name plate, the menu buttons and the dictionary button rise with the box's top.
void Layer_GamePlay::layoutTextBox() {
    const float x0 = screenOrigin.x, y0 = screenOrigin.y, w = screenSize.width;
    const float banner = Utils::getBannerAdHeight();
    const float extra = textBoxExtraHeight();

    engine::Node* box = findChild(kTagTextBox);
    const float boxHeight = textBoxSize_.height + extra;
    if (box == nullptr || box->contentSize().height * box->scaleY() != boxHeight) {
        const bool shown = box != nullptr && box->isVisible();
        if (box != nullptr) removeChild(box);
        box = makeTextBoxPicture(extra);
        addChild(box, kZTextBox, kTagTextBox);
        box->setVisible(shown);
    }
    box->setPosition(x0 + w / 2, y0 + banner + boxHeight / 2);
    box->setOpacity(access_options::textWindowOpacity());  // the player's see-through box
    const float boxBottom = y0 + banner;
    const float boxTop = boxBottom + boxHeight;
    const float boxRight = x0 + w / 2 + textBoxSize_.width / 2;

    textBoxIcon->setPosition(boxRight - halfWidth(textBoxIcon) - 40,
                             boxBottom + halfHeight(textBoxIcon) + 40);

    const engine::Size viewSize{textViewSize_.width, textViewSize_.height + extra};
    textScrollView->setContentSize(viewSize);
    textScrollView->setPosition(x0 + w / 2 - viewSize.width / 2, boxBottom + 30);

    engine::Node* pause = findChild(kTagPauseButton);
    engine::Node* log = findChild(kTagLogButton);
    // The name plate's row: its middle where the plate at the drawn size has it.
    const float nameY = textScrollView->position().y + viewSize.height + nameHalfHeight_ + 20;
    nameLabel->setPosition(textScrollView->position().x + 20, nameY);
    setSpeakerName(nameLabel->text());
    if (pause != nullptr) pause->setPosition(box->position().x, nameY);
    if (pause != nullptr && log != nullptr)
        log->setPosition(pause->position().x + halfWidth(pause) + halfWidth(log) + 50,
                         pause->position().y);
    // The dictionary button keeps its x: it may be sliding in at the screen's edge.
    if (dictionaryButton != nullptr)
        dictionaryButton->setPosition(dictionaryButton->position().x,
                                      boxTop + halfHeight(dictionaryButton) + 10);
}

engine::ImageButton* Layer_GamePlay::makeMenuButton(const std::string& image,
                                                    const std::string& icon,
                                                    const std::string& caption) {
    engine::ImageButton* button = makeStageButton(image);
    engine::Sprite* iconPicture = spriteOrEmpty(icon);
    iconPicture->setPosition(10, halfHeight(button));
    button->addChild(iconPicture);
    engine::Label* title = engine::Label::create(caption, kBlackFont, kCaptionFontSize);
    title->setPosition(iconPicture->position().x + halfWidth(iconPicture) + halfWidth(title) + 10,
                       iconPicture->position().y);
    button->addChild(title);
    return button;
}

// A veil or an app layer lies over the stage's buttons: they take no touch beneath it.
engine::ImageButton* Layer_GamePlay::makeStageButton(const std::string& image) {
    return StageButton::create(image, [this] { return hasAppOrVeil(); });
}

// The buttons stand on the text box: layoutTextBox places them.
void Layer_GamePlay::buildMenuButtons() {
    engine::ImageButton* pause =
        makeMenuButton("bg_btn_pause.png", "icon_sub_stop.png", game_words::word("一時停止"));
    pause->onClick([this](engine::Node* s) { onClickPauseMenu(s); });
    addChild(pause, kZButtons, kTagPauseButton);
    runButtonPulse(pause);
    pause->setVisible(false);

    engine::ImageButton* log = makeMenuButton("bg_btn_log.png", "icon_sub_log.png", game_words::word("ログ"));
    log->onClick([this](engine::Node* s) { onClickLogMenu(s); });
    addChild(log, kZButtons, kTagLogButton);
    runButtonPulse(log);
    log->setVisible(false);

    dictionaryButton = makeStageButton("img_info_dictionary.png");
    dictionaryButton->onClick([this](engine::Node* s) { openLayerDictionary(s); });
    dictionaryButton->setPosition(screenOrigin.x + screenSize.width + halfWidth(dictionaryButton), 0);
    addChild(dictionaryButton, kZButtons);
    dictionaryButton->setVisible(false);
}

// --- the talk board --------------------------------------------------------------------------

void Layer_GamePlay::hideTalkBoard() {
    for (int tag : {kTagTextBox, kTagPauseButton, kTagLogButton}) {
        if (engine::Node* n = findChild(tag)) n->setVisible(false);
    }
    if (textScrollView) textScrollView->setVisible(false);
    if (nameLabel) nameLabel->setVisible(false);
    if (textBoxIcon) {
        textBoxIcon->setVisible(false);
        textBoxIcon->stopActions();
    }
}

void Layer_GamePlay::showOrHideIconOnTextBoxAndMask(bool show) {
    if (textBoxIcon == nullptr) return;
    textBoxIcon->setVisible(show);
    textBoxIcon->stopActions();
    if (!show) return;
    textBoxIcon->setOpacity(255);
    if (access_options::reducedMotion()) return;  // a steady mark instead of a blinking one
    textBoxIcon->startAction(engine::act::forever(
        engine::act::chain({engine::act::fadeTo(0.5, 127), engine::act::fadeTo(0.5, 255)})));
}

void Layer_GamePlay::showTalkStep() {
    updateBackgroundImage();
    removeMaskAndAppLayer();

    engine::Label* text = setTalkText(withPlayerName(currentAction->getText()));

    setSpeakerName(speakerName(currentAction->getCSVName()));

    for (int tag : {kTagTextBox, kTagPauseButton, kTagLogButton}) {
        if (engine::Node* n = findChild(tag)) n->setVisible(true);
    }
    textScrollView->setVisible(true);
    nameLabel->setVisible(true);
    showOrHideIconOnTextBoxAndMask(true);

    Utils::getInstance().runActionText(text, nullptr);
}

// The speaker's name on the name plate at the player's text size, fitted into the room left of
// the pause button beside it.
void Layer_GamePlay::setSpeakerName(const std::string& name) {
    const engine::Node* pause = findChild(kTagPauseButton);
    const float room =
        pause == nullptr ? 0 : pause->position().x - halfWidth(pause) - 10 - nameLabel->position().x;
    engine::fitTextToWidth(*nameLabel, name, kBlackFont,
                           nameLimits(kNameFontSize * access_options::textScale(), room));
}

// The talk text in the text view at the player's text size, wrapped to the view's width, shown
// from its start.
engine::Label* Layer_GamePlay::setTalkText(const std::string& shown) {
    const float scale = access_options::textScale();
    const float viewWidth = textScrollView->contentSize().width;
    engine::Label* text = engine::Label::create(shown, kLightFont, kTalkFontSize * scale,
                                                viewWidth - 2 * kTalkTextMargin);
    text->setLineHeight(kTalkLineHeight * scale);
    text->setAnchorPoint({0.5f, 1.0f});

    textScrollView->content()->removeAllChildren();
    textScrollView->setInnerSize({viewWidth, text->contentSize().height + 2 * kTalkTextMargin});
    const engine::Size inner = textScrollView->innerSize();
    text->setPosition(inner.width / 2, inner.height - kTalkTextMargin);
    textScrollView->content()->addChild(text);
    textScrollView->showStart();
    talkText_ = text;
    return text;
}

// The player changed an option on the accessibility page (over the story, through the pause
// menu and the settings): the text box, a talk text on screen, a veil's text and a choice's
// question take the new size and contrast at once; a text still appearing is shown whole.
void Layer_GamePlay::applyAccessOptions(void* /*event*/) {
    layoutTextBox();
    if (engine::Label* shown = talkText_.get(); shown != nullptr && textScrollView->isVisible()) {
        if (Utils::getInstance().isRevealing(shown)) Utils::getInstance().stopActionText();
        setTalkText(shown->text());
    }
    if (auto* mask = dynamic_cast<Layer_Mask*>(findChild(kTagMask))) mask->applyTextOptions();
    refreshChoiceQuestion();
}

// --- background and silhouettes --------------------------------------------------------------

void Layer_GamePlay::updateBackgroundImage() {
    if (!currentAction || currentAction->getImageId().empty()) return;
    phoneScreenSprite->stopActions();
    const std::string frame = currentAction->getImageId() + ".png";
    const bool found = phoneScreenSprite->setFrame(frame);
    phoneScreenSprite->setVisible(found);
    shownBackground_ = found ? frame : "";
}

std::string Layer_GamePlay::lineOnScreen() const {
    return currentAction ? withPlayerName(currentAction->getText()) : "";
}

engine::Sprite* Layer_GamePlay::makeSilhouette(const std::string& frame, float x) {
    engine::Sprite* picture = spriteOrEmpty(frame);
    picture->setPosition(x, screenOrigin.y + screenSize.height / 2 + Utils::getBannerAdHeight());
    addChild(picture, kZSilhouette);
    return picture;
}

void Layer_GamePlay::updateCurrentSilhouettes() {
    if (!currentAction) return;
    if (silhouetteSpriteOne) removeChild(silhouetteSpriteOne);
    if (silhouetteSpriteTwo) removeChild(silhouetteSpriteTwo);
    silhouetteSpriteOne = silhouetteSpriteTwo = nullptr;

    const std::string one = currentAction->getSilhouetteOne();
    const std::string two = currentAction->getSilhouetteTwo();
    const float centre = screenOrigin.x + screenSize.width / 2;
    // Side by side they meet at the centre line; alone, a silhouette stands at the centre.
    if (!one.empty()) {
        silhouetteSpriteOne = makeSilhouette(one, centre);
        if (!two.empty()) {
            silhouetteSpriteOne->setPosition(centre - halfWidth(silhouetteSpriteOne),
                                             silhouetteSpriteOne->position().y);
        }
    }
    if (!two.empty()) {
        silhouetteSpriteTwo = makeSilhouette(two, centre);
        if (!one.empty()) {
            silhouetteSpriteTwo->setPosition(centre + halfWidth(silhouetteSpriteTwo),
                                             silhouetteSpriteTwo->position().y);
        }
    }
}

// --- sound -----------------------------------------------------------------------------------

void Layer_GamePlay::playCurrentBGM() {
    if (!currentAction) return;
    SoundController& sound = SoundController::getInstance();
    const std::string music = currentAction->getBGMName();
    if (!music.empty()) {
        sound.playBGM(music);
    } else {
        sound.stopBackgroundMusic();
    }
}

void Layer_GamePlay::playCurrentActionGameSound() {
    if (!currentAction) return;
    playCurrentBGM();
    SoundController::getInstance().playSoundEffect(currentAction->getSEName());
}
