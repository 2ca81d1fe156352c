// The veil layer's look: the veil's colour and opacity and how the text comes for every kind of
// step, the player's name in the text, the picture kind with a present, a missing and no picture,
// the layout of the text and of the two menu buttons, and the buttons' taps while their menus do
// not exist.
#include <gtest/gtest.h>

#include "engine/core/action.h"
#include "engine/widgets/image_button.h"
#include "veil_fixture.h"

namespace veil_test {
namespace {

using screens_test::frameSize;

TEST_F(VeilTest, EveryKindVeilsInItsColourAndShowsItsTextAtOnceOrLetterByLetter) {
    struct Case {
        ActionId kind;
        engine::Color3 color;
        int opacity;
        // Decides two expectations below: whether a text is running after creation, and whether
        // the first letter starts at opacity 0 or 255.
        bool letterByLetter;
    };
    const engine::Color3 black{0, 0, 0}, pink{227, 114, 166}, orange{217, 130, 54},
        blue{65, 143, 172}, green{76, 134, 98}, purple{89, 60, 105};
    // Opacity and text go together in these rows: 205 comes with text shown at once, 255 with
    // letter by letter.
    const Case cases[] = {
        {ActionId::MaskText, black, 205, false},
        {ActionId::MaskNarration, black, 255, true},
        {ActionId::MaskNarrationPink, pink, 255, true},
        {ActionId::MaskNarrationOrange, orange, 255, true},
        {ActionId::MaskNarrationBlue, blue, 255, true},
        {ActionId::MaskNarrationGreen, green, 255, true},
        {ActionId::MaskNarrationPurple, purple, 255, true},
        {ActionId::MaskTextPink, pink, 205, false},
        {ActionId::MaskTextOrange, orange, 205, false},
        {ActionId::MaskTextBlue, blue, 205, false},
        {ActionId::MaskTextGreen, green, 205, false},
        {ActionId::MaskTextPurple, purple, 205, false},
        // Kinds without a veil of their own: black, opaque, letter by letter.
        {ActionId::Talk, black, 255, true},
        {ActionId::NoAction, black, 255, true},
    };
    for (const Case& c : cases) {
        // The rows share the same assertion lines, so a failure needs the kind's number to tell
        // which row it came from.
        SCOPED_TRACE(static_cast<int>(c.kind));
        Layer_Mask* veil = addVeil("夜が明ける", c.kind);
        ASSERT_NE(veil, nullptr);
        EXPECT_EQ(veil->maskKind, c.kind);
        EXPECT_TRUE(veil->screenCover->isVisible());
        EXPECT_EQ(veil->screenCover->color(), c.color);
        EXPECT_EQ(veil->screenCover->opacity(), c.opacity);
        EXPECT_EQ(veil->screenCover->contentSize(), veil->screenSize);
        EXPECT_EQ(veil->screenCover->position(), veil->screenOrigin);
        EXPECT_FALSE(veil->phoneScreenSprite->isVisible());

        engine::Label* text = veil->textLabel();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isVisible());
        // The label holds the whole text from the start for both ways of showing it; a reveal
        // changes only the opacity of the letters.
        EXPECT_EQ(text->text(), "夜が明ける");
        // The flag is global to Utils, so an earlier row's text still running would make a row
        // with text shown at once fail here.
        EXPECT_EQ(Utils::getInstance().isRunningActionText(), c.letterByLetter);
        const int firstLetter = c.letterByLetter ? 0 : 255;
        EXPECT_EQ(letterOpacities(*text).front(), firstLetter);
        for (int tag : {Layer_Mask::kTagPauseButton, Layer_Mask::kTagLogButton}) {
            ASSERT_NE(veil->findChild(tag), nullptr);
            EXPECT_TRUE(veil->findChild(tag)->isVisible());
        }
        // Ends the reveal while its label still exists, so that the next row starts with no text
        // running.
        Utils::getInstance().stopActionText();
        story()->removeAllChildren();
    }
}

// The text holds the placeholder twice, so replacing only the first one would give "アキラ、ヒカルはどこ?"
// and fail. One kind shows its text at once and the other letter by letter, which covers both ways
// to the label.
TEST_F(VeilTest, TheTextShowsThePlayersNameForEveryPlaceholder) {
    GameController::getInstance().setUserName("アキラ");
    for (ActionId kind : {ActionId::MaskText, ActionId::MaskNarrationGreen}) {
        Layer_Mask* veil = addVeil("ヒカル、ヒカルはどこ?", kind);
        EXPECT_EQ(veil->textLabel()->text(), "アキラ、アキラはどこ?");
        EXPECT_EQ(veil->maskText, "ヒカル、ヒカルはどこ?");  // the step's text stays as it was
    }
}

TEST_F(VeilTest, ThePictureKindShowsThePictureOrSaysItIsMissingAndHasNoButtons) {
    struct Case {
        const char* what;
        std::string picture;
        bool veil;           // the black veil stays
        bool picture_shown;  // the phone screen shows the picture
        const char* text;    // the words on screen, null for none
    };
    // Giving a name is enough to hide the black cover, even if no sheet has the picture; the words
    // then take the picture's place. Only the empty name keeps the cover, and it shows no words.
    const Case cases[] = {
        {"a picture the sheets hold", kPicture, false, true, nullptr},
        {"a picture no sheet holds", "img_pic_not_drawn", false, false, "Show image"},
        {"no picture name: an opaque black veil", "", true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The step's text is passed on purpose: for this kind it must not reach the screen in any
        // row.
        Layer_Mask* veil = addVeil("台詞は出ない", ActionId::ShowPicture, c.picture);
        EXPECT_EQ(veil->pictureName, c.picture);
        EXPECT_EQ(veil->screenCover->isVisible(), c.veil);
        // Holds for the hidden cover too: a picture switches its visibility and leaves its opacity
        // at 255.
        EXPECT_EQ(veil->screenCover->opacity(), 255);
        EXPECT_EQ(veil->phoneScreenSprite->isVisible(), c.picture_shown);
        if (c.picture_shown) {
            ASSERT_NE(veil->phoneScreenSprite->frame(), nullptr);
            // Steps name a picture without its extension, while the frames in the sheets carry
            // ".png".
            EXPECT_EQ(veil->phoneScreenSprite->contentSize(), frameSize(c.picture + ".png"));
            EXPECT_EQ(veil->phoneScreenSprite->position(),
                      (veil->screenOrigin +
                       engine::Vec2{veil->screenSize.width / 2, veil->screenSize.height / 2}));
        }
        EXPECT_EQ(veil->textLabel()->isVisible(), c.text != nullptr);
        if (c.text != nullptr) {
            EXPECT_EQ(veil->textLabel()->text(), c.text);
        }
        // The buttons are still children of the veil here and are only hidden, so looking them up
        // by tag works for this kind too.
        EXPECT_FALSE(veil->findChild(Layer_Mask::kTagPauseButton)->isVisible());
        EXPECT_FALSE(veil->findChild(Layer_Mask::kTagLogButton)->isVisible());
        EXPECT_FALSE(Utils::getInstance().isRunningActionText());
        story()->removeAllChildren();
    }
}

// Expected places are worked out from the veil's own screen rectangle and the frame sizes in the
// sheets, so new artwork moves both sides of a comparison together. The fixed gaps, font sizes and
// tags are written out as numbers.
TEST_F(VeilTest, TextAndButtonsStandWhereTheLayoutPutsThem) {
    Layer_Mask* veil = addVeil("夜が明ける", ActionId::MaskText);
    const engine::Vec2 o = veil->screenOrigin;
    const engine::Size s = veil->screenSize;
    // An empty screen rectangle would make the positions below meaningless, so the test stops
    // here.
    ASSERT_GT(s.width, 0);
    const float banner = Utils::getBannerAdHeight();
    ASSERT_FLOAT_EQ(banner, 100);  // 50 dp at density 2

    engine::Label* text = veil->textLabel();
    EXPECT_EQ(text->zOrder(), Layer_Mask::kZText);
    EXPECT_EQ(text->position(), (engine::Vec2{o.x + s.width / 2, o.y + s.height / 2 + 50}));
    EXPECT_EQ(text->fontFile(), "fonts/NotoSerifJP-Light.otf");
    EXPECT_FLOAT_EQ(text->fontSize(), 30);
    EXPECT_FLOAT_EQ(text->lineHeight(), 64);
    // With the label centred, 40 less than the screen's width leaves 20 free on either side.
    EXPECT_FLOAT_EQ(text->widthLimit(), s.width - 40);
    EXPECT_FLOAT_EQ(text->heightLimit(), 0);

    const engine::Size pauseSize = frameSize("bg_btn_pause.png");
    const engine::Size logSize = frameSize("bg_btn_log.png");
    ASSERT_GT(pauseSize.width, 0);
    struct Button {
        int tag;
        const char* image;
        const char* icon;
        const char* caption;
        engine::Vec2 at;
    };
    const float pauseX = o.x + pauseSize.width;
    // Puts the button's lower edge 10 above the banner: with a banner of 100, that edge is 110
    // above the screen's origin.
    const float pauseY = o.y + banner + pauseSize.height / 2 + 10;
    const Button buttons[] = {
        {108, "bg_btn_pause.png", "icon_sub_stop.png", "一時停止", {pauseX, pauseY}},
        {109,
         "bg_btn_log.png",
         "icon_sub_log.png",
         "ログ",
         {pauseX + pauseSize.width / 2 + logSize.width / 2 + 50, pauseY}},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.caption);
        // The cast gives null both for a missing child and for a node of another type, so the next
        // line catches either.
        auto* button = dynamic_cast<engine::ImageButton*>(veil->findChild(b.tag));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->zOrder(), Layer_Mask::kZButtons);
        EXPECT_EQ(button->normalImage(), b.image);
        EXPECT_EQ(button->position(), b.at);

        engine::Sprite* icon = nullptr;
        engine::Label* caption = nullptr;
        // Icon and caption are told apart by type alone; if there were several of one type, the
        // last would be the one checked.
        for (engine::Node* child : button->children()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) icon = sprite;
            if (auto* label = dynamic_cast<engine::Label*>(child)) caption = label;
        }
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(icon->contentSize(), frameSize(b.icon));
        EXPECT_EQ(icon->position(), (engine::Vec2{10, button->contentSize().height / 2}));
        EXPECT_EQ(caption->text(), b.caption);
        EXPECT_EQ(caption->fontFile(), "fonts/NotoSerifJP-Black.otf");
        EXPECT_FLOAT_EQ(caption->fontSize(), 26);
        // The caption starts 10 after the icon's right edge. An icon 40 wide and a caption 100
        // wide would give 10 + 20 + 50 + 10 = 90 for the caption's centre.
        EXPECT_FLOAT_EQ(caption->position().x,
                        10 + icon->contentSize().width / 2 + caption->contentSize().width / 2 + 10);
        EXPECT_FLOAT_EQ(caption->position().y, icon->position().y);
    }

    // The entrance pulse: still for 0.3 s, 1.1 at 0.8 s, back to 1.0 at 1.0 s.
    engine::Node* pause = veil->findChild(108);
    // The pulse counts from the veil's creation, and the clock has not moved since. An advance
    // added earlier in this test would shift all three readings.
    harness().advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(pause->scale(), 1.0f);
    harness().advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(pause->scale(), 1.1f);
    harness().advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(pause->scale(), 1.0f);
    EXPECT_EQ(veil->findChild(109)->scale(), 1.0f);
}

