// The passcode lock: keypad, dots, judging the entry, and the delete and hint links.
#include "game/phone/Layer_EnterPassCode.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/stage.h"
#include "engine/core/touch.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/services/device.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/text_menu.h"
#include "game/base/GameWords.h"
#include "game/base/HandOver.h"
#include "game/base/SelfVoicing.h"
#include "game/base/SoundController.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/Utils.h"
#include "game/state/GameController.h"
#include "game/state/SceneIds.h"


namespace act = engine::act;

namespace {

// Collects digits in entry_ until four are typed, then judges them and either hands control back
// or resets the screen. constructLayout runs its steps in a fixed order, because the dots are
// placed from the title's measures and the links from the keys' positions. A key press travels
// through onClickPasscodeNumber to judgeEntry, which schedules acceptEntry or calls rejectEntry.
// From the fourth digit until one of these two has finished, isChangingLayer is set, and the
// digit, delete and hint handlers check it. The white dots mirror the length of entry_, except
// after a wrong code, when they stay lit a little longer.
constexpr const char* kAcceptTimer = "passcode_accept";
constexpr float kTitleFontSize = 50;
constexpr float kLinkFontSize = 40;
constexpr float kTryAgainFontSize = 40;
constexpr float kTitleToDotsGap = 40;
constexpr float kLinkLift = 20;
constexpr float kHintInset = 20;
constexpr float kTryAgainGap = 10;
constexpr float kKeypadCentreDrop = 10;

// The "_" label under a text link, stretched to the link's width and centred on it.
void fitUnderline(engine::TextMenuItem& item) {
    engine::Node* line = item.findChild(Layer_EnterPassCode::kTagUnderline);
    if (line == nullptr) return;
    const engine::Size itemSize = item.contentSize();
    const float lineWidth = line->contentSize().width;
    // A link 120 wide over a "_" 20 wide gives a scale of 6. A label of zero width keeps scale 1,
    // which avoids a division by zero.
    line->setScaleX(lineWidth > 0 ? itemSize.width / lineWidth : 1.0f);
    line->setPosition(itemSize.width / 2, itemSize.height / 2);
}

// Returns null when the item cannot be made. The underline is a child of the link, so it moves
// with it, and its tag lets fitUnderline find it again after the text has changed.
engine::TextMenuItem* makeLink(const std::string& text, engine::TextMenuItem::Handler handler) {
    auto* item = engine::TextMenuItem::create(text, Layer_EnterPassCode::kLinkFont, kLinkFontSize,
                                              std::move(handler));
    if (item == nullptr) return nullptr;
    auto* underline = engine::Label::create("_", Layer_EnterPassCode::kLinkFont, kLinkFontSize);
    item->addChild(underline, 0, Layer_EnterPassCode::kTagUnderline);
    fitUnderline(*item);
    return item;
}

}  // namespace

std::string Layer_EnterPassCode::keyFrame(int digit, bool pushed) {
    return "btn_num_" + std::to_string(digit) + (pushed ? "_push.png" : ".png");
}

std::vector<std::string> Layer_EnterPassCode::firstFramePictures() {
    std::vector<std::string> names = {kWallpaperFrame, kDotBlankFrame};
    for (int digit = 0; digit <= 9; ++digit) names.push_back(keyFrame(digit, false));
    return names;
}

Layer_EnterPassCode* Layer_EnterPassCode::create(CompletionCallback onCompleted) {
    return engine::createAutoreleased<Layer_EnterPassCode>(std::move(onCompleted));
}

bool Layer_EnterPassCode::init(CompletionCallback onCompleted) {
    // Without a call-back a right code could not hand control back, and the story would be stuck.
    if (!onCompleted) return false;
    // Stored before the base set-up runs, so the call-back is in place for anything that set-up
    // starts.
    onCompleted_ = std::move(onCompleted);
    return Layer_Base::init();
}

// --- layout ----------------------------------------------------------------------------------

