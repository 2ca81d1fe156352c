// What each accessibility option does to the story: the text size re-wraps the text box (which
// grows to hold the larger lines; the name plate grows too), the veils' text and the backlog, and each stays inside its
// box; reduced motion leaves no touch particle, no button pulse, a steady tap mark and a shorter
// screen change; an option changed over a running story is taken up at once. Pictures of the
// longest demo texts at 150 % go to <build>/access-shots/ for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/stage.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/particle_emitter.h"
#include "engine/widgets/scroll_area.h"
#include "game/gameplay/Layer_Log.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/screens/Layer_Accessibility.h"
#include "game/state/AccessSettings.h"
#include "pause_fixture.h"

namespace story_test {
namespace {

namespace opt = access_options;

// The longest talk text and the longest veil text of the demo pack.
const char* const kLongTalk =
    "なつみのスマホにはロックがかかってる。\n四桁の数字……プロフィールに手がかりがあるかも。";
const char* const kLongVeil = "雨の夜だった。\n旧校舎の時計塔は、十年前から止まったままのはずだった。";
const std::string kShots = std::string(HB_BUILD_DIR) + "/access-shots";

// Maps the node's own rectangle through all its parents, so boxes from different branches of the
// tree can be compared, with scaling included.
engine::Rect worldBox(engine::Node* node) {
    return node->nodeToWorld().boundsOf(node->contentSize());
}

// Allows half a unit of overhang on each side, so rounding in the layout does not fail a box that
// lies on the edge.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.minX() >= outer.minX() - 0.5f && inner.maxX() <= outer.maxX() + 0.5f &&
           inner.minY() >= outer.minY() - 0.5f && inner.maxY() <= outer.maxY() + 0.5f;
}

class AccessOptions : public PauseTest {
  protected:
    // A story on one talk step with `text`, its reveal completed.
    Layer_GamePlay* talk(const std::string& text, const std::string& name = "ゆり") {
        // The second step gives the story somewhere to go after the text under test, so that text
        // is not the script's last step.
        writeScript("3", {{.action = 8, .text = text, .name = name, .image = "bg_classroom_day"},
                          {.action = 8, .text = "次"}});
        Layer_GamePlay* play = startStory("3", 1);
        advance(1.0);
        // The tap is sent only while the text is still being revealed; a short text that has
        // finished by now is left alone.
        if (Utils::getInstance().isRunningActionText()) tapStory();
        advance(0.1);
        return play;
    }
    Layer_GamePlay* veil(const std::string& text, int kind = 7) {
        writeScript("3", {{.action = kind, .text = text}, {.action = 8, .text = "次"}});
        Layer_GamePlay* play = startStory("3", 1);
        advance(1.0);
        if (Utils::getInstance().isRunningActionText()) tapStory();
        advance(0.1);
        return play;
    }
    // Relies on the label being the first child of the scrolled content. The cast is unchecked, so
    // a change to that child order breaks every test that reads the talk text.
    static engine::Label* talkLabel(Layer_GamePlay* play) {
        return static_cast<engine::Label*>(play->textScrollView->content()->children().at(0));
    }
    // Gives null when no veil is up or the tagged node has another type, so a test that may meet
    // that case asserts on it first.
    static Layer_Mask* veilOf(Layer_GamePlay* play) {
        return dynamic_cast<Layer_Mask*>(play->findChild(Layer_GamePlay::kTagMask));
    }
    void shoot(const std::string& name) {
        std::filesystem::create_directories(kShots);
        // A failed assertion leaves this helper but not the calling test, which carries on with
        // its remaining checks.
        ASSERT_TRUE(harness().screenshot(kShots + "/" + name + ".png"));
    }
    // The text box holds its text whole: the text in the view (nothing to scroll), the view in
    // the box, the name plate and the menu buttons above the view and inside the box.
    static void expectTalkInsideItsBox(Layer_GamePlay* play) {
        // All boxes are compared in world space, where y grows upwards: a button above the text
        // has a lower edge at or over the view's upper edge.
        const engine::Rect box = worldBox(play->findChild(Layer_GamePlay::kTagTextBox));
        const engine::Rect view = worldBox(play->textScrollView);
        EXPECT_TRUE(inside(view, box));
        EXPECT_EQ(play->textScrollView->maxScrollOffset(), 0);
        EXPECT_LE(talkLabel(play)->contentSize().height, view.size.height);
        // The cast gives the list one element type, as the name label is a Label pointer and the
        // two lookups return Node pointers.
        for (engine::Node* n : {static_cast<engine::Node*>(play->nameLabel),
                                play->findChild(Layer_GamePlay::kTagPauseButton),
                                play->findChild(Layer_GamePlay::kTagLogButton)}) {
            const engine::Rect r = worldBox(n);
            EXPECT_TRUE(inside(r, box)) << n->describe();
            EXPECT_GE(r.minY(), view.maxY()) << n->describe();
        }
    }
};

TEST_F(AccessOptions, TheTalkTextReWrapsLargerAndTheBoxGrowsToHoldIt) {
    struct Case {
        int percent;
        int lines;
    };
    float lastBoxHeight = 0;
    // The sizes must run upwards, because each box is compared with the one before it. From 125 to
    // 150 % the line count stays at 4, yet the box must still grow for the taller lines.
    for (const Case c : {Case{100, 3}, Case{125, 4}, Case{150, 4}}) {
        SCOPED_TRACE(c.percent);
        opt::setTextSizePercent(c.percent);
        Layer_GamePlay* play = talk(kLongTalk);
        engine::Label* text = talkLabel(play);
        EXPECT_FLOAT_EQ(text->fontSize(), Layer_GamePlay::kTalkFontSize * c.percent / 100);
        EXPECT_EQ(text->lineCount(), c.lines);
        // The plate's base size is 30, so the three cases expect 30, 37.5 and 45.
        EXPECT_FLOAT_EQ(play->nameLabel->fontSize(), 30.0f * c.percent / 100);
        expectTalkInsideItsBox(play);
        const float boxHeight = worldBox(play->findChild(Layer_GamePlay::kTagTextBox)).size.height;
        EXPECT_GT(boxHeight, lastBoxHeight);
        lastBoxHeight = boxHeight;
        // The dictionary button stands above the box's top edge.
        EXPECT_GT(worldBox(play->dictionaryButton).minY(),
                  worldBox(play->findChild(Layer_GamePlay::kTagTextBox)).maxY());
        if (c.percent == 150) shoot("talk_longest_150");
        // The story is taken down before the next size, so the following lookup cannot meet nodes
        // of the old one.
        play->removeFromParent();
        advance(0.1);
    }
}

TEST_F(AccessOptions, ALongSpeakersNameStaysClearOfThePauseButton) {
    opt::setTextSizePercent(150);
    Layer_GamePlay* play = talk("おかえり。", "ヒカルの母");
    const float nameRight = worldBox(play->nameLabel).maxX();
    EXPECT_LE(nameRight, worldBox(play->findChild(Layer_GamePlay::kTagPauseButton)).minX());
    // At 150 % the plate would be 45. This name is too wide for that, so it must have been shrunk,
    // though not below the 30 it has at 100 %.
    EXPECT_LT(play->nameLabel->fontSize(), 45);
    EXPECT_GE(play->nameLabel->fontSize(), 30);
}

// Names the name field accepts (up to 50 letters), from short to the longest.
std::string repeated(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

TEST_F(AccessOptions, AnyAcceptedNameFitsBesideThePauseButtonAtEveryTextSize) {
    // 16 times three letters plus two makes 50, the longest name the field accepts.
    const std::string longest = repeated("さくら", 16) + "さく";
    const std::string names[] = {"ミナ", "Alexander", repeated("さくら", 4), longest,
                                 repeated("W", 50)};
    for (const int percent : {100, 125, 150}) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::to_string(percent) + "% " + name);
            opt::setTextSizePercent(percent);
            // The script's speaker is replaced on the plate by the player's name, as the check on
            // the short name shows, so the name has to be stored before the story starts.
            game().setUserName(name);
            Layer_GamePlay* play = talk("おかえり。", "ヒカル");
            engine::Label* plate = play->nameLabel;
            const engine::Rect box = worldBox(plate);
            EXPECT_LE(box.maxX(), worldBox(play->findChild(Layer_GamePlay::kTagPauseButton)).minX());
            EXPECT_LE(box.maxX(), worldBox(play->findChild(Layer_GamePlay::kTagLogButton)).minX());
            // Shrinking stops at 60 % of the chosen size, 18 at 100 % and 27 at 150 %; past that
            // the name is cut instead. The 0.01 absorbs float rounding.
            EXPECT_GE(plate->fontSize(), 30.0f * percent / 100 * 0.6f - 0.01f);
            // A short name keeps the plate's size; the longest ones are cut with an ellipsis.
            if (name == "ミナ") {
                EXPECT_FLOAT_EQ(plate->fontSize(), 30.0f * percent / 100);
                EXPECT_EQ(plate->text(), name);
            }
            // size() counts bytes, not letters. The twelve-letter kana name has 36 and stays out,
            // while the two fifty-letter names have 150 and 50 and are expected to be cut.
            if (name.size() >= 50) {
                // The ellipsis takes three bytes in UTF-8, hence the last three bytes of the text.
                EXPECT_EQ(plate->text().substr(plate->text().size() - 3), "…") << plate->text();
            }
        }
    }
}

