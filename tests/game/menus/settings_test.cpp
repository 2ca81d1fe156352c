// The settings screen: the gauges' mapping and dragging, vibration, the links, leaving, and the
// touches it keeps from the screen beneath.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/action.h"
#include "engine/core/touch.h"
#include "engine/render/sprite.h"
#include "game/screens/GaugeScale.h"
#include "game/screens/Layer_Setting.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

// Checks the gauge arithmetic on its own first, then the settings screen built on it. The screen
// tests store values through the game controller, open the screen so its pointers take their
// places, send touches, and read the stored values back. Touches are queued and take effect when
// frames advance, so each step of a drag needs its own frame before anything can be checked.
// Stored values have to be set before the screen is opened.
TEST(GaugeScaleMapping, BothWaysForBothDirections) {
    struct Case {
        GaugeScale scale;
        float x;
        float value;
    };
    // The four fields are the left end, the right end, the largest value and whether the gauge
    // runs backwards. For music, x 150 is 50 of 200 along, so 0.25. For speed the left end is the
    // largest value, so x 200 gives 0.06 and x 300 gives 0.
    const GaugeScale music{100, 300, 1.0f, false};
    const GaugeScale speed{100, 300, 0.12f, true};
    for (const Case& c : {Case{music, 100, 0}, Case{music, 300, 1}, Case{music, 150, 0.25f},
                          Case{speed, 100, 0.12f}, Case{speed, 300, 0}, Case{speed, 200, 0.06f}}) {
        EXPECT_NEAR(c.scale.valueAt(c.x), c.value, 1e-6) << c.x;
        EXPECT_NEAR(c.scale.xFor(c.value), c.x, 1e-3) << c.value;
    }
    // The default text speed puts the pointer two thirds of the way to the right.
    EXPECT_NEAR(speed.xFor(0.04f), 100 + 200 * 2.0f / 3, 1e-3);
}

TEST(GaugeScaleMapping, ValuesAndPositionsOutsideTheGaugeAreHeldToIt) {
    const GaugeScale music{100, 300, 1.0f, false};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(music.xFor(5.0f), 300);
    EXPECT_EQ(music.xFor(-3.0f), 100);
    // Every comparison with a NaN is false, so a plain clamp could let it through; it has to land
    // on the left end, and as a position it has to give 0.
    EXPECT_EQ(music.xFor(nan), 100);
    EXPECT_EQ(music.valueAt(1000), 1.0f);
    EXPECT_EQ(music.valueAt(-1000), 0.0f);
    EXPECT_EQ(music.valueAt(nan), 0.0f);
    // A gauge without length: no division, no value that is not a number.
    for (const GaugeScale flat : {GaugeScale{200, 200, 1, false}, GaugeScale{250, 200, 1, true}}) {
        EXPECT_FALSE(flat.hasLength());
        EXPECT_EQ(flat.valueAt(230), 0.0f);
        EXPECT_EQ(flat.xFor(0.5f), flat.minX);
    }
}

class Settings : public MenusTest {
  protected:
    Layer_Setting* openSettings() {
        auto* setting = Layer_Setting::create();
        root()->addChild(setting, 6);
        advance(1.0);
        return setting;
    }
    // The pointer's own centre turned into world coordinates, the place a finger must land to pick
    // it up.
    engine::Vec2 pointerAt(engine::Sprite* pointer) const { return pointer->toWorld(half(pointer)); }
    static engine::Vec2 half(engine::Node* n) {
        return {n->contentSize().width / 2, n->contentSize().height / 2};
    }
};

TEST_F(Settings, PointersStandForTheStoredValues) {
    game().setBGMVolume(0.5f);
    game().setSEVolume(5.0f);  // out of range: held to the gauge's end
    game().setTextSpeed(0.04f);
    Layer_Setting* s = openSettings();
    // The gauge ends come from the screen itself, so these checks hold for whatever layout it
    // loads. Text speed 0.04 of 0.12 on a backwards gauge is 1 - 1/3, hence two thirds of the
    // span.
    const float span = s->gaugeMaxX - s->gaugeMinX;
    ASSERT_GT(span, 0);
    EXPECT_NEAR(s->bgmGaugePoint->position().x, s->gaugeMinX + span / 2, 0.01);
    EXPECT_NEAR(s->seGaugePoint->position().x, s->gaugeMaxX, 0.01);
    EXPECT_NEAR(s->textSpeedGaugePoint->position().x, s->gaugeMinX + span * 2 / 3, 0.01);
    // The rows share their x; each pointer sits on its own row.
    EXPECT_EQ(s->bgmGaugePoint->position().x - s->gaugeMinX, span / 2);
    // Larger y is higher up: music, then effects, then text speed.
    EXPECT_GT(s->bgmGaugePoint->position().y, s->seGaugePoint->position().y);
    EXPECT_GT(s->seGaugePoint->position().y, s->textSpeedGaugePoint->position().y);
}

