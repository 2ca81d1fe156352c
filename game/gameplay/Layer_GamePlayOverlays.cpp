// Layer_GamePlay's overlays: the veil and picture layers, the hand-offs to the phone apps (chat,
// conversation list, the timeline jump through the home screen), the chat notification banner,
// the passcode lock, the looping animation, the dictionary unlock and the handlers of the
// stage's menu buttons.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/stage.h"
#include "engine/render/frame_animation.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/resources/frame_cache.h"
#include "engine/services/device.h"
#include "engine/widgets/image_button.h"
#include "game/base/HandOver.h"
#include "game/base/SelfVoicing.h"
#include "game/base/SoundController.h"
#include "game/base/StepText.h"
#include "game/base/Utils.h"
#include "game/base/VisibleRect.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "game/phone/Layer_LineMessageDetail.h"
#include "game/phone/Layer_ListLineMessage.h"
#include "game/phone/Layer_ListTwitterTweet.h"
#include "game/phone/Layer_SelectApp.h"
#include "game/phone/LineMessage.h"
#include "game/state/DictionaryList.h"
#include "game/state/GameController.h"
#include "game/storydata/AnimationFrames.h"
#include "game/storydata/CsvParser.h"

namespace act = engine::act;

namespace {

constexpr double kChatSlideSeconds = 0.3;
constexpr double kVibrationSeconds = 0.5;
constexpr double kBannerDownSeconds = 0.5;
constexpr double kBannerHoldSeconds = 2.0;
constexpr double kBannerUpSeconds = 0.3;
constexpr double kBannerAwaySeconds = 0.5;
constexpr float kBannerMargin = 10;
constexpr float kBannerCaptionInset = 40;
constexpr float kBannerCaptionFontSize = 30;
constexpr int kZBanner = 9;
constexpr const char* kBannerFrame = "bg_pushtext.png";
constexpr const char* kBannerFont = "fonts/NotoSerifJP-Light.otf";

constexpr const char* kAnimationTable = "gif_data.csv";
constexpr double kAnimationPassSeconds = 3.0;

constexpr double kDictionarySlideSeconds = 0.3;
constexpr double kDictionaryShownSeconds = 3.0;
constexpr float kDictionaryMargin = 20;

// Upper edge of the visible area, with y growing upwards. The notification banner hides with its
// centre half its height above this line, so its lower edge just touches it.
float visibleTop() {
    const engine::Rect visible = VisibleRect::getVisibleRect();
    return visible.origin.y + visible.size.height;
}

// The frames of these names that a loaded sheet holds.
std::vector<std::shared_ptr<engine::SpriteFrame>> loadedFrames(const std::vector<std::string>& names) {
    // Names without a loaded frame are skipped and the others keep their order, so the result can
    // be shorter than the list of names, or empty.
    std::vector<std::shared_ptr<engine::SpriteFrame>> frames;
    auto& cache = engine::FrameCache::instance();
    for (const std::string& name : names) {
        if (auto frame = cache.find(name)) frames.push_back(frame);
    }
    return frames;
}

// The timeline jump: the story shrinks, holds while the home screen shows, and grows back.
constexpr double kJumpShrinkSeconds = 0.3;
constexpr double kJumpHoldSeconds = 1.0;
constexpr double kJumpGrowSeconds = 0.3;
constexpr int kZHomeScreenInRoot = 1;
constexpr float kHomeStartScale = 1.2f;
constexpr double kHomeSettleSeconds = 0.5;
// Marks the jump's action chain, so that goToTwitter can find one that is still running and stop
// it before it starts another.
constexpr int kJumpActionTag = 118;

// Moves a node's anchor without moving what it shows: the jump scales the story and the home
// screen about the middle of the view, and puts the story's anchor back at its corner after.
void moveAnchorInPlace(engine::Node& node, engine::Vec2 anchor) {
    // The old anchor is read before it is overwritten, since the shift is the difference between
    // the two. For a 640 by 1136 node at scale 1, going from the corner to the centre moves the
    // position by (320, 568). At scale 0 the shift is zero, so the node must be back at full scale
    // before its anchor returns to the corner.
    const engine::Vec2 was = node.anchorPoint();
    const engine::Size size = node.contentSize();
    node.setAnchorPoint(anchor);
    node.setPosition(node.position() +
                     engine::Vec2{(anchor.x - was.x) * size.width * node.scaleX(),
                                  (anchor.y - was.y) * size.height * node.scaleY()});
}
void anchorAtCentre(engine::Node& node) {
    moveAnchorInPlace(node, {0.5f, 0.5f});
}
void anchorAtCorner(engine::Node& node) {
    moveAnchorInPlace(node, {0, 0});
}

}  // namespace