// At the default text size the box must be the plain picture, unstretched; the layout that grows
// is for larger text.
TEST_F(AccessOptions, AtTheSizeDrawnTheTextBoxIsTheStoryPicture) {
    Layer_GamePlay* play = talk("ねえ。");
    engine::Node* box = play->findChild(Layer_GamePlay::kTagTextBox);
    EXPECT_EQ(box->typeName(), "Sprite");
    EXPECT_EQ(box->scaleY(), 1);
}

TEST_F(AccessOptions, VeilTextReWrapsLargerAndStaysBetweenTheButtonsAndTheTop) {
    struct Case {
        const char* name;
        std::string text;
        int percent;
        float fontSize;  // 0: smaller than 150 % but at least 100 %
    };
    std::string longest;
    // Fourteen copies of a sixteen-letter sentence, 224 letters with no line break, so it is the
    // wrapping alone that has to fit them.
    for (int i = 0; i < 14; ++i) longest += "時計塔の鐘が、十年ぶりに鳴った。";
    const Case cases[] = {
        {"longest_100", kLongVeil, 100, 30},
        {"longest_150", kLongVeil, 150, 45},
        {"far_too_long_150", longest, 150, 0},
        {"far_too_long_100", longest, 100, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opt::setTextSizePercent(c.percent);
        Layer_GamePlay* play = veil(c.text);
        Layer_Mask* mask = veilOf(play);
        ASSERT_NE(mask, nullptr);
        engine::Label* text = mask->textLabel();
        // A size of 0 marks the case where the exact result is left open: the text is shrunk from
        // 45 until it fits, but 30 is the floor.
        if (c.fontSize > 0) {
            EXPECT_FLOAT_EQ(text->fontSize(), c.fontSize);
        } else {
            EXPECT_LT(text->fontSize(), 45);
            EXPECT_GE(text->fontSize(), 30);
        }
        const engine::Rect r = worldBox(text);
        const float screenTop = mask->screenOrigin.y + mask->screenSize.height;
        EXPECT_LE(r.maxX(), mask->screenOrigin.x + mask->screenSize.width);
        EXPECT_GE(r.minX(), mask->screenOrigin.x);
        // At 100 % the text keeps its size of 30 however long it is, so the limits at the top and
        // at the buttons are checked just for enlarged text.
        if (c.percent > 100) {
            EXPECT_LE(r.maxY(), screenTop);
            EXPECT_GE(r.minY(), worldBox(mask->findChild(Layer_Mask::kTagPauseButton)).maxY());
        }
        if (std::string(c.name) == "longest_150") shoot("veil_longest_150");
        if (std::string(c.name) == "far_too_long_150") shoot("veil_far_too_long_150");
        play->removeFromParent();
        advance(0.1);
    }
    // A line that fits the width at 100 % takes two at 150 %.
    const char* const line = "次号の見出しは、まだ決まっていない。";
    opt::setTextSizePercent(100);
    EXPECT_EQ(veilOf(veil(line))->textLabel()->lineCount(), 1);
    // The first story is removed so that the second veil is built from scratch at the new size.
    root()->removeAllChildren();
    opt::setTextSizePercent(150);
    EXPECT_EQ(veilOf(veil(line))->textLabel()->lineCount(), 2);
}

TEST_F(AccessOptions, HighContrastGivesTheVeilTextASolidBlackHalo) {
    // Held as a copy, because the label it comes from goes away with the tree on the next line.
    const engine::Color4 plain = veilOf(veil("時計塔", 21))->textLabel()->shadowColor();
    root()->removeAllChildren();
    opt::setHighContrast(true);
    engine::Label* text = veilOf(veil("時計塔", 21))->textLabel();
    EXPECT_NE(text->shadowColor(), plain);
    EXPECT_EQ(text->shadowColor(), (engine::Color4{0, 0, 0, 255}));
    EXPECT_GT(text->shadowRadius(), 3);
    EXPECT_EQ(text->textColor(), (engine::Color4{255, 255, 255, 255}));
}

TEST_F(AccessOptions, BacklogEntriesReWrapLargerInsideTheirRows) {
    writeScript("3", {{.action = 8, .text = kLongTalk, .name = "ヒカル"},
                      {.action = 8, .text = "次"}});
    float heightAt100 = 0;
    // 100 has to come first: its row height is what the 150 % row is measured against, and before
    // that the stored height is 0, which any row would beat.
    for (int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        opt::setTextSizePercent(percent);
        Layer_GamePlay* play = startStory("3", 2);
        advance(1.0);
        tapNode(play->findChild(Layer_GamePlay::kTagLogButton));
        advance(0.2);
        auto* log = childOfType<Layer_Log>(play);
        ASSERT_NE(log, nullptr);
        engine::Node* entry = log->list()->item(0);
        // The entry's first child is taken to be its label, without a check.
        auto* label = static_cast<engine::Label*>(entry->children().at(0));
        EXPECT_FLOAT_EQ(label->fontSize(), Layer_Log::kFontSize * percent / 100);
        EXPECT_TRUE(inside(worldBox(label), worldBox(entry)));
        if (percent == 100) heightAt100 = entry->contentSize().height;
        else EXPECT_GT(entry->contentSize().height, heightAt100);
        if (percent == 150) shoot("backlog_150");
        play->removeFromParent();
        advance(0.1);
    }
}

TEST_F(AccessOptions, ReducedMotionLeavesNoParticleNoPulseASteadyMarkAndAShortChange) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        // Set before the story is built, so that the buttons, the tap mark and the particles are
        // all created under the option.
        opt::setReducedMotion(reduced);
        writeScript("3", {{.action = 8, .text = "一つ目"}, {.action = 8, .text = "二つ目"}});
        Layer_GamePlay* play = startStory("3", 1);
        engine::Node* pause = play->findChild(Layer_GamePlay::kTagPauseButton);
        // The pulse is an action running on the button, so motion is judged by whether the node
        // has actions: some when motion is allowed, none when reduced.
        EXPECT_EQ(pause->actionCount() > 0, !reduced) << "the pause button's pulse";
        advance(1.0);
        if (Utils::getInstance().isRunningActionText()) tapStory();
        advance(0.1);
        EXPECT_EQ(play->textBoxIcon->actionCount() > 0, !reduced) << "the tap mark's blink";

        tapStory();
        EXPECT_EQ(countOfType<engine::ParticleEmitter>(play) > 0, !reduced) << "the particle";

        // The screen change: the midpoint comes at 0.5 s, or at 0.15 s.
        bool atBlack = false;
        // The callback writes to a local variable by reference, so the change has to finish or be
        // removed before this pass of the loop ends; the last advance and the clearing of the root
        // see to that.
        play->animateChangeLayer([&] { atBlack = true; }, nullptr);
        advance(0.2);
        // At 0.2 s the short change is past its midpoint of 0.15 s and the normal one is not. At
        // 0.6 s, after the next advance, both are.
        EXPECT_EQ(atBlack, reduced);
        advance(0.4);
        EXPECT_TRUE(atBlack);
        advance(1.0);
        root()->removeAllChildren();
        advance(0.1);
    }
}

