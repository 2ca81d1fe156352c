// The screen change: the black cover on the parent, the hand-over at full black (0.5 s) and the
// end (1.0 s) counted in frames of the virtual clock, the re-entry guard, the change without a
// parent, an empty hand-over, and layers that leave during their own change.
#include <string>
#include <vector>

#include "engine/render/color_layer.h"
#include "frame_fixture.h"
#include "game/base/Layer_Base.h"

namespace {

class ScreenChangeTest : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        loadCommonSheets();
        layer = createScreen<Layer_Base>();
        scene()->addChild(layer, 2);
    }

    // A call-back that notes its name and the frame it ran on.
    Layer_Base::Callback note(const std::string& what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(harness().frame())); };
    }
    static engine::Node* coverOn(engine::Node* parent) {
        for (engine::Node* child : parent->children()) {
            if (child->zOrder() == Layer_Base::kChangeCoverZOrder &&
                child->typeName() == "ColorLayer") {
                return child;
            }
        }
        return nullptr;
    }

    Layer_Base* layer = nullptr;
    std::vector<std::string> events;
};

TEST_F(ScreenChangeTest, HandsOverAtFullBlackAndEndsAfterOneSecond) {
    layer->animateChangeLayer(note("before"), note("after"));
    EXPECT_TRUE(layer->isChangingLayer);
    engine::Node* cover = coverOn(scene());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->opacity(), 0);
    EXPECT_EQ(cover->contentSize(), engine::Size(750, 1334));

    harness().advanceFrames(29);
    EXPECT_TRUE(events.empty());
    harness().advanceFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"before@30"}));
    EXPECT_EQ(cover->opacity(), 255);

    harness().advanceFrames(29);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(layer->isChangingLayer);
    harness().advanceFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"before@30", "after@60"}));
    EXPECT_FALSE(layer->isChangingLayer);
    EXPECT_EQ(coverOn(scene()), nullptr);
}

TEST_F(ScreenChangeTest, ASecondChangeWhileOneRunsIsIgnored) {
    layer->animateChangeLayer(note("before"), note("after"));
    harness().advanceFrames(10);
    layer->animateChangeLayer(note("second before"), note("second after"));
    harness().advanceFrames(100);
    EXPECT_EQ(events, (std::vector<std::string>{"before@30", "after@60"}));

    // once the first has ended the layer may change again
    layer->animateChangeLayer(nullptr, note("third after"));
    harness().advanceFrames(60);
    EXPECT_EQ(events.back(), "third after@170");
}

TEST_F(ScreenChangeTest, WithoutAParentBothRunAtOnceWithoutACover) {
    Layer_Base* loose = createScreen<Layer_Base>();
    loose->animateChangeLayer(note("before"), note("after"));
    EXPECT_EQ(events, (std::vector<std::string>{"before@0", "after@0"}));
    EXPECT_FALSE(loose->isChangingLayer);
    loose->animateChangeLayer(nullptr, nullptr);  // both empty: nothing to run, no crash
}

TEST_F(ScreenChangeTest, AnEmptyHandOverStillFadesAndEndsAfterOneSecond) {
    layer->animateChangeLayer(nullptr, note("after"));
    harness().advanceFrames(30);
    ASSERT_NE(coverOn(scene()), nullptr);
    EXPECT_EQ(coverOn(scene())->opacity(), 255);
    harness().advanceFrames(29);
    EXPECT_TRUE(events.empty());
    harness().advanceFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"after@60"}));
    EXPECT_EQ(coverOn(scene()), nullptr);
}

TEST_F(ScreenChangeTest, AnOverlayCoversTheScreenItOpensOn) {
    Layer_Base* overlay = createScreen<Layer_Base>();
    layer->addChild(overlay, 10);
    overlay->animateChangeLayer(note("before"), nullptr);
    EXPECT_NE(coverOn(layer), nullptr);
    EXPECT_EQ(coverOn(scene()), nullptr);
    harness().advanceFrames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"before@30"}));
}

// The usual hand-over: the next screen replaces this one, which is then deleted.
TEST_F(ScreenChangeTest, AHandOverThatRemovesItsOwnLayerStillEnds) {
    engine::Weak<Layer_Base> watched(layer);
    layer->animateChangeLayer(
        [this] {
            scene()->addChild(createScreen<Layer_Base>(), 3);
            layer->removeFromParent();
            events.push_back("before@" + std::to_string(harness().frame()));
        },
        note("after"));
    harness().advanceFrames(31);
    EXPECT_EQ(watched.get(), nullptr);  // gone with the end of its frame
    harness().advanceFrames(29);
    EXPECT_EQ(events, (std::vector<std::string>{"before@30", "after@60"}));
    EXPECT_EQ(coverOn(scene()), nullptr);
}

TEST_F(ScreenChangeTest, ALayerThatLeavesBeforeItsHandOverCancelsTheChange) {
    struct Case {
        const char* what;
        bool keepAlive;  // someone still holds the removed layer
    };
    for (const Case c : {Case{"layer deleted", false}, Case{"layer kept elsewhere", true}}) {
        SCOPED_TRACE(c.what);
        events.clear();
        layer = createScreen<Layer_Base>();
        scene()->addChild(layer, 2);
        engine::Retained<Layer_Base> holder = c.keepAlive ? layer : nullptr;
        engine::Weak<Layer_Base> watched(layer);

        layer->animateChangeLayer(note("before"), note("after"));
        harness().advanceFrames(10);
        layer->removeFromParent();  // e.g. a story step replaced the screen
        harness().advanceFrames(1);
        EXPECT_EQ(watched.get() != nullptr, c.keepAlive);

        harness().advanceFrames(60);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(coverOn(scene()), nullptr);  // the cover has faded away all the same
        if (c.keepAlive) {
            EXPECT_FALSE(holder->isChangingLayer);
        }
    }
}

}  // namespace