// Each gauge dragged to an end stores its value when the finger is lifted, and not before.
TEST_F(Settings, DraggingToAnEndStoresOnTheLift) {
    struct Case {
        // Member pointers let one loop pick the pointer sprite and the getter that belongs to it.
        engine::Sprite* Layer_Setting::*pointer;
        bool toLeft;
        float (GameController::*read)();
        float stored;
    };
    // Text speed appears at both ends because its gauge runs backwards: right stores 0 and left
    // stores 0.12.
    const Case cases[] = {
        {&Layer_Setting::bgmGaugePoint, true, &GameController::getBGMVolume, 0.0f},
        {&Layer_Setting::seGaugePoint, true, &GameController::getSEVolume, 0.0f},
        {&Layer_Setting::textSpeedGaugePoint, false, &GameController::getTextSpeed, 0.0f},
        {&Layer_Setting::textSpeedGaugePoint, true, &GameController::getTextSpeed, 0.12f},
        {&Layer_Setting::bgmGaugePoint, false, &GameController::getBGMVolume, 1.0f},
    };
    for (const Case& c : cases) {
        // Each round starts from the middle of all three gauges, so reaching either end is a real
        // change.
        game().setBGMVolume(0.5f);
        game().setSEVolume(0.5f);
        game().setTextSpeed(0.06f);
        Layer_Setting* s = openSettings();
        engine::Sprite* pointer = s->*c.pointer;
        const float before = (game().*c.read)();
        const engine::Vec2 from = pointerAt(pointer);
        // Both targets are meant to lie beyond the gauge, so the pointer must stop at its end and
        // not follow the finger all the way.
        const engine::Vec2 to{c.toLeft ? 0.0f : 750.0f, from.y + 40};  // y does not matter
        // Touches are queued in view coordinates, while the tests reckon in design coordinates.
        engine::Stage::instance().queueTouchDown(0, engine::Stage::instance().designToView(from));
        harness().advanceFrames(1);
        engine::Stage::instance().queueTouchMove(0, engine::Stage::instance().designToView(to));
        harness().advanceFrames(1);
        EXPECT_EQ(pointer->position().x, c.toLeft ? s->gaugeMinX : s->gaugeMaxX);
        // This compares a position inside the parent with a world coordinate, so it relies on the
        // parent not being shifted vertically.
        EXPECT_EQ(pointer->position().y, from.y) << "only x follows the finger";
        EXPECT_EQ((game().*c.read)(), before) << "nothing stored while the finger is down";
        engine::Stage::instance().queueTouchUp(0, engine::Stage::instance().designToView(to));
        harness().advanceFrames(1);
        EXPECT_NEAR((game().*c.read)(), c.stored, 1e-6);
        EXPECT_EQ(s->draggedGaugePoint, nullptr);
        // Takes the screen away so that the next round's touches meet a single settings screen.
        s->removeFromParent();
    }
}

TEST_F(Settings, ACancelledDragStoresWhereTheFingerWas) {
    game().setBGMVolume(1.0f);
    Layer_Setting* s = openSettings();
    auto& stage = engine::Stage::instance();
    stage.queueTouchDown(0, stage.designToView(pointerAt(s->bgmGaugePoint)));
    harness().advanceFrames(1);
    stage.queueTouchMove(0, stage.designToView({0, pointerAt(s->bgmGaugePoint).y}));
    harness().advanceFrames(1);
    // A cancel carries no position, so the value has to come from the last move: x 0 is left of
    // the gauge, which takes the music from 1 to 0.
    stage.queueTouchCancel(0);
    harness().advanceFrames(1);
    EXPECT_EQ(game().getBGMVolume(), 0.0f);
    EXPECT_EQ(s->draggedGaugePoint, nullptr) << "the next touch can drag again";
}

// A second finger while a pointer is dragged is kept by the settings: the screen beneath never
// hears it, and it moves nothing.
TEST_F(Settings, ASecondFingerIsKeptAndIgnored) {
    int beneath = 0;
    auto* catcher = engine::TouchHandler::create();
    // Counts the touch and claims it by returning true, so any touch the settings let through
    // shows up in the counter.
    catcher->began = [&beneath](engine::Touch&) { return ++beneath, true; };
    engine::Stage::instance().touches().attachFixed(catcher, 1);

    game().setBGMVolume(0.5f);
    game().setSEVolume(0.5f);
    Layer_Setting* s = openSettings();
    auto& stage = engine::Stage::instance();
    const engine::Vec2 se = pointerAt(s->seGaugePoint);
    stage.queueTouchDown(0, stage.designToView(pointerAt(s->bgmGaugePoint)));
    harness().advanceFrames(1);
    stage.queueTouchDown(1, stage.designToView(se));
    harness().advanceFrames(1);
    // If this finger were followed, the effects volume would drop from 0.5 to 0.
    stage.queueTouchMove(1, stage.designToView({0, se.y}));
    stage.queueTouchUp(1, stage.designToView({0, se.y}));
    harness().advanceFrames(1);
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(s->draggedGaugePoint, s->bgmGaugePoint);
    EXPECT_EQ(game().getSEVolume(), 0.5f);
    EXPECT_EQ(game().getBGMVolume(), 0.5f) << "the second finger's lift ends no drag";

    // A touch outside every pointer is swallowed too and changes nothing.
    stage.queueTouchUp(0, stage.designToView(pointerAt(s->bgmGaugePoint)));
    harness().advanceFrames(1);
    // No finger is down any more, so this tap tests the swallowing without a drag in progress.
    harness().tap({375, 40});
    EXPECT_EQ(beneath, 0);
    // The callback refers to a local counter, so it must be detached before the test returns.
    engine::Stage::instance().touches().detach(catcher);
}