TEST_F(AccessOptions, AChangeOverARunningStoryIsTakenUpAtOnce) {
    Layer_GamePlay* play = talk(kLongTalk);
    ASSERT_EQ(talkLabel(play)->lineCount(), 3);
    opt::setTextSizePercent(150);
    opt::setHighContrast(true);
    // The setters store the options, and this event is what tells a running story to read them
    // again, so it is posted after both have been set.
    engine::Stage::instance().events().post(Layer_Accessibility::kEventChangeOptions);
    advance(0.1);
    EXPECT_EQ(talkLabel(play)->lineCount(), 4);
    // The text must be laid out anew with nothing lost, not merely scaled.
    EXPECT_EQ(talkLabel(play)->text(), kLongTalk);
    expectTalkInsideItsBox(play);

    // A veil whose text is still appearing: shown whole, at the new size.
    opt::setTextSizePercent(100);
    writeScript("4", {{.action = 7, .text = kLongVeil}, {.action = 8, .text = "次"}});
    root()->removeAllChildren();
    play = startStory("4", 1);
    // Short enough that the veil's text is still being revealed; the assertion below stops the
    // test if that is no longer so, since the rest would prove nothing.
    advance(0.3);
    Layer_Mask* mask = veilOf(play);
    ASSERT_NE(mask, nullptr);
    ASSERT_TRUE(Utils::getInstance().isRunningActionText());
    opt::setTextSizePercent(125);
    engine::Stage::instance().events().post(Layer_Accessibility::kEventChangeOptions);
    advance(0.1);
    EXPECT_FALSE(Utils::getInstance().isRunningActionText());
    // 30 * 1.25 = 37.5. The black halo below is expected because high contrast is still on from
    // the first half of the test.
    EXPECT_FLOAT_EQ(mask->textLabel()->fontSize(), 37.5f);
    EXPECT_EQ(mask->textLabel()->shadowColor(), (engine::Color4{0, 0, 0, 255}));
    engine::Label* text = mask->textLabel();
    // A reveal cut off halfway could leave letters partly transparent, so each letter that exists
    // is checked; positions without a letter node are skipped.
    for (int i = 0; i < text->letterCount(); ++i) {
        if (engine::Node* letter = text->letter(i)) {
            EXPECT_EQ(letter->opacity(), 255) << i;
        }
    }
}

