// Image buttons and text menus: pressing, zooming, clicking, swallowing and disabled buttons.
#include <gtest/gtest.h>

#include "engine/core/action.h"
#include "engine/render/label.h"
#include "engine/render/nine_slice_sprite.h"
#include "engine/render/offscreen_canvas.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/text_menu.h"
#include "widget_test_support.h"

using namespace engine;
using namespace engine::test;

namespace {

// Fixture that gives each test one fresh three-picture button in the scene, with a listener behind
// it. Tests send touches through the base class, then compare what the button counted with what
// reached `beneath`; a touch should show up on one side or the other, not both.
class ButtonTest : public WidgetTest {
  protected:
    ButtonTest() {
        // All three frames share one size, so a change of state changes only the picture's name
        // and colour, and the names are what shownImage() lets a test tell apart.
        addSolidFrame("btn_normal.png", 200, 80, 0x3366CCFF);
        addSolidFrame("btn_pressed.png", 200, 80, 0x224488FF);
        addSolidFrame("btn_disabled.png", 200, 80, 0x888888FF);
        button = ImageButton::create("btn_normal.png", "btn_pressed.png", "btn_disabled.png");
        button->setPosition(375, 667);
        button->onClick([this](Node* sender) {
            ++clicks;
            clickedSender = sender;
        });
        scene->addChild(button);
        listenBeneath();
    }
    // The picture the button shows now.
    std::string shownImage() const {
        // The search relies on the tree being button, then faces, then images. Labels and hidden
        // pictures are passed over; with nothing to show the result is empty, so a find() on it
        // gives npos and the expectation fails.
        for (Node* face : button->children())
            for (Node* image : face->children())
                if (image->isVisible() && !image->describe().empty() &&
                    image->typeName() == "Sprite")
                    return image->describe();
        return {};
    }
    // Reads the first child, so the button must have a face already. The press and hover zooms
    // land here, while button->scale() stays free for actions.
    float faceScale() const { return button->children().front()->scale(); }

    // A plain pointer: the scene keeps the button alive, so a test that removes it must hold a
    // Retained or stop using it.
    ImageButton* button = nullptr;
    int clicks = 0;
    Node* clickedSender = nullptr;
};

TEST_F(ButtonTest, TapClicksOnceWithTheButtonAsSenderAndSwallowsTheTouch) {
    EXPECT_EQ(button->contentSize(), Size(200, 80));
    tap({375, 667});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickedSender, button);
    EXPECT_TRUE(beneath.empty()) << "a handler beneath the button heard the touch";
    // This point is 93 above the button's position, more than its whole height of 80.
    tap({375, 760});  // outside the button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(beneath.size(), 2u);  // began, ended
}

