// Layer_Base and Layout_Base: the set-up order and the create convention, the phone-screen
// measurement with its hidden children, and the sheets unloaded when a screen leaves.
#include "game/base/Layer_Base.h"

#include <string>
#include <vector>

#include "frame_fixture.h"
#include "game/base/Layout_Base.h"

namespace {

// Small screen subclasses append a word to this list from their overridden hooks, and the tests
// compare the whole list, which checks order, number and absence of calls at once. The screens are
// made through createScreen, which drives init and the hooks; other tests read the measured size,
// the children and the parent links directly. The list is global because a destructor writes to it
// too, when the test no longer has an object to ask.
std::vector<std::string> g_steps;

class RecordingLayer : public Layer_Base {
  public:
    static RecordingLayer* create() { return createScreen<RecordingLayer>(); }
    void loadSpriteFrameCached() override { g_steps.push_back("load"); }
    void removeSpriteFrameCached() override { g_steps.push_back("remove"); }
    void constructLayout() override {
        g_steps.push_back("layout");
        Layer_Base::constructLayout();
    }
};

// The base init runs in full before the result is turned into false, so the failure comes after
// the base set-up. The destructor's entry is the only trace that the object was released.
class FailingLayer : public Layer_Base {
  public:
    ~FailingLayer() override { g_steps.push_back("deleted"); }
    bool init() override { return Layer_Base::init() && false; }
};

// Writes the width seen inside constructLayout, so the entry shows whether screenSize was already
// set at that moment, not just after creation.
class RecordingPanel : public Layout_Base {
  public:
    void constructLayout() override {
        g_steps.push_back("layout " + std::to_string(static_cast<int>(screenSize.width)));
    }
};

class LayerBaseTest : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The list outlives each test in the process, so entries of an earlier test must go before
        // the first comparison.
        g_steps.clear();
    }
};

TEST_F(LayerBaseTest, MeasuresThePhoneScreenAndKeepsItsPictureAndCoverHidden) {
    loadCommonSheets();
    RecordingLayer* layer = RecordingLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"load", "layout"}));
    EXPECT_FALSE(layer->isChangingLayer);

    // bg_common.png is 690 x 1226, centred in 750 x 1334
    EXPECT_EQ(layer->screenSize, engine::Size(690, 1226));
    // Half of what the picture leaves free on each axis: (750 - 690) / 2 = 30 and (1334 - 1226) /
    // 2 = 54.
    EXPECT_EQ(layer->screenOrigin, engine::Vec2(30, 54));

    ASSERT_NE(layer->phoneScreenSprite, nullptr);
    EXPECT_EQ(layer->phoneScreenSprite->parent(), layer);
    EXPECT_EQ(layer->phoneScreenSprite->zOrder(), 0);
    EXPECT_FALSE(layer->phoneScreenSprite->isVisible());
    // The picture is placed by its centre, half of 750 x 1334, whereas the cover below is placed
    // by its corner at screenOrigin.
    EXPECT_EQ(layer->phoneScreenSprite->position(), engine::Vec2(375, 667));
    EXPECT_EQ(layer->phoneScreenSprite->describe(), "bg_common.png");

    ASSERT_NE(layer->screenCover, nullptr);
    EXPECT_EQ(layer->screenCover->parent(), layer);
    EXPECT_EQ(layer->screenCover->zOrder(), 0);
    EXPECT_FALSE(layer->screenCover->isVisible());
    EXPECT_EQ(layer->screenCover->position(), engine::Vec2(30, 54));
    EXPECT_EQ(layer->screenCover->contentSize(), engine::Size(690, 1226));
    EXPECT_EQ(layer->screenCover->color(), (engine::Color3{0, 0, 0}));
    EXPECT_EQ(layer->screenCover->opacity(), 255);
}

TEST_F(LayerBaseTest, WithoutTheCommonSheetsThePhoneScreenIsEmpty) {
    RecordingLayer* layer = RecordingLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->screenSize, engine::Size(0, 0));
    // With a size of zero nothing is subtracted from the centre, so the origin falls on 750 / 2 =
    // 375 and 1334 / 2 = 667.
    EXPECT_EQ(layer->screenOrigin, engine::Vec2(375, 667));
    ASSERT_NE(layer->phoneScreenSprite, nullptr);
    // The sprite is still made, only without a frame, so code that uses the pointer does not meet
    // null.
    EXPECT_EQ(layer->phoneScreenSprite->frame(), nullptr);
}

TEST_F(LayerBaseTest, AFailedInitDeletesTheScreenAndGivesNull) {
    EXPECT_EQ(createScreen<FailingLayer>(), nullptr);
    // FailingLayer overrides no other recording hook, so a single entry means exactly one
    // deletion.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"deleted"}));
}

TEST_F(LayerBaseTest, LeavingTheStageUnloadsTheSheetsOnce) {
    RecordingLayer* layer = RecordingLayer::create();
    scene()->addChild(layer, 2);
    // Drops the "load" and "layout" entries of the creation, leaving just what the removal causes.
    g_steps.clear();
    layer->removeFromParent();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"remove"}));
}

// The hand-over to the next screen: the next one takes this one's place at its own z-order; a
// next screen that cannot be made still lets this one go; a layer without a parent makes
// nothing (making a screen has effects: music, stored progress, ads).
TEST_F(LayerBaseTest, ReplacingInTheParentMakesTheNextScreenOnlyWithAParent) {
    RecordingLayer* layer = RecordingLayer::create();
    scene()->addChild(layer, 2);
    engine::Node* next = engine::Node::create();
    layer->replaceInParent([next] { return next; }, 4);
    EXPECT_EQ(next->parent(), scene());
    EXPECT_EQ(next->zOrder(), 4);
    EXPECT_EQ(layer->parent(), nullptr);

    RecordingLayer* failing = RecordingLayer::create();
    scene()->addChild(failing, 2);
    failing->replaceInParent([] { return nullptr; }, 4);
    EXPECT_EQ(failing->parent(), nullptr);

    int made = 0;
    // This layer is never added to a parent, so the factory must not be called and the counter
    // stays at 0.
    RecordingLayer::create()->replaceInParent(
        [&made] {
            ++made;
            return engine::Node::create();
        },
        4);
    EXPECT_EQ(made, 0);
}

TEST_F(LayerBaseTest, APanelIsMeasuredBeforeItsLayoutAndKeepsNoPicture) {
    loadCommonSheets();
    // RecordingPanel has no create() of its own, so the template is called directly.
    RecordingPanel* panel = createScreen<RecordingPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"layout 690"}));
    EXPECT_EQ(panel->screenSize, engine::Size(690, 1226));
    EXPECT_EQ(panel->screenOrigin, engine::Vec2(30, 54));
    EXPECT_TRUE(panel->children().empty());
}

}  // namespace