// The veil's two buttons open their menus in the story player: the backlog only once the scene
// has begun, the pause menu at any step; the veil stays as it was.
TEST_F(VeilTest, TheMenuButtonsOpenTheBacklogOnceTheSceneHasBegunAndThePauseMenu) {
    GameController& game = GameController::getInstance();
    game.setCurrentGameScene("1");
    harness().advanceSeconds(1.0);  // the pulse is over
    // Takes the button's centre in its own coordinates and turns it into a world point, so the tap
    // goes through the normal touch path instead of calling the handler directly.
    auto tap = [this](Layer_Mask* veil, int tag) {
        engine::Node* button = veil->findChild(tag);
        harness().tap(
            button->toWorld({button->contentSize().width / 2, button->contentSize().height / 2}));
    };
    // Step 0 stands for a scene that has not begun, step 4 for one that has.
    for (int step : {0, 4}) {
        SCOPED_TRACE(step);
        game.setCurrentGameStepInScene(step, "1");
        Layer_Mask* veil = addVeil("夜が明ける", ActionId::MaskNarrationBlue);
        // A new veil starts its own pulse, so the wait is repeated for each step.
        harness().advanceSeconds(1.0);
        tap(veil, Layer_Mask::kTagLogButton);
        if (step == 0) {
            EXPECT_EQ(story()->children().size(), 1u) << "no backlog before the scene begins";
            // Tapped on the same veil right after the refused backlog, which also shows that the
            // refusal left nothing in the way of later taps.
            tap(veil, Layer_Mask::kTagPauseButton);
            EXPECT_EQ(story()->children().back()->typeName(), "Layer_PauseGame");
        } else {
            EXPECT_EQ(story()->children().back()->typeName(), "Layer_Log");
            EXPECT_EQ(story()->children().back()->zOrder(), Layer_Mask::kZMenuInParent);
        }
        // Both steps end with the veil and exactly one menu beside it.
        ASSERT_EQ(story()->children().size(), 2u);
        EXPECT_EQ(story()->findChild(104), veil);
        // Called on a veil that is in no story player, the handlers do nothing either.
        Layer_Mask* loose = Layer_Mask::create("", ActionId::MaskText, "", nullptr);
        loose->onClickPauseMenu(nullptr);
        loose->onClickLogMenu(nullptr);
        story()->removeAllChildren();
    }
}

}  // namespace
}  // namespace veil_test
