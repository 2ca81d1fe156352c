// StoryPace: skip and auto reading through the story's own tap, and their badge.
#include "game/gameplay/StoryPace.h"

#include <algorithm>
#include <string>

#include "engine/core/stage.h"
#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "game/base/GameWords.h"
#include "game/base/Layer_Base.h"
#include "game/base/Utils.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/gameplay/StoryKeyTap.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "game/state/AccessSettings.h"
#include "game/state/GameController.h"

namespace story_pace {
namespace {

// Condition ids as this code uses them: 1 and 4 count as waiting for a tap, while 6 on the next
// step stops both skip and auto.
constexpr int kConditionTap = 1;
constexpr int kConditionTapAlt = 4;
constexpr int kConditionPasscode = 6;
constexpr const char* kBadgeFont = "fonts/NotoSerifJP-Black.otf";
constexpr float kBadgeFontSize = 24;

// Holding covers the toggled mode without changing it: with auto on, holding gives skip, and
// letting go gives auto again.
struct State {
    Mode toggled = Mode::Off;
    bool held = false;
};

// A single state for the whole program rather than one per player, so a mode runs on when another
// Layer_GamePlay takes over.
State& state() {
    static State s;
    return s;
}

// Counts the bytes that begin a character, as UTF-8 continuation bytes have the top bits 10. "戻る"
// is six bytes and counts as 2.
size_t letterCount(const std::string& utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// A menu, the lock, the backlog or a dialog over the story: a screen of the game's own drawn
// above the story player's buttons (its apps, veils and title card lie below them).
bool isCovered(Layer_GamePlay& play) {
    for (engine::Node* child : play.children()) {
        // The cast passes over plain engine nodes, so the badge, a ColorLayer, does not count as a
        // cover and stop the skip it announces.
        if (child->isVisible() && child->zOrder() >= Layer_GamePlay::kZOverlay &&
            dynamic_cast<Layer_Base*>(child) != nullptr)
            return true;
    }
    engine::Node* parent = play.parent();
    if (parent == nullptr) return false;
    for (engine::Node* sibling : parent->children()) {
        if (sibling != &play && sibling->isVisible() && sibling->zOrder() > play.zOrder() &&
            dynamic_cast<Layer_Base*>(sibling) != nullptr)
            return true;
    }
    return false;
}

// The places where the player must answer. The next step's condition is checked too, so reading
// stops before the lock is on screen.
bool isAtChoiceOrLock(Layer_GamePlay& play) {
    if (play.findChild(Layer_GamePlay::kTagChoice) != nullptr) return true;
    if (play.currentAction && play.currentAction->getActionId() == ActionId::Choice) return true;
    if (play.nextAction && play.nextAction->getConditionId() == kConditionPasscode) return true;
    for (engine::Node* child : play.children()) {
        if (dynamic_cast<Layer_EnterPassCode*>(child) != nullptr) return true;
    }
    return false;
}

bool waitsForATap(const Layer_GamePlay& play) {
    if (!play.nextAction) return false;
    const int condition = play.nextAction->getConditionId();
    return condition == kConditionTap || condition == kConditionTapAlt;
}

std::string stepKey() {
    auto& game = GameController::getInstance();
    const std::string scene = game.getCurrentGameScene();
    return scene + "#" + std::to_string(game.getCurrentGameStepInScene(scene));
}

}  // namespace

Mode mode() {
    return state().held ? Mode::Skip : state().toggled;
}

void toggleSkip() {
    state().toggled = state().toggled == Mode::Skip ? Mode::Off : Mode::Skip;
}

void toggleAuto() {
    state().toggled = state().toggled == Mode::Auto ? Mode::Off : Mode::Auto;
}

void setSkipHeld(bool held) {
    state().held = held;
}

// Clears the toggled mode only; while the held flag is set, mode() still gives Skip.
void stop() {
    state().toggled = Mode::Off;
}

// Skip cuts a timed wait to one frame; auto leaves it at its full length.
double timedPause(double seconds) {
    return mode() == Mode::Skip ? engine::Stage::instance().frameInterval() : seconds;
}

double autoPause(size_t letters) {
    return kAutoBaseSeconds +
           access_options::autoSecondsPerLetter() * static_cast<double>(letters);
}

namespace {

// Kept between frames and shared by autoRead, which counts in it, and runFrame, which empties it.
struct Waiting {
    double seconds = 0;  // auto: since the text on screen fully appeared
    std::string step;    // auto: the step those seconds belong to
};

Waiting& waiting() {
    static Waiting w;
    return w;
}

// The badge stands on the phone screen's top right corner, under its status bar; it is made
// the first time a mode runs on this player.
void showBadge(Layer_GamePlay& play, Mode mode) {
    auto* badge = dynamic_cast<engine::ColorLayer*>(play.findChild(kTagBadge));
    if (badge == nullptr && mode == Mode::Off) return;
    if (badge == nullptr) {
        engine::Label* text = engine::Label::create(game_words::word("SKIP"), kBadgeFont, kBadgeFontSize);
        const engine::Size size = text->contentSize();
        // At least 24 * 1.5 + 8 = 44 high, even if the label measures less.
        const float height = std::max(size.height, kBadgeFontSize * 1.5f) + 8;
        badge = engine::ColorLayer::create({0, 0, 0, 170}, {size.width + 24, height});
        text->setPosition(badge->contentSize().width / 2, badge->contentSize().height / 2);
        badge->addChild(text);
        badge->setPosition(play.screenOrigin.x + play.screenSize.width -
                               badge->contentSize().width - 16,
                           play.screenOrigin.y + play.screenSize.height -
                               badge->contentSize().height - 60);
        play.addChild(badge, kZBadge, kTagBadge);
    }
    badge->setVisible(mode != Mode::Off);
    // The label is the badge's first child, added when it was made. Its word is set on each call,
    // so a change between skip and auto shows without a new badge.
    if (auto* text = dynamic_cast<engine::Label*>(badge->children().front()))
        text->setText(game_words::word(mode == Mode::Auto ? "AUTO" : "SKIP"));
}

void skip(Layer_GamePlay& play) {
    const bool unreadStops = !access_options::skipUnread() && !play.isStepOnScreenRead();
    // These end the skip, whereas a running change below only makes it wait for a later frame.
    if (isAtChoiceOrLock(play) || isCovered(play) || unreadStops) {
        stop();
        return;
    }
    if (play.isChangeRunningOrWaiting()) return;
    // One tap serves both cases, text still appearing and a step waiting for its tap. Steps that
    // wait for something else get none.
    if (Utils::getInstance().isRunningActionText() || waitsForATap(play))
        queueStoryTapFromKeyboard();
}

void autoRead(Layer_GamePlay& play, float dt) {
    // Only a choice or lock ends auto reading; a menu over the story merely restarts the pause, so
    // reading resumes when it closes.
    if (isAtChoiceOrLock(play)) {
        stop();
        return;
    }
    Waiting& w = waiting();
    const std::string step = stepKey();
    if (isCovered(play) || play.isChangeRunningOrWaiting() ||
        Utils::getInstance().isRunningActionText() || !waitsForATap(play) || step != w.step) {
        // The pause starts again once the text on screen has fully appeared.
        w = {0, step};
        return;
    }
    w.seconds += dt;
    const std::string text = play.currentAction ? play.currentAction->getText() : std::string();
    // The small allowance keeps rounding in the summed frame times from costing an extra frame
    // when the total should just reach the pause.
    if (w.seconds + 1e-9 < autoPause(letterCount(text))) return;
    // Without this a tap would be queued on each following frame until the step changed.
    w.seconds = 0;
    queueStoryTapFromKeyboard();
}

}  // namespace

void runFrame(Layer_GamePlay& play, float dt) {
    const Mode now = mode();
    showBadge(play, now);
    if (now == Mode::Off || engine::Stage::instance().isHeld()) {
        // The emptied step name matches no step key, since a key contains at least a '#', so auto
        // starts with a full pause when it runs again.
        waiting() = {};
        return;
    }
    if (now == Mode::Skip) skip(play);
    else autoRead(play, dt);
    showBadge(play, mode());  // a stop hides it at once
}

}  // namespace story_pace