void Layer_EnterPassCode::constructLayout() {
    Layer_Base::constructLayout();
    phoneScreenSprite->setFrame(kWallpaperFrame);
    phoneScreenSprite->setVisible(true);

    auto* listener = engine::TouchHandler::create();
    listener->setSwallows(true);
    listener->began = [this](engine::Touch& t) { return onTouchBegan(t); };
    listener->moved = [this](engine::Touch& t) { onTouchMoved(t); };
    listener->ended = [this](engine::Touch& t) { onTouchEnded(t); };
    engine::Stage::instance().touches().attach(listener, this);

    isChangingLayer = false;
    entry_.clear();

    addTitle();
    addKeypad();
    addDots();
    addLinks();
    self_voicing::sayWords(game_words::word(kTitleText));
}

void Layer_EnterPassCode::addTitle() {
    auto* title = engine::Label::create(game_words::word(kTitleText), kLinkFont, kTitleFontSize);
    titleHeight_ = title->contentSize().height;
    titleY_ = screenOrigin.y + screenSize.height - titleHeight_;
    title->setPosition(screenOrigin.x + screenSize.width / 2, titleY_);
    addChild(title);
}

// A phone keypad around 5, with gaps of 40 between the buttons' edges.
void Layer_EnterPassCode::addKeypad() {
    for (int digit = 0; digit <= 9; ++digit) {
        auto* key = engine::ImageButton::create(keyFrame(digit, false), keyFrame(digit, true));
        // The action tag carries the digit, so one handler serves all ten keys and reads the digit
        // back from its sender.
        key->setActionTag(digit);
        key->onClick([this](engine::Node* sender) { onClickPasscodeNumber(sender); });
        addChild(key, kZButtons);
        keys_[digit] = key;
    }
    // These helpers read the current position of a key, so a key must be placed before another one
    // refers to it: 5 first, then 1, which gives the upper row and the left column, then 3 and 7,
    // and 0 last because it hangs below 8.
    auto w = [this](int d) { return keys_[d]->contentSize().width; };
    auto h = [this](int d) { return keys_[d]->contentSize().height; };
    auto x = [this](int d) { return keys_[d]->position().x; };
    auto y = [this](int d) { return keys_[d]->position().y; };

    // The banner's height lifts the whole pad, since every other key is placed directly or
    // indirectly from this one.
    keys_[5]->setPosition(
        screenOrigin.x + screenSize.width / 2,
        screenOrigin.y + screenSize.height / 2 + Utils::getBannerAdHeight() - kKeypadCentreDrop);
    // With keys 100 wide and key 5 at x 320, key 1 lands at 320 - 50 - 50 - 40 = 180, which leaves
    // 40 between the two edges.
    keys_[1]->setPosition(x(5) - w(5) / 2 - w(1) / 2 - kKeyGap,
                          y(5) + h(5) / 2 + h(1) / 2 + kKeyGap);
    keys_[2]->setPosition(x(5), y(1));
    keys_[3]->setPosition(x(5) + w(5) / 2 + w(3) / 2 + kKeyGap, y(1));
    keys_[4]->setPosition(x(1), y(5));
    keys_[6]->setPosition(x(3), y(5));
    keys_[7]->setPosition(x(1), y(5) - h(5) / 2 - h(7) / 2 - kKeyGap);
    keys_[8]->setPosition(x(5), y(7));
    keys_[9]->setPosition(x(3), y(7));
    keys_[0]->setPosition(x(5), y(8) - h(8) / 2 - h(0) / 2 - kKeyGap);
}