// The text box is drawn at the chosen share of its picture's opacity, taken up at once and kept
// when the box grows for a larger text; a stored value that is not offered reads as 100 %.
TEST_F(AccessOptions, TheTextBoxTakesTheChosenOpacity) {
    Layer_GamePlay* play = talk("台詞");
    // Looked up anew on each call, because the box may be a different node after the text size has
    // changed.
    const auto box = [play] { return play->findChild(Layer_GamePlay::kTagTextBox); };
    EXPECT_EQ(box()->opacity(), 255);
    // Opacity is the share of 255 rounded down: 50 % of 255 is 127.5 and gives 127, 75 % is 191.25
    // and gives 191. The text size changes along with it, so each row also tests a box of another
    // height.
    struct Case {
        int percent;
        int size;
        int opacity;
    } cases[] = {{50, 100, 127}, {0, 150, 0}, {75, 125, 191}, {100, 100, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        opt::setTextWindowOpacityPercent(c.percent);
        opt::setTextSizePercent(c.size);
        engine::Stage::instance().events().post(Layer_Accessibility::kEventChangeOptions);
        advance(0.1);
        EXPECT_EQ(box()->opacity(), c.opacity);
        // Even at 0 % the box stays a visible node with zero opacity; it is not hidden.
        EXPECT_TRUE(box()->isVisible());
    }
    // Written straight to the store, past the setter, to put a value there that is not among the
    // offered ones.
    engine::PersistentStore::instance().setInt(opt::kTextWindowOpacityKey, 33);
    EXPECT_EQ(opt::textWindowOpacityPercent(), 100);
}

TEST_F(AccessOptions, AChoicesQuestionTakesAChangeAndStaysAboveTheButtons) {
    writeScript("2", {{.action = 9,
                       .text = "扉の向こうで鐘が鳴った。\n行くか、戻るか。\nヒカルは決めた。",
                       .choiceOne = "行く",
                       .choiceTwo = "帰る",
                       .fileOne = "2A",
                       .fileTwo = "2B"}});
    Layer_GamePlay* play = startStory("2", 1);
    tapThroughText();
    advance(3.5);
    engine::Node* overlay = play->findChild(Layer_GamePlay::kTagChoice);
    ASSERT_NE(overlay, nullptr);
    engine::Label* question = nullptr;
    engine::Node* firstButton = nullptr;
    // Picks the question by its type and takes the first child that is not a label as the upper
    // button, so it depends on the order in which the overlay adds its children.
    for (engine::Node* child : overlay->children()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) question = label;
        else if (firstButton == nullptr) firstButton = child;
    }
    ASSERT_NE(question, nullptr);
    // The question and button pointers are used again after the event, so the change has to
    // restyle the existing nodes in place; rebuilding the overlay would leave them dangling.
    opt::setTextSizePercent(150);
    opt::setHighContrast(true);
    engine::Stage::instance().events().post(Layer_Accessibility::kEventChangeOptions);
    advance(0.1);
    EXPECT_FLOAT_EQ(question->fontSize(), 45);
    EXPECT_EQ(question->shadowColor(), (engine::Color4{0, 0, 0, 255}));
    const engine::Rect box = worldBox(question);
    // A larger question has to grow upwards, staying clear of the first button and still ending
    // below the top of the screen.
    EXPECT_GT(box.minY(), worldBox(firstButton).maxY());
    EXPECT_LE(box.maxY(), play->screenOrigin.y + play->screenSize.height);
}

}  // namespace
}  // namespace story_test