TEST_F(Settings, AGaugeWithoutLengthStoresNothing) {
    game().setBGMVolume(0.7f);
    Layer_Setting* s = openSettings();
    // Collapsed only after opening, so the pointer already has a valid place and can still be
    // picked up.
    s->gaugeMaxX = s->gaugeMinX;
    const engine::Vec2 at = pointerAt(s->bgmGaugePoint);
    harness().drag(at, {at.x - 100, at.y}, 0.2);
    // The mapping answers 0 for a gauge without length; storing that would silence the music, so
    // the old 0.7 must remain.
    EXPECT_FLOAT_EQ(game().getBGMVolume(), 0.7f);
    EXPECT_FALSE(std::isnan(s->bgmGaugePoint->position().x));
}

TEST_F(Settings, VibrationButtonsShowAndStoreTheState) {
    game().setVibrateState(1);
    Layer_Setting* s = openSettings();
    // The highlight is a child of each button, and its visibility is what marks the chosen state.
    auto lit = [](engine::ImageButton* b) {
        return b->findChild(Layer_Setting::kTagHighlight)->isVisible();
    };
    auto textColour = [](engine::ImageButton* b) {
        return static_cast<engine::Label*>(b->findChild(Layer_Setting::kTagCaption))->textColor();
    };
    EXPECT_TRUE(lit(s->vibrationOnButton));
    EXPECT_FALSE(lit(s->vibrationOffButton));
    tapNode(s->vibrationOffButton);
    EXPECT_EQ(game().getVibrateState(), 0);
    EXPECT_FALSE(lit(s->vibrationOnButton));
    EXPECT_TRUE(lit(s->vibrationOffButton));
    // The chosen button's caption is exactly white; the other one only has to differ from white.
    EXPECT_EQ(textColour(s->vibrationOffButton), (engine::Color4{255, 255, 255, 255}));
    EXPECT_NE(textColour(s->vibrationOnButton), (engine::Color4{255, 255, 255, 255}));
    tapNode(s->vibrationOnButton);
    EXPECT_EQ(game().getVibrateState(), 1);
    EXPECT_TRUE(lit(s->vibrationOnButton));
}

TEST_F(Settings, LinksOpenThePacksPagesInTheBrowser) {
    // This opener does nothing but report success; the addresses are read from the device's
    // record, in the order of the taps.
    engine::Device::instance().setUrlOpener([](const std::string&) { return true; });
    Layer_Setting* s = openSettings();
    tapNode(buttonNamed(s, "利用規約"));
    tapNode(buttonNamed(s, "プライバシー\nポリシー"));
    ASSERT_EQ(device().urls.size(), 2u);
    EXPECT_EQ(device().urls[0].url.rfind("file://", 0), 0u);
    EXPECT_NE(device().urls[0].url.find("terms_of_use.html"), std::string::npos);
    EXPECT_NE(device().urls[1].url.find("privacy_policy.html"), std::string::npos);
}

TEST_F(Settings, LeavingAnnouncesTheMusicAtFullBlack) {
    int heard = 0;
    const auto id = engine::Stage::instance().events().listen("name_event_replay_bgm", 1,
                                                             [&heard](void*) { ++heard; });
    // Something else has to be playing first, or the change to the menu music could not be seen.
    SoundController::getInstance().playBGM("story_theme.mp3");
    Layer_Setting* s = openSettings();
    const std::string menuMusic = SoundController::getInstance().currentBGMFile();
    EXPECT_NE(menuMusic, "story_theme.mp3") << "the settings play the menu music";
    EXPECT_FALSE(menuMusic.empty());
    // The layer goes away by itself while leaving, so the raw pointer must not be used after that;
    // the weak one turns null instead.
    engine::Weak<Layer_Setting> weak(s);
    tapNode(buttonNamed(s, "btn_back.png"));
    // Nothing is announced at 0.4 seconds, the event has come by 0.6, and by 1.6 the layer is gone
    // with the count still at 1.
    advance(0.4);
    EXPECT_EQ(heard, 0);
    EXPECT_NE(weak.get(), nullptr);
    advance(0.2);
    EXPECT_EQ(heard, 1);
    advance(1.0);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(heard, 1);
    // The listener writes to a local variable, so it may not outlive this test.
    engine::Stage::instance().events().unlisten(id);
}

}  // namespace
}  // namespace menus_test