// Four ring dots under the title, each holding its hidden white fill.
void Layer_EnterPassCode::addDots() {
    // A second build would otherwise append to the old dots, and the indexes taken from entry_
    // would point at those.
    dots_.clear();
    for (int i = 0; i < kCodeLength; ++i) {
        engine::Sprite* dot = spriteOrEmpty(kDotBlankFrame);
        engine::Sprite* white = spriteOrEmpty(kDotWhiteFrame);
        const engine::Size size = dot->contentSize();
        // The fill is a child of the ring, so its position counts from the ring's own corner and
        // half the size is the centre.
        white->setPosition(size.width / 2, size.height / 2);
        white->setVisible(false);
        dot->addChild(white, 0, kTagWhiteDot);
        addChild(dot);
        dots_.emplace_back(dot);
    }
    // The first dot exists because the loop has just added kCodeLength of them. Its size stands
    // for all four.
    const engine::Size size = dots_.front()->contentSize();
    const float w = size.width;
    const float x = screenOrigin.x + screenSize.width / 2;
    // This is the dots' centre, a full dot height plus 40 below the title's lower edge, so the
    // visible gap is 40 plus half a dot.
    const float y = titleY_ - titleHeight_ / 2 - size.height - kTitleToDotsGap;
    const float half = kDotGap / 2;
    // With dots 30 wide and half a gap of 10, the offsets from the middle are -75, -25, 25 and 75.
    // Neighbours are then 50 apart, one dot plus the gap of 20.
    const float xs[kCodeLength] = {x - 3 * w / 2 - 3 * half, x - w / 2 - half, x + w / 2 + half,
                                   x + 3 * w / 2 + 3 * half};
    for (int i = 0; i < kCodeLength; ++i) dots_[i]->setPosition(xs[i], y);
}

void Layer_EnterPassCode::addLinks() {
    const float bottomY = screenOrigin.y + Utils::getBannerAdHeight() + kLinkLift;

    deleteItem_ = makeLink(game_words::word(kCancelText), [this](engine::Node* s) { onClickDeleteMenu(s); });
    const engine::Size del = deleteItem_->contentSize();
    const float keyRight = keys_[3]->position().x + keys_[3]->contentSize().width / 2;
    const float linkY = bottomY + del.height / 2;
    deleteItem_->setPosition(keyRight - del.width / 2, linkY);

    auto* hint = makeLink(game_words::word(kHintText), [this](engine::Node* s) { onClickHintMenu(s); });
    const float keyLeft = keys_[1]->position().x - keys_[1]->contentSize().width / 2;
    hint->setPosition(keyLeft + kHintInset + hint->contentSize().width / 2, linkY);

    auto* menu = engine::TextMenu::create({deleteItem_, hint});
    menu->setPosition(0, 0);
    addChild(menu, kZMenu);
}

// --- digits ----------------------------------------------------------------------------------

void Layer_EnterPassCode::onClickPasscodeNumber(engine::Node* sender) {
    // The sound comes before the checks, so a key also clicks when its digit is ignored.
    SoundController::getInstance().playPressButtonSound();
    if (isChangingLayer || static_cast<int>(entry_.size()) >= kCodeLength) return;
    auto* key = dynamic_cast<engine::ImageButton*>(sender);
    // The tag must be 0 to 9, or the sum below would put a character other than a digit into the
    // entry.
    if (key == nullptr || key->actionTag() < 0 || key->actionTag() > 9) return;

    entry_ += static_cast<char>('0' + key->actionTag());
    self_voicing::sayWords(std::string(1, entry_.back()));
    setWhiteDotShown(static_cast<int>(entry_.size()) - 1, true);
    // Judging comes before the link's text is refreshed. A wrong code has emptied the entry by
    // then, so the link already reads as cancel; a right code leaves the four digits in place.
    if (static_cast<int>(entry_.size()) == kCodeLength) judgeEntry();
    updateMenuDeleteText();
}

void Layer_EnterPassCode::judgeEntry() {
    // Set before either outcome, so the entry cannot change between the comparison and its result.
    isChangingLayer = true;
    if (entry_ == expectedPasscode()) {
        // The lock stays up for another half second with the fourth dot lit, and input remains
        // closed until acceptEntry runs.
        after(kAcceptTimer, kAcceptSeconds, [this](float) { acceptEntry(); });
    } else {
        rejectEntry();
    }
}