void Layer_GamePlay::removeMaskAndAppLayer() {
    removeVeil();
    // The app slot is one tag shared by the picture, the chat, the conversation list and the
    // timeline. Code that puts a new layer there empties the slot first.
    removeChildByTag(kTagAppLayer);
}

// A veil whose text is still appearing (a choice's question, say) is taken away by something
// else than the story moving on: the chat a notification opens, an app a waiting screen change
// brings. Its text is first shown whole, as a tap would, so what waits for its end still comes.
void Layer_GamePlay::removeVeil() {
    auto* veil = dynamic_cast<Layer_Mask*>(findChild(kTagMask));
    if (veil == nullptr) return;
    Utils& utils = Utils::getInstance();
    // Asked about this veil's own label, so a reveal running on some other label is left alone. It
    // has to happen before the removal, while the label still hangs on the veil.
    if (utils.isRevealing(veil->textLabel())) utils.stopActionText();
    removeChild(veil);
}

// --- veils -----------------------------------------------------------------------------------

void Layer_GamePlay::addLayerMask(ActionId kind, const std::string& pictureName,
                                  Callback onTextShown) {
    // The text is copied now because a picture is built later, inside the screen change, when
    // currentAction may already be another step.
    const std::string text = currentAction ? currentAction->getText() : std::string();
    // A picture goes into the app slot and clears both app and veil during a screen change. The
    // other kinds are added at once under the veil's tag and leave the open app in place beneath
    // them.
    if (kind == ActionId::ShowPicture) {
        startChange([this, text, pictureName, onTextShown] {
            removeMaskAndAppLayer();
            if (auto* mask =
                    Layer_Mask::create(text, ActionId::ShowPicture, pictureName, onTextShown)) {
                addChild(mask, kZAppLayer, kTagAppLayer);
            }
        });
        return;
    }
    removeVeil();
    if (auto* mask = Layer_Mask::create(text, kind, pictureName, onTextShown)) {
        addChild(mask, kZMask, kTagMask);
    }
}

// --- chat ------------------------------------------------------------------------------------

void Layer_GamePlay::addLayerLineMessage(ActionId kind, int messageId) {
    // The work is held in a lambda so that the same steps can run either at once or inside a
    // screen change; it captures the kind and the id by value for the later case.
    auto open = [this, kind, messageId] {
        removeVeil();
        // A message that arrives while a chat is open is added to that chat. With no chat in the
        // app slot the code goes on and creates one, as for the other kinds.
        if (kind == ActionId::ChatMessageArrives) {
            if (auto* chat = dynamic_cast<Layer_LineMessageDetail*>(findChild(kTagAppLayer))) {
                chat->addNewLineMessage(messageId);
                return;
            }
        }
        removeChildByTag(kTagAppLayer);
        Layer_LineMessageDetail* chat = Layer_LineMessageDetail::create(kind, messageId);
        // The old app layer is already gone here, so a chat that cannot be created leaves the slot
        // empty.
        if (chat == nullptr) return;
        addChild(chat, kZAppLayer, kTagAppLayer);
        if (kind == ActionId::ChatNotification) {
            // Opened from the notification: the conversation slides in from the right.
            chat->setPosition(screenOrigin.x + screenSize.width, 0);
            chat->startAction(act::moveTo(kChatSlideSeconds, {0, 0}));
        }
    };
    if (kind == ActionId::OpenChat) {
        startChange(std::move(open));  // the conversation opens at the black midpoint
    } else {
        open();
    }
}

void Layer_GamePlay::openChatList(const std::string& pictureName) {
    removeMaskAndAppLayer();
    if (auto* list = Layer_ListLineMessage::create(pictureName)) {
        addChild(list, kZAppLayer, kTagAppLayer);
    }
}

