// The web search page: where its parts stand, the query with the player's name, the timings of
// the button flash and the result's slide, the touches it swallows until its sequence ends (also
// without a result picture), and the page opened by a story step.
#include <gtest/gtest.h>

#include "game/phone/Layer_GoogleSearch.h"
#include "game/screens/Layer_ChangeName.h"
#include "game/state/AccessSettings.h"
#include "timeline_fixture.h"

namespace story_test {
namespace {

// The name carries no extension; the page appends ".png", as the sprite's description shows below.
constexpr const char* kResult = "img_search_result_tower";

class WebSearch : public PhoneAppTest {
  protected:
    Layer_GoogleSearch* open(const std::string& query, const std::string& result) {
        Layer_GoogleSearch* page = Layer_GoogleSearch::create(query, result);
        EXPECT_NE(page, nullptr);
        root()->addChild(page, 6);
        return page;
    }
    // Seconds since the page was made, to the frame.
    void advanceTo(double seconds) {
        // Times count from start_, not from the previous call, so rounding never adds up. At 60
        // frames a second 2.95 s is frame 177 and 3.05 s is frame 183; the added 0.5 rounds to the
        // nearest frame, because a product a hair below a whole number would otherwise lose one.
        // Successive calls must go forward in time.
        const int64_t target = start_ + static_cast<int64_t>(seconds * 60 + 0.5);
        harness().advanceFrames(target - harness().frame());
    }
    // Call it before the page or story is made, so that second 0 is the frame of its creation.
    void markStart() { start_ = harness().frame(); }