// A stored code that no keypad entry can equal (not four digits) would lock the story for good;
// the pack's own code stands in for it.
std::string Layer_EnterPassCode::expectedPasscode() {
    std::string stored = GameController::getInstance().getPasscode();
    const bool fourDigits =
        stored.size() == static_cast<size_t>(kCodeLength) &&
        std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; });
    return fourDigits ? stored : scene_ids::settings().passcode;
}

// The call-back comes first, so the story has taken its next step when the lock disappears.
void Layer_EnterPassCode::acceptEntry() {
    isChangingLayer = false;
    onCompleted_();
    // Removal may free the layer, so it comes last and no member may be used after it.
    removeFromParent();
}

void Layer_EnterPassCode::rejectEntry() {
    entry_.clear();
    engine::Device::instance().vibrate(kVibrationSeconds);
    self_voicing::sayWords(game_words::word(kTryAgainText));

    auto* label = engine::Label::create(game_words::word(kTryAgainText), kTryAgainFont, kTryAgainFontSize);
    float dotY = 0, dotHeight = 0;
    if (!dots_.empty()) {
        dotY = dots_.back()->position().y;
        dotHeight = dots_.back()->contentSize().height;
    }
    label->setPosition(screenOrigin.x + screenSize.width / 2,
                       dotY - dotHeight / 2 - label->contentSize().height / 2 - kTryAgainGap);
    label->setOpacity(0);
    addChild(label, kZTryAgain);
    label->startAction(
        act::chain({act::fadeIn(kTryAgainFadeSeconds), act::delay(kTryAgainHoldSeconds),
                    act::fadeOut(kTryAgainFadeSeconds), act::call([this] { hideAllWhiteDots(); }),
                    act::call([this] { isChangingLayer = false; }), act::removeSelf()}));
}

// --- links -----------------------------------------------------------------------------------

void Layer_EnterPassCode::onClickDeleteMenu(engine::Node* /*sender*/) {
    if (isChangingLayer || entry_.empty()) return;
    setWhiteDotShown(static_cast<int>(entry_.size()) - 1, false);
    entry_.pop_back();
    self_voicing::sayWords(game_words::word(kDeleteText));
    updateMenuDeleteText();
}

void Layer_EnterPassCode::updateMenuDeleteText() {
    if (deleteItem_ == nullptr) return;
    deleteItem_->setText(game_words::word(entry_.empty() ? kCancelText : kDeleteText));
    fitUnderline(*deleteItem_);
}

// Opens the character profiles above the lock; the entry stays as typed underneath.
void Layer_EnterPassCode::onClickHintMenu(engine::Node* /*sender*/) {
    if (isChangingLayer) return;
    hand_over::openProfilesOver(*this);
}

// --- dots and lifecycle ----------------------------------------------------------------------

void Layer_EnterPassCode::setWhiteDotShown(int index, bool shown) {
    // Ignores an index outside the row, which covers each call made after onStageExit has emptied
    // dots_.
    if (index < 0 || index >= static_cast<int>(dots_.size())) return;
    if (engine::Node* white = dots_[index]->findChild(kTagWhiteDot)) white->setVisible(shown);
}

void Layer_EnterPassCode::hideAllWhiteDots() {
    for (int i = 0; i < static_cast<int>(dots_.size()); ++i) setWhiteDotShown(i, false);
}

void Layer_EnterPassCode::onStageExit() {
    // The list holds counted references, so clearing it lets go of the dots when the layer leaves
    // the stage.
    dots_.clear();
    Layer_Base::onStageExit();
}

// --- touches: the lock claims and swallows every touch that reaches it ------------------------

bool Layer_EnterPassCode::onTouchBegan(engine::Touch& /*touch*/) {
    return true;
}

void Layer_EnterPassCode::onTouchMoved(engine::Touch& /*touch*/) {}

void Layer_EnterPassCode::onTouchEnded(engine::Touch& /*touch*/) {}