void Layer_GamePlay::showLineNotification(GameAction* step) {
    if (step == nullptr) return;
    if (GameController::getInstance().getVibrateState() == 1) {
        engine::Device::instance().vibrate(kVibrationSeconds);
    }
    // One banner at a time: the old one goes, with whatever movement it still had, before the new
    // one is built. The pointer is cleared as well, so an early return below leaves no pointer to
    // a removed banner.
    if (lineNotification != nullptr) {
        removeChild(lineNotification);
        lineNotification = nullptr;
    }
    engine::ImageButton* banner = engine::ImageButton::create(kBannerFrame, kBannerFrame);
    if (banner == nullptr || !banner->hasNormalImage()) return;

    const engine::Size size = banner->contentSize();
    const float x = screenOrigin.x + screenSize.width / 2;
    // The banner's position is its centre. With the visible top at 1136 and a banner 120 high, it
    // waits at 1196, its lower edge exactly on the top of the view.
    const float hiddenY = visibleTop() + size.height / 2;
    banner->setPosition(x, hiddenY);

    // The step's text supplies the message id. It selects the row to show here and also travels in
    // the banner's action tag, from which the click handler opens the same message.
    const int messageId = numberAfterWord(step->getText());
    CsvParser parser(",");
    LineMessage::openChatFile(parser, LineMessage::kMessageFile);
    engine::Retained<LineMessage> message(LineMessage::create());
    message->parseDataFromCSV(&parser, messageId);
    banner->setActionTag(messageId);
    banner->onClick([this](engine::Node* sender) { onClickLineNotification(sender); });

    const std::string caption =
        message->getFromUserName() + " : " + withPlayerName(message->getMessageText());
    auto* label = engine::Label::create(caption, kBannerFont, kBannerCaptionFontSize,
                                        size.width - kBannerCaptionInset);
    label->setTextColor({0, 0, 0, 255});
    // The caption hangs from its top edge and may fill half the banner. With a height of 120 it
    // starts at 70 and is at most 60 tall, so it ends no lower than 10 above the bottom edge.
    label->setHeightLimit(size.height / 2);
    label->setAnchorPoint({0.5f, 1.0f});
    label->setPosition(size.width / 2, size.height / 2 + kBannerMargin);
    banner->addChild(label);

    addChild(banner, kZBanner);
    lineNotification = banner;

    // The resting place is measured from the safe area, not the visible area, to stay clear of a
    // notch. With the safe top at 1100 and a height of 120 the centre stops at 1030, leaving a gap
    // of 10 above the banner.
    const engine::Rect safe = engine::Stage::instance().safeAreaRect();
    const float shownY = safe.origin.y + safe.size.height - size.height / 2 - kBannerMargin;
    // The chain ends with the banner out of view but does not remove it; lineNotification goes on
    // pointing to it until a tap or the next notification takes it away.
    banner->startAction(act::chain({act::moveTo(kBannerDownSeconds, {x, shownY}),
                                    act::delay(kBannerHoldSeconds),
                                    act::moveTo(kBannerUpSeconds, {x, hiddenY})}));
}

void Layer_GamePlay::onClickLineNotification(engine::Node* /*sender*/) {
    // The pointer is cleared at the end of this handler, so a further call without a new banner
    // does nothing.
    if (lineNotification == nullptr) return;
    engine::ImageButton* banner = lineNotification;
    banner->stopActions();
    banner->startAction(
        act::moveTo(kBannerAwaySeconds, {banner->position().x, screenOrigin.y + screenSize.height +
                                                                   banner->contentSize().height / 2}));
    const int messageId = banner->actionTag();
    // This kind does not go through a screen change: the veil and the current app are replaced at
    // once and the chat starts its slide within this call.
    addLayerLineMessage(ActionId::ChatNotification, messageId);
    removeChild(banner);
    lineNotification = nullptr;
}

// --- the timeline jump -----------------------------------------------------------------------