    int64_t start_ = 0;
};

TEST_F(WebSearch, ThePageStandsInThePhonesScreen) {
    Layer_GoogleSearch* page = open("ヒカル 時計塔の鐘", kResult);
    harness().advanceFrames(1);
    const engine::Vec2 o = page->screenOrigin;
    const engine::Size s = page->screenSize;
    const float cx = o.x + s.width / 2;
    EXPECT_TRUE(page->screenCover->isVisible());
    EXPECT_EQ(page->screenCover->color(), (engine::Color3{255, 255, 255}));

    engine::Sprite* header = spriteIn(page, "img_webheader.png");
    engine::Sprite* logo = spriteIn(page, "img_weblogo.png");
    engine::Sprite* form = page->form();
    ASSERT_TRUE(header && logo && form);
    EXPECT_EQ(form->describe(), "bg_webform.png");
    for (engine::Node* n : {static_cast<engine::Node*>(header), static_cast<engine::Node*>(logo),
                            static_cast<engine::Node*>(form)}) {
        EXPECT_FLOAT_EQ(n->position().x, cx);
        EXPECT_EQ(n->zOrder(), 3);
    }
    EXPECT_FLOAT_EQ(top(header), o.y + s.height);
    // The form's centre lies one form height above the middle of the screen.
    EXPECT_FLOAT_EQ(form->position().y, o.y + s.height / 2 + form->contentSize().height);
    EXPECT_FLOAT_EQ(bottom(logo), top(form) + 50);

    engine::Sprite* highlight = page->highlight();
    EXPECT_EQ(highlight->parent(), form);
    EXPECT_EQ(highlight->describe(), "btn_google_search_pressed.png");
    // The highlight is a child of the form, so its place is measured from the form's own corner
    // and not from the screen's origin.
    EXPECT_FLOAT_EQ(right(highlight), form->contentSize().width);
    EXPECT_FLOAT_EQ(highlight->position().y, form->contentSize().height / 2);
    EXPECT_EQ(highlight->opacity(), 0);

    engine::Label* query = page->queryLabel();
    // The script's ヒカル stands for the player: the page puts the player's name アオイ in its place and
    // leaves the other words alone.
    EXPECT_EQ(query->text(), "アオイ 時計塔の鐘");
    EXPECT_EQ(query->fontFile(), "fonts/NotoSerifJP-Light.otf");
    EXPECT_EQ(query->fontSize(), 30);
    EXPECT_EQ(query->textColor(), (engine::Color4{0, 0, 0, 255}));
    // The query is the form's sibling, not its child. It shares the form's position and is seen
    // only because its z order 4 lies above the form's 3.
    EXPECT_EQ(query->position(), form->position());
    EXPECT_EQ(query->zOrder(), 4);

    engine::Sprite* result = page->result();
    EXPECT_EQ(result->describe(), std::string(kResult) + ".png");
    EXPECT_FLOAT_EQ(left(result), o.x + s.width) << "just outside the right edge";
    EXPECT_FLOAT_EQ(result->position().y, o.y + s.height / 2);
    EXPECT_EQ(result->zOrder(), 6);
    EXPECT_EQ(result->opacity(), 0);
}

// The query with the longest name the name field accepts (wide letters or kana) stays inside the
// form, clear of its search button and as far from the other end, at every text size: cut with
// an ellipsis, never below six tenths of its size; a short name keeps the size.
TEST_F(WebSearch, AnyAcceptedNameFitsTheFormAtEveryTextSize) {
    std::string kana, wide;
    while (kana.size() < 3 * Layer_ChangeName::kMaxNameLength) kana += "さ";
    while (wide.size() < Layer_ChangeName::kMaxNameLength) wide += "W";
    for (const int percent : {100, 125, 150}) {
        for (const std::string& name : {std::string("ミナ"), kana, wide}) {
            SCOPED_TRACE(std::to_string(percent) + "% " + name);
            access_options::setTextSizePercent(percent);
            game().setUserName(name);
            Layer_GoogleSearch* page = open("ヒカル 時計塔 鐘 消えた生徒", kResult);
            harness().advanceFrames(1);
            const engine::Label* query = page->queryLabel();
            const engine::Sprite* form = page->form();
            const float button = page->highlight()->contentSize().width;
            EXPECT_GE(left(query), left(form) + button);
            EXPECT_LE(right(query), left(form) + left(page->highlight())) << "clear of the button";
            EXPECT_GE(bottom(query), bottom(form));
            EXPECT_LE(top(query), top(form));
            EXPECT_GE(query->fontSize(), 30 * 0.6f - 0.01f);
            if (name == "ミナ") {
                EXPECT_EQ(query->text(), "ミナ 時計塔 鐘 消えた生徒");
                EXPECT_EQ(query->fontSize(), 30);
            } else {
                EXPECT_EQ(query->text().substr(query->text().size() - 3), "…") << query->text();
            }
            page->removeFromParent();
        }
    }
}

TEST_F(WebSearch, TheQueryFadesInTheButtonFlashesAndTheResultSlidesIn) {
    markStart();
    Layer_GoogleSearch* page = open("時計塔", kResult);
    const engine::Vec2 centre{page->screenOrigin.x + page->screenSize.width / 2,
                              page->screenOrigin.y + page->screenSize.height / 2};
    const float startX = page->result()->position().x;

    advanceTo(0.5);
    // Strict bounds on both sides prove a gradual fade without tying the test to one exact
    // opacity.
    EXPECT_GT(page->queryLabel()->opacity(), 0);
    EXPECT_LT(page->queryLabel()->opacity(), 255);
    advanceTo(1.0);
    EXPECT_EQ(page->queryLabel()->opacity(), 255);

    advanceTo(2.95);
    EXPECT_EQ(page->highlight()->opacity(), 0);
    EXPECT_TRUE(page->isSwallowingTouches());
    advanceTo(3.2);
    // The result turns opaque between 3.2 and 3.3 s while still outside the right edge, so what
    // the player sees is a slide and not a fade.
    EXPECT_EQ(page->result()->opacity(), 0);
    EXPECT_FLOAT_EQ(page->result()->position().x, startX);
    advanceTo(3.3);
    EXPECT_EQ(page->result()->opacity(), 255);
    EXPECT_FLOAT_EQ(page->result()->position().x, startX) << "the slide starts at 3.3 s";
    advanceTo(3.55);
    EXPECT_LT(page->result()->position().x, startX);
    // 3.55 s is half way through the slide from 3.3 to 3.8 s, so the picture must be strictly
    // between its start and the centre.
    EXPECT_GT(page->result()->position().x, centre.x);
    EXPECT_TRUE(page->isSwallowingTouches());
    advanceTo(3.8);
    EXPECT_EQ(page->result()->position(), centre);
    EXPECT_FALSE(page->isSwallowingTouches());
}

TEST_F(WebSearch, TheButtonFlashLastsATenthOfASecond) {
    markStart();
    Layer_GoogleSearch* page = open("時計塔", kResult);
    // Frame 183 is the middle of the flash, which starts at 3.0 s (frame 180) and is gone at frame
    // 186.
    advanceTo(3.05);
    EXPECT_GT(page->highlight()->opacity(), 0);
    EXPECT_LT(page->highlight()->opacity(), 255);
    advanceTo(3.1);
    EXPECT_EQ(page->highlight()->opacity(), 0);
}

// A story step opens the page at the black midpoint of its screen change. Until the page's
// sequence ends taps are swallowed; afterwards they move the story on.
// Without its result picture the page still lets go at the end of its own sequence.
TEST_F(WebSearch, TheStoryWaitsForTheSearchAndGoesOnAfterIt) {
    // The second name has no picture. If the page waited for the picture's slide to let go of
    // touches, that round would hang on step 1.
    for (const std::string& result : {std::string(kResult), std::string("no_such_result")}) {
        SCOPED_TRACE(result);
        writeScript("W", {{.action = 25, .condition = 1, .text = "ヒカル 鐘", .image = result},
                          {.action = 8, .condition = 1, .text = "次"}});
        Layer_GamePlay* play = startStory("W", 1);
        markStart();
        // 0.45 s and 0.55 s are frames 27 and 33, three on either side of the midpoint at 0.5 s.
        advanceTo(0.45);
        EXPECT_EQ(play->findChild(Layer_GamePlay::kTagAppLayer), nullptr);
        advanceTo(0.55);
        auto* page = dynamic_cast<Layer_GoogleSearch*>(play->findChild(Layer_GamePlay::kTagAppLayer));
        ASSERT_NE(page, nullptr) << "the page comes at full black";
        EXPECT_EQ(page->zOrder(), Layer_GamePlay::kZAppLayer);
        EXPECT_EQ(page->queryLabel()->text(), "アオイ 鐘");

        // The page's own clock starts about 0.5 s after the step does. Its second 2 is therefore
        // the story's 2.5, well inside the sequence of 3.8 s, and its second 4 lies just past the
        // end.
        advanceTo(0.5 + 2.0);
        tapStory();
        EXPECT_EQ(storedStep(), 1) << "a tap at 2 s is swallowed";
        advanceTo(0.5 + 4.0);
        EXPECT_FALSE(page->isSwallowingTouches());
        tapStory();
        EXPECT_EQ(storedStep(), 2) << "a tap at 4 s reaches the story";
        play->removeFromParent();
        harness().advanceFrames(1);
    }
}

}  // namespace
}  // namespace story_test