TEST_F(ButtonTest, PressShowsPressedPictureAndZoomsUntilRelease) {
    down({375, 667}, 10);
    EXPECT_TRUE(button->isPressed());
    EXPECT_NE(shownImage().find("btn_pressed.png"), std::string::npos);
    // The test lets no time pass between press and check, so the zoom must apply at once rather
    // than through an animation.
    EXPECT_FLOAT_EQ(faceScale(), 1.1f);
    EXPECT_FLOAT_EQ(button->scale(), 1.0f) << "the node's own scale is left to the caller";
    up({375, 667}, 10);
    EXPECT_FALSE(button->isPressed());
    EXPECT_NE(shownImage().find("btn_normal.png"), std::string::npos);
    EXPECT_FLOAT_EQ(faceScale(), 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, MovingOffBeforeReleaseDoesNotClick) {
    harness.drag({375, 667}, {375, 900}, 0.2);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(beneath.empty()) << "the claimed touch stays with the button";
    // Off and back on again: released inside, so it clicks.
    down({375, 667}, 1);
    // Pressed follows the finger: leaving clears it and returning sets it again, and the state at
    // release decides the click. The earlier drag ended outside, so the count here is still 0
    // before this touch.
    move({375, 900}, 1);
    EXPECT_FALSE(button->isPressed());
    move({380, 670}, 1);
    EXPECT_TRUE(button->isPressed());
    up({380, 670}, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledButtonShowsItsPictureAndLetsTouchesThrough) {
    button->setEnabled(false);
    EXPECT_NE(shownImage().find("btn_disabled.png"), std::string::npos);
    tap({375, 667});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(beneath.size(), 2u);
    button->setEnabled(true);
    tap({375, 667});
    // Exactly 1 also shows that the tap made while disabled was not kept and delivered later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, HiddenButtonTakesNoTouches) {
    button->setVisible(false);
    tap({375, 667});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(beneath.size(), 2u);
}

TEST_F(ButtonTest, HandlerMayRemoveTheButton) {
    // This replaces the fixture's handler; if both ran, one tap would count 2. The button is taken
    // out of the scene inside its own callback, so click delivery must survive that, and `button`
    // is not used afterwards.
    button->onClick([this](Node* sender) {
        ++clicks;
        sender->removeFromParent();
    });
    tap({375, 667});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->children().size(), 0u);
    tap({375, 667});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TitleActionTagAndMissingPressedPicture) {
    auto* plain = ImageButton::create("btn_normal.png");
    plain->setTitle("決定", kFont, 36, {0, 0, 0, 255});
    plain->setActionTag(7);
    EXPECT_EQ(plain->titleText(), "決定");
    EXPECT_EQ(plain->actionTag(), 7);
    ASSERT_NE(plain->titleLabel(), nullptr);
    EXPECT_GT(plain->titleLabel()->contentSize().width, 0);
    // Changing the text alone must keep the label's style, which the black set through setTitle
    // checks below.
    plain->setTitleText("はい");
    EXPECT_EQ(plain->titleText(), "はい");
    EXPECT_EQ(plain->titleLabel()->textColor(), Color4(0, 0, 0, 255));
    auto* missing = ImageButton::create("no_such_frame.png");
    ASSERT_NE(missing, nullptr) << "a missing picture leaves the button empty, not absent";
    EXPECT_FALSE(missing->hasNormalImage());
    EXPECT_EQ(missing->contentSize(), Size(0, 0));
}

TEST_F(ButtonTest, StretchableButtonDrawsItsPictureOverTheSetSize) {
    auto* wide = ImageButton::createStretchable("btn_normal.png", {410, 90});
    EXPECT_TRUE(wide->isStretchable());
    EXPECT_EQ(wide->contentSize(), Size(410, 90));
    Node* face = wide->children().front();
    auto* slice = dynamic_cast<NineSliceSprite*>(face->children().front());
    ASSERT_NE(slice, nullptr);
    EXPECT_EQ(slice->contentSize(), Size(410, 90));
    wide->setContentSize({300, 100});
    EXPECT_EQ(slice->contentSize(), Size(300, 100));
    // The face sits at the middle of the new size, 300 / 2 and 100 / 2, so resizing must move it
    // as well as stretch the slice.
    EXPECT_EQ(face->position(), Vec2(150, 50));
}

// The colour of the view pixel at a design point (the view is the design's size, y down).
Color4 pixelAt(Harness& harness, Vec2 design) {
    // A failed capture yields a default colour instead of stopping the test. The point must lie
    // inside the view, since the index is not checked.
    CapturedImage image;
    if (!harness.capture(image)) return {};
    const int x = static_cast<int>(design.x);
    // Design y counts up and image rows count down: with a height of 1334, y 667 reads row 1334 -
    // 1 - 667 = 666.
    const int y = image.height - 1 - static_cast<int>(design.y);
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(ButtonTest, HoverLightsThePictureAndGrowsTheFaceOnAChannelOfItsOwn) {
    // Both colours are taken before the hover, as the baselines for the lit picture, the untouched
    // surroundings and the final return to normal.
    const Color4 plain = pixelAt(harness, {375, 667});
    const Color4 outside = pixelAt(harness, {375, 760});
    button->setHovered(true);
    harness.advanceSeconds(0.2);
    EXPECT_TRUE(button->isHovered());
    EXPECT_FLOAT_EQ(button->hoverLevel(), 1.0f);
    EXPECT_FLOAT_EQ(faceScale(), 1.04f);
    const Color4 lit = pixelAt(harness, {375, 667});
    // The picture's own colour is 51, 102, 204, so the gain demanded grows with the channel.
    EXPECT_GT(lit.r, plain.r + 5);
    EXPECT_GT(lit.g, plain.g + 10);
    EXPECT_GT(lit.b, plain.b + 20);
    EXPECT_EQ(pixelAt(harness, {375, 760}), outside) << "the light stays on the picture";

    // Pressing zooms on top of the hover, and letting go returns to the hover alone.
    down({375, 667}, 10);
    // The two zooms multiply, 1.1 * 1.04 = 1.144, so either can end without disturbing the other.
    EXPECT_FLOAT_EQ(faceScale(), 1.1f * 1.04f);
    up({375, 667}, 10);
    EXPECT_FLOAT_EQ(faceScale(), 1.04f);
    EXPECT_EQ(clicks, 1);

    // A pulse of the button node (as menus run on entrance) ends without touching the hover.
    button->startAction(act::chain({act::scaleTo(0.1, 1.1f), act::scaleTo(0.1, 1.0f)}));
    harness.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(button->scale(), 1.0f);
    EXPECT_TRUE(button->isHovered());
    EXPECT_FLOAT_EQ(faceScale(), 1.04f);

    // And the hover going mid-pulse leaves the pulse to run its course.
    button->startAction(act::chain({act::scaleTo(0.2, 1.1f), act::scaleTo(0.2, 1.0f)}));
    harness.advanceSeconds(0.1);
    button->setHovered(false);
    // Now 0.25 s into the pulse, which peaks at 0.2 s: an even descent would stand near 1.075,
    // above the 1.05 asked for. The 0.15 s since the hover ended is enough for the face to return
    // to 1.
    harness.advanceSeconds(0.15);
    EXPECT_FLOAT_EQ(faceScale(), 1.0f);
    EXPECT_GT(button->scale(), 1.05f) << "the pulse goes on";
    harness.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(button->scale(), 1.0f);
    EXPECT_EQ(pixelAt(harness, {375, 667}), plain);
}

TEST_F(ButtonTest, TheTitleStaysAboveTheHoverLightWhicheverCameFirst) {
    // Black shows the order plainly: light drawn over the title would raise it above 0.
    addSolidFrame("title_black.png", 40, 40, 0x000000FF);
    for (const bool titleFirst : {true, false}) {
        SCOPED_TRACE(titleFirst ? "title, then hover" : "hover, then title");
        auto* titled = ImageButton::create("btn_normal.png");
        titled->setPosition(375, 300);
        scene->addChild(titled);
        if (titleFirst) titled->setTitleNode(Sprite::create("title_black.png"));
        titled->setHovered(true);
        if (!titleFirst) titled->setTitleNode(Sprite::create("title_black.png"));
        harness.advanceSeconds(0.2);
        EXPECT_EQ(pixelAt(harness, {375, 300}), Color4(0, 0, 0, 255));
        // The next round puts its button at the same point, so this one must be gone first.
        titled->removeFromParent();
    }
}

TEST_F(ButtonTest, AButtonLeavingTheStageComesBackUnlit) {
    // Holds the button while it has no parent, so that the same object can be added back.
    Retained<ImageButton> kept = button;
    button->setHovered(true);
    harness.advanceSeconds(0.2);
    button->removeFromParent(false);
    harness.advanceFrames(1);
    scene->addChild(button);
    harness.advanceFrames(1);
    EXPECT_FALSE(button->isHovered());
    // Only single frames have passed, not the 0.2 s given to a hover elsewhere, so the level must
    // be reset rather than left to fade.
    EXPECT_FLOAT_EQ(button->hoverLevel(), 0.0f);
    EXPECT_FLOAT_EQ(faceScale(), 1.0f);
}

// --- text menus ---------------------------------------------------------------------------------

TEST_F(WidgetTest, MenuItemsClickAtTheirPositionsAndFollowTextChanges) {
    listenBeneath();
    std::vector<std::string> heard;
    // The text is read at click time, so the same handler reports the new word after setText.
    auto* del = TextMenuItem::create("キャンセル", kFont, 40, [&](Node* s) {
        heard.push_back(static_cast<TextMenuItem*>(s)->text());
    });
    auto* hint = TextMenuItem::create("ヒント", kFont, 40, [&](Node*) { heard.push_back("hint"); });
    del->setPosition(500, 200);
    hint->setPosition(200, 200);
    auto* menu = TextMenu::create({del, hint});
    scene->addChild(menu);

    // Kept from before the text changes, because the later tap needs the old right edge.
    const float wideWidth = del->contentSize().width;
    EXPECT_GT(wideWidth, 0);
    EXPECT_EQ(del->label()->position(),
              Vec2(del->contentSize().width / 2, del->contentSize().height / 2));
    tap({500, 200});
    tap({200, 200});
    EXPECT_EQ(heard, (std::vector<std::string>{"キャンセル", "hint"}));
    EXPECT_TRUE(beneath.empty()) << "touches on items are swallowed";

    del->setText("削除");
    EXPECT_EQ(del->text(), "削除");
    EXPECT_LT(del->contentSize().width, wideWidth) << "the item's size follows its text";
    // Items are centred on their position. If the widths were 200 and 80, the old edge would be
    // 600, this tap 595 and the new edge 540, so a stale size would still catch it.
    tap({500 + wideWidth / 2 - 5, 200});  // where the old, longer text ended
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(beneath.size(), 2u) << "a touch beside the items passes through the menu";
    tap({500, 200});
    EXPECT_EQ(heard.back(), "削除");

    hint->setEnabled(false);
    tap({200, 200});
    // The three are the two first taps and the renamed item; the disabled one adds nothing.
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(WidgetTest, MenuItemReleasedOffItDoesNothing) {
    int hits = 0;
    auto* item = TextMenuItem::create("ヒント", kFont, 40, [&](Node*) { ++hits; });
    item->setPosition(300, 300);
    scene->addChild(TextMenu::create({item}));
    down({300, 300}, 1);
    EXPECT_TRUE(item->isPressed());
    // The zoom goes on the label inside the item.
    EXPECT_FLOAT_EQ(item->label()->scale(), TextMenuItem::kPressZoom);
    move({300, 600}, 1);
    EXPECT_FALSE(item->isPressed());
    up({300, 600}, 1);
    EXPECT_EQ(hits, 0);
}

}  // namespace