void Layer_GamePlay::goToTwitter(GameAction* step) {
    if (step == nullptr) return;
    const ActionId kind = step->getActionId();
    if (kind != ActionId::OpenTimelineWithSplash && kind != ActionId::OpenTimeline) return;
    // The row range is read now and copied into the chain, so the callback that runs 1.3 seconds
    // later does not need the step object.
    const TimelineRows rows = timelineRowsOf(step->getText());

    // A jump still running (a timeline step passed at once) is cut short for the new one.
    if (engine::Action* running = findAction(kJumpActionTag)) {
        stopAction(running);
        // The scale must be restored first: moveAnchorInPlace multiplies by it, and a story
        // stopped at scale 0 would get its corner anchor without being moved back from the centre.
        setScale(1);
        anchorAtCorner(*this);
    }
    // The story shrinks away over the home screen, the timeline opens inside it, and it grows
    // back; taps and further steps wait until it is whole again. The jump has its own busy flag,
    // so the end of a fade that ran before it cannot clear it half-way.
    jumpRunning_ = true;
    removeHomeScreen();
    if (engine::Node* root = parent()) {
        // Also clears a home screen in the root that homeScreen_ does not refer to, so that two
        // never lie there under the same tag.
        root->removeChildByTag(kTagHomeScreen);
        if (Layer_SelectApp* home = Layer_SelectApp::create()) {
            anchorAtCentre(*home);
            home->setScale(kHomeStartScale);
            root->addChild(home, kZHomeScreenInRoot, kTagHomeScreen);
            home->startAction(act::scaleTo(kHomeSettleSeconds, 1));
            // The root owns the home screen; this layer keeps only a weak reference, which reads
            // as null once the screen has been destroyed elsewhere.
            homeScreen_ = engine::Weak<engine::Node>(home);
        }
    }
    anchorAtCentre(*this);
    // The steps run in order: shrinking ends at 0.3 seconds, the hold at 1.3, when the app is
    // swapped while the story has scale 0, and growing at 1.6. Only then do the anchor and the
    // busy flag go back.
    engine::Action* jump = act::chain(
        {act::scaleTo(kJumpShrinkSeconds, 0), act::delay(kJumpHoldSeconds),
         act::call([this, kind, rows] {
             removeMaskAndAppLayer();
             auto* timeline = Layer_ListTwitterTweet::create(kind, rows.first, rows.last);
             // This return leaves only the callback. The chain still grows the story back and
             // reaches endJump, so a missing timeline cannot leave the jump marked as running.
             if (timeline == nullptr) return;
             addChild(timeline, kZAppLayer, kTagAppLayer);
             timeline->handleAnimateSplashScreen();
             voiceTimeline(*timeline);
         }),
         act::scaleTo(kJumpGrowSeconds, 1), act::call([this] {
             anchorAtCorner(*this);
             endJump();
         })});
    jump->setTag(kJumpActionTag);
    startAction(jump);
}

void Layer_GamePlay::voiceTimeline(const Layer_ListTwitterTweet& timeline) {
    if (!self_voicing::isOn()) return;
    const std::string playerName = GameController::getInstance().getUserName();
    std::vector<std::string> parts;
    // The posts are kept last row first; the list shows the first row at the top.
    for (auto post = timeline.posts().rbegin(); post != timeline.posts().rend(); ++post) {
        parts.push_back(withPlayerName((*post)->getUserName(), playerName));
        parts.push_back(withPlayerName((*post)->getMessageText(), playerName));
    }
    self_voicing::sayAll(parts);
}

void Layer_GamePlay::endJump() {
    removeHomeScreen();
    // Cleared as the last step of the chain, when the story has its full scale and corner anchor
    // again.
    jumpRunning_ = false;
}

void Layer_GamePlay::removeHomeScreen() {
    if (engine::Node* home = homeScreen_.get()) home->removeFromParent();
    homeScreen_ = engine::Weak<engine::Node>();
}

// --- animation -------------------------------------------------------------------------------

std::optional<std::vector<std::string>> Layer_GamePlay::animationFrameNames(
    const std::string& name) {
    CsvParser table(",");
    table.openFile(kAnimationTable, "\n");
    // Row 0 is the heading, and the first row with this name wins. No match gives nullopt, which
    // is different from a matching row whose range yields an empty list: displayGif stops before
    // touching the background only in the first case.
    for (size_t r = 1; r < table.rowCount(); ++r) {
        const auto row = static_cast<uint32_t>(r);
        if (table.getData(row, 0) != name) continue;
        // A huge or reversed range costs nothing and names what exists.
        const AnimationFrameRange range =
            animationFrameRange(table.getData(row, 1), table.getData(row, 2));
        std::vector<std::string> names;
        // For a name "rain" and a range of 1 to 3 this gives rain1.png, rain2.png and rain3.png.
        // When first is greater than last the loop does not run.
        for (int64_t n = range.first; n <= range.last; ++n)
            names.push_back(name + std::to_string(n) + ".png");
        return names;
    }
    return std::nullopt;
}

void Layer_GamePlay::displayGif(const std::string& name) {
    if (name.empty()) return;
    const auto names = animationFrameNames(name);
    if (!names) return;

    // The still picture of the animation becomes the background.
    if (phoneScreenSprite != nullptr && phoneScreenSprite->setFrame(name + ".png")) {
        phoneScreenSprite->setVisible(true);
    }

    auto frames = loadedFrames(*names);
    // Without a loaded frame only the still background remains. The check also protects the call
    // to front() below.
    if (frames.empty()) return;
    engine::Sprite* picture = engine::Sprite::createWithFrame(frames.front());
    if (picture == nullptr) return;
    if (phoneScreenSprite != nullptr) picture->setPosition(phoneScreenSprite->position());
    addChild(picture, kZAnimation, kTagAnimation);
    // A single frame stays as a still picture, with no endless action started for it.
    if (frames.size() < 2) return;
    // Divided by the frames actually loaded, so a pass lasts 3 seconds whatever their number: 12
    // frames get 0.25 seconds each. It must be computed before the list is moved into the
    // animation.
    const double perFrame = kAnimationPassSeconds / static_cast<double>(frames.size());
    picture->startAction(
        act::forever(engine::FrameAnimation::create(std::move(frames), perFrame, false)));
}

// --- dictionary ------------------------------------------------------------------------------

void Layer_GamePlay::activateDictionary(GameAction* step) {
    if (step == nullptr) return;
    const std::string term = step->getDictionaryWord();
    if (term.empty()) return;
    auto& game = GameController::getInstance();
    // A term already in the list ends here, with no sound, no write and no button sliding in.
    if (dictionaryListHasTerm(game.getListDictionary(), term)) return;

    SoundController::getInstance().playDictionarySound();
    {
        auto commit = game.batch();
        game.addDictionaryToList(term);
        // The count is derived from the list after the term was added, so the order matters. Both
        // writes share one commit, which closes with this block, before the button moves.
        game.setNumberDictionaryActivated(dictionaryTermCount(game.getListDictionary()));
    }
    // The unlock is already recorded here; without a button only the animation is left out.
    if (dictionaryButton == nullptr) return;
    const float width = dictionaryButton->contentSize().width;
    const float y = dictionaryButton->position().y;
    dictionaryButton->setVisible(true);
    // A second term within the 3.3 seconds of the first restarts the slide. Without this stop the
    // first chain's hide would make the button vanish in the middle of the second showing.
    dictionaryButton->stopActions();
    // On a screen 640 wide starting at 0, a button 100 wide starts with its centre at 690, just
    // outside the right edge, and comes to rest at 570, 20 short of it.
    dictionaryButton->setPosition(screenOrigin.x + screenSize.width + width / 2, y);
    dictionaryButton->startAction(act::chain(
        {act::moveTo(kDictionarySlideSeconds,
                     {screenOrigin.x + screenSize.width - width / 2 - kDictionaryMargin, y}),
         act::delay(kDictionaryShownSeconds), act::hide()}));
}

// --- passcode lock ---------------------------------------------------------------------------

void Layer_GamePlay::openPasscodeLock() {
    animateChangeLayer(
        [this] {
            // The lock is created inside the layer change, not when the step begins. It receives
            // onNextStep as its callback, which is how the story moves on from here.
            if (auto* lock = Layer_EnterPassCode::create([this] { onNextStep(); })) {
                addChild(lock, kZOverlay);
            }
        },
        nullptr);
}

// --- menu buttons ----------------------------------------------------------------------------

bool Layer_GamePlay::hasAppOrVeil() const {
    // The three menu handlers below share this test and ignore the tap while it holds. A picture
    // step counts as an app, because addLayerMask puts it under the app tag.
    return findChild(kTagAppLayer) != nullptr || findChild(kTagMask) != nullptr;
}

void Layer_GamePlay::openLayerDictionary(engine::Node* /*sender*/) {
    if (hasAppOrVeil()) return;
    hand_over::openOver(*this, hand_over::Overlay::Dictionary, kZDictionary);
}

void Layer_GamePlay::onClickPauseMenu(engine::Node* /*sender*/) {
    if (hasAppOrVeil()) return;
    hand_over::openOver(*this, hand_over::Overlay::PauseMenu, kZOverlay);
}

void Layer_GamePlay::onClickLogMenu(engine::Node* /*sender*/) {
    if (hasAppOrVeil()) return;
    auto& game = GameController::getInstance();
    // At step 0 the log does not open; removeTitleCardForFirstStep leaves the title card standing
    // at that same value.
    if (game.getCurrentGameStepInScene(game.getCurrentGameScene()) == 0) return;
    hand_over::openOver(*this, hand_over::Overlay::Backlog, kZOverlay);
}
