// What lies over the story and who takes the touch: a choice asked while the chat banner is
// tapped still gets its buttons, the dictionary stays in front of what later steps bring (and
// skipping stops under it), the stage's buttons hidden under a veil or an app let the tap read
// on, and a table of the overlays opened over one another in the orders a player can reach.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/stage.h"
#include "engine/core/stage_overlay.h"
#include "engine/harness/node_query.h"
#include "engine/widgets/image_button.h"
#include "game/gameplay/Layer_Log.h"
#include "game/gameplay/Layer_Mask.h"
#include "game/gameplay/StoryPace.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "game/screens/Layer_Dictionary.h"
#include "game/screens/Layer_PauseGame.h"
#include "tests/game/phone/chat_fixture.h"

namespace story_test {
namespace {

constexpr int kOpenChat = 1, kNotification = 3, kMaskText = 4, kShowPicture = 6,
              kMaskNarration = 7, kTalk = 8, kChoice = 9, kChatList = 13, kWebSearch = 25,
              kTimeline = 26;
constexpr int kTimed = 2, kAtOnce = 3, kPasscode = 6;

// The middle of the phone screen, where a tap lands on whatever covers the story.
constexpr engine::Vec2 kMiddle{375, 667};

class OverlayOrder : public ChatTest {
  protected:
    void SetUp() override {
        ChatTest::SetUp();
        writeChat({{20, 2, 1, "時計塔に来て"}, {23, 3, 1, "ゆりです、ヒカル"}});
        writeScript("1A", {{.text = "時計塔へ"}, {.text = "着いた"}});
        writeScript("1B", {{.text = "図書館へ"}, {.text = "着いた"}});
    }
    void TearDown() override {
        story_pace::stop();
        ChatTest::TearDown();
    }

    static Layer_LineMessageDetail* chatOf(const Layer_GamePlay* play) {
        return dynamic_cast<Layer_LineMessageDetail*>(play->findChild(Layer_GamePlay::kTagAppLayer));
    }
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size size = node->contentSize();
        return node->toWorld({size.width / 2, size.height / 2});
    }
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        harness().tap(middleOf(node));
    }
    // The node a touch beginning at the point would go to first.
    static engine::Node* frontAt(engine::Vec2 at) {
        return engine::Stage::instance().touches().frontOwnerAt(at);
    }
    // Whether the node is `layer` or lies inside it.
    static bool isWithin(const engine::Node* node, const engine::Node* layer) {
        for (const engine::Node* n = node; n != nullptr; n = n->parent()) {
            if (n == layer) return true;
        }
        return false;
    }
    // Whether `front` is drawn after `behind` among the story player's children.
    static bool drawnAbove(const Layer_GamePlay* play, const engine::Node* front,
                           const engine::Node* behind) {
        int f = -1, b = -1, i = 0;
        for (const engine::Node* child : play->children()) {
            if (child == front) f = i;
            if (child == behind) b = i;
            ++i;
        }
        return f >= 0 && b >= 0 && f > b;
    }
    template <typename T>
    static T* childOf(const Layer_GamePlay* play) {
        for (engine::Node* child : play->children()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    static engine::ImageButton* closeButtonIn(engine::Node* screen) {
        for (engine::Node* node : engine::findAllOfType(screen, "ImageButton")) {
            auto* button = static_cast<engine::ImageButton*>(node);
            if (button->normalImage() == "btn_popupclose.png") return button;
        }
        return nullptr;
    }
    static std::vector<engine::ImageButton*> choiceButtons(const Layer_GamePlay* play) {
        std::vector<engine::ImageButton*> buttons;
        engine::Node* overlay = play->findChild(Layer_GamePlay::kTagChoice);
        if (overlay == nullptr) return buttons;
        for (engine::Node* child : overlay->children()) {
            if (auto* b = dynamic_cast<engine::ImageButton*>(child)) buttons.push_back(b);
        }
        return buttons;
    }
    template <typename T>
    static T* shown(const Layer_GamePlay* play) {
        return childOf<T>(play);
    }
    // A tap on one of the story's own buttons (the pause or log button of the stage or of the
    // veil on screen).
    void tapStoryButton(Layer_GamePlay* play, int tag) {
        engine::Node* veil = play->findChild(Layer_GamePlay::kTagMask);
        engine::Node* button = veil != nullptr ? veil->findChild(tag) : play->findChild(tag);
        tapNode(button);
    }
    void chooseFirst(Layer_GamePlay* play) {
        advance(3.5);  // the buttons slide in
        const std::vector<engine::ImageButton*> buttons = choiceButtons(play);
        ASSERT_EQ(buttons.size(), 2u);
        tapNode(buttons[0]);
    }
    void typeCode(Layer_GamePlay* play, const std::string& digits) {
        auto* lock = shown<Layer_EnterPassCode>(play);
        ASSERT_NE(lock, nullptr);
        for (char d : digits) {
            for (engine::Node* child : lock->children()) {
                auto* key = dynamic_cast<engine::ImageButton*>(child);
                if (key != nullptr && key->actionTag() == d - '0') tapNode(key);
            }
        }
    }

    static Row choiceRow(int condition) {
        return {.action = kChoice,
                .condition = condition,
                .text = "どちらへ行く？時計塔か、それとも図書館か。",
                .choiceOne = "時計塔",
                .choiceTwo = "図書館",
                .fileOne = "1A",
                .fileTwo = "1B"};
    }
};

// --- a choice asked while the banner is tapped -------------------------------------------------

// The chat the banner opens takes the question's veil away while its text is still appearing:
// the text is ended as a tap would end it, so the buttons come, above the chat, and choose.
TEST_F(OverlayOrder, ABannerTappedWhileAChoiceIsAskedStillBringsTheChoice) {
    writeScript("1", {{.action = kNotification, .text = "line_23"}, choiceRow(kAtOnce),
                      {.text = "戻った"}});
    Layer_GamePlay* play = startStory("1", 1);
    advance(0.3);
    ASSERT_NE(play->findChild(Layer_GamePlay::kTagMask), nullptr);
    ASSERT_TRUE(Utils::getInstance().isRunningActionText()) << "the question is still appearing";
    ASSERT_NE(play->lineNotification, nullptr);
    tapNode(play->lineNotification);
    ASSERT_NE(chatOf(play), nullptr);
    EXPECT_EQ(play->findChild(Layer_GamePlay::kTagMask), nullptr);
    ASSERT_NE(play->findChild(Layer_GamePlay::kTagChoice), nullptr) << "the choice never came";

    advance(3.5);  // both buttons have slid in
    const std::vector<engine::ImageButton*> buttons = choiceButtons(play);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(frontAt(middleOf(buttons[1])), buttons[1]) << "the chat takes the button's tap";
    tapNode(buttons[1]);
    EXPECT_EQ(game().getCurrentGameScene(), "1B");
    EXPECT_EQ(storedStep(), 1);
}

// --- the dictionary over what later steps bring ------------------------------------------------

// The dictionary opened on a talk step stays in front when a timed step then brings an app, a
// veil, a picture or the banner: it takes the taps and closes; the story is then read on.
TEST_F(OverlayOrder, TheDictionaryStaysInFrontOfWhatATimedStepBrings) {
    struct Case {
        const char* what;
        Row later;
        double wait;  // until the later step's layer is up (the banner: while it is down)
    };
    const std::vector<Case> cases = {
        {"chat", {.action = kOpenChat, .condition = kTimed, .text = "line_20"}, 4.0},
        {"chat list", {.action = kChatList, .condition = kTimed, .image = "bg_line_list"}, 4.0},
        {"web search",
         {.action = kWebSearch, .condition = kTimed, .text = "鐘", .image = "x"}, 4.0},
        {"picture", {.action = kShowPicture, .condition = kTimed, .image = "bg_room"}, 4.0},
        {"timeline", {.action = kTimeline, .condition = kTimed, .text = "tuitter_2_3"}, 4.0},
        {"veil", {.action = kMaskText, .condition = kTimed, .text = "ベール"}, 4.0},
        {"banner", {.action = kNotification, .condition = kTimed, .text = "line_23"}, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (engine::Node* child : std::vector<engine::Node*>(root()->children()))
            child->removeFromParent();
        writeScript("1", {{.text = "一"}, c.later, {.text = "二"}});
        Layer_GamePlay* play = startStory("1", 1);
        advance(0.5);
        play->openLayerDictionary(nullptr);
        auto* dictionary = childOf<Layer_Dictionary>(play);
        ASSERT_NE(dictionary, nullptr);
        advance(c.wait);  // the pause, the step's screen change or jump, the banner sliding down
        ASSERT_EQ(storedStep(), 2);
        engine::Node* later = play->findChild(Layer_GamePlay::kTagAppLayer);
        if (later == nullptr) later = play->findChild(Layer_GamePlay::kTagMask);
        if (later == nullptr) later = play->lineNotification;
        ASSERT_NE(later, nullptr);
        EXPECT_TRUE(drawnAbove(play, dictionary, later));
        EXPECT_TRUE(isWithin(frontAt(kMiddle), dictionary));
        if (play->lineNotification != nullptr) {
            EXPECT_TRUE(isWithin(frontAt(middleOf(play->lineNotification)), dictionary));
        }

        // Skipping stops at once while it is open.
        story_pace::toggleSkip();
        harness().advanceFrames(1);
        EXPECT_EQ(story_pace::mode(), story_pace::Mode::Off);
        EXPECT_EQ(storedStep(), 2);

        tapNode(closeButtonIn(dictionary));
        EXPECT_EQ(childOf<Layer_Dictionary>(play), nullptr);
        advance(2.0);
        tapThroughText();
        EXPECT_EQ(storedStep(), 3);
    }
}

// --- the stage's buttons under a veil or an app ------------------------------------------------

// A button of the stage that a veil or an app covers is not there for the finger: a tap where
// it lies reads on, as a tap anywhere else on that veil or app does.
TEST_F(OverlayOrder, AStageButtonCoveredByAVeilOrAnAppLetsTheTapReadOn) {
    struct Case {
        const char* what;
        std::vector<Row> script;  // the covered button's step is row 1, the cover comes on row 2
        bool dictionaryButton;    // else the pause button
        double coverSeconds;      // from the tap on row 1 until the cover is up and lets taps by
    };
    const std::vector<Case> cases = {
        {"dictionary button under a veil",
         {{.text = "一", .dictionary = "時計塔"}, {.action = kMaskText, .text = "ベール"},
          {.text = "二"}},
         true, 0.1},
        {"dictionary button under the chat list",
         {{.text = "一", .dictionary = "時計塔"},
          {.action = kChatList, .image = "bg_line_list"},
          {.text = "二"}},
         true, 1.1},
        {"pause button under a chat opened from the banner",
         {{.action = kNotification, .text = "line_23"},
          {.condition = kAtOnce, .text = "二"},
          {.text = "三"}},
         false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (engine::Node* child : std::vector<engine::Node*>(root()->children()))
            child->removeFromParent();
        game().resetGameStory();
        writeScript("1", c.script);
        Layer_GamePlay* play = startStory("1", 1);
        engine::Node* button = nullptr;
        if (c.dictionaryButton) {
            advance(0.4);
            tapThroughText();
            advance(c.coverSeconds);
            button = play->dictionaryButton;
            ASSERT_TRUE(button->isVisible()) << "shown for 3.3 s after the unlock";
        } else {
            advance(0.6);
            tapNode(play->lineNotification);  // the chat slides in over the talk step
            advance(0.5);
            ASSERT_NE(chatOf(play), nullptr);
            button = play->findChild(Layer_GamePlay::kTagPauseButton);
            ASSERT_TRUE(button->isVisible());
        }
        ASSERT_TRUE(play->findChild(Layer_GamePlay::kTagMask) ||
                    play->findChild(Layer_GamePlay::kTagAppLayer));
        const int step = storedStep();
        if (Utils::getInstance().isRunningActionText()) tapStory();
        tapNode(button);
        EXPECT_EQ(storedStep(), step + 1) << "the hidden button ate the tap";
        EXPECT_EQ(childOf<Layer_Dictionary>(play), nullptr);
        EXPECT_EQ(childOf<Layer_PauseGame>(play), nullptr);
    }
}

// --- every overlay over every other ------------------------------------------------------------

// The host's interstitial: drawn over the game outside the node tree, holding the stage (its
// time stands still and its touches go to the ad alone) until it is closed.
class HoldingOverlay : public engine::StageOverlay {
  public:
    void draw(engine::Canvas&) override {}
    bool holdsStage() const override { return open; }
    void touchDown(engine::Vec2) override { ++touches; }
    bool open = true;
    int touches = 0;
};

// Each pair: the story on a small script, the first overlay opened and the second over it in
// an order a player reaches, then what takes a tap where the player sees the front one, and
// what the player does next, which must always move the story on.
TEST_F(OverlayOrder, EveryOverlayOverEveryOtherTakesTheTapInFrontAndTheStoryGoesOn) {
    using Play = Layer_GamePlay*;
    HoldingOverlay ad;
    struct Pair {
        const char* under;
        const char* over;
        std::vector<Row> script;                    // scene "1"; its choice leads to "1A"
        std::function<void(Play)> open;             // opens both as the player meets them
        std::function<engine::Node*(Play)> front;   // drawn in front (the story: nothing takes taps)
        std::function<engine::Vec2(Play)> probe;    // where the player taps it
        std::function<void(Play)> moveOn;           // the player's way on
        std::string scene;                          // where the story then stands
        int step;
    };
    const Row talk{.text = "一"}, talkAfter{.text = "二"}, veil{.action = kMaskText, .text = "ベール"};
    const Row banner{.action = kNotification, .text = "line_23"};
    const Row chatList{.action = kChatList, .image = "bg_line_list"};
    auto with = [](Row row, int condition) {
        row.condition = condition;
        return row;
    };
    auto middle = [](Play) { return kMiddle; };
    auto bannerMiddle = [this](Play play) {
        return play->lineNotification ? middleOf(play->lineNotification) : kMiddle;
    };
    auto firstChoice = [this](Play play) {
        const auto buttons = choiceButtons(play);
        return buttons.empty() ? kMiddle : middleOf(buttons[0]);
    };
    auto theBanner = [](Play play) -> engine::Node* { return play->lineNotification; };
    auto theStory = [](Play play) -> engine::Node* { return play; };
    auto theFirstChoice = [this](Play play) -> engine::Node* {
        const auto buttons = choiceButtons(play);
        return buttons.empty() ? nullptr : buttons[0];
    };
    auto thePause = [](Play play) -> engine::Node* { return childOf<Layer_PauseGame>(play); };
    auto theBacklog = [](Play play) -> engine::Node* { return childOf<Layer_Log>(play); };
    auto theDictionary = [](Play play) -> engine::Node* { return childOf<Layer_Dictionary>(play); };
    auto theLock = [](Play play) -> engine::Node* { return childOf<Layer_EnterPassCode>(play); };
    auto readOnViaBanner = [this](Play play) {
        tapNode(play->lineNotification);  // the chat slides in; the story stays
        advance(0.5);
        tapThroughText();
    };
    auto openPause = [this](Play play) { tapStoryButton(play, Layer_GamePlay::kTagPauseButton); };
    auto openBacklog = [this](Play play) { tapStoryButton(play, Layer_GamePlay::kTagLogButton); };
    auto closePause = [this](Play play) { tapNode(childOf<Layer_PauseGame>(play)->closeButton()); };

    const std::vector<Pair> pairs = {
        {"veil", "banner", {veil, with(banner, kAtOnce), talkAfter},
         [this](Play) { advance(0.8); }, theBanner, bannerMiddle, readOnViaBanner, "1", 3},
        {"chat list", "banner", {chatList, with(banner, kAtOnce), talkAfter},
         [this](Play) { advance(1.8); }, theBanner, bannerMiddle, readOnViaBanner, "1", 3},
        {"choice question", "banner", {banner, choiceRow(kAtOnce), talkAfter},
         [this](Play) { advance(0.3); }, theBanner, bannerMiddle,
         [this](Play play) {
             tapNode(play->lineNotification);
             chooseFirst(play);
         },
         "1A", 1},
        {"banner", "chat", {banner, {.action = kOpenChat, .condition = kAtOnce, .text = "line_20"},
                            talkAfter},
         [this](Play) { advance(1.2); }, theBanner, bannerMiddle,
         [this](Play) { tapThroughText(); }, "1", 3},
        {"banner", "veil", {banner, with(veil, kAtOnce), talkAfter},
         [this](Play) { advance(0.8); }, theBanner, bannerMiddle,
         [this](Play) { tapThroughText(); }, "1", 3},
        {"chat list", "veil", {chatList, veil, talkAfter},
         [this](Play) {
             advance(1.2);
             tapStory();
         },
         theStory, middle, [this](Play) { tapStory(); }, "1", 3},
        {"chat", "choice", {{.action = kOpenChat, .text = "line_20"}, choiceRow(1), talkAfter},
         [this](Play) {
             advance(1.2);
             tapStory();
             advance(3.5);
         },
         theFirstChoice, firstChoice, [this](Play play) { chooseFirst(play); }, "1A", 1},
        {"dictionary", "choice", {talk, choiceRow(kTimed), talkAfter},
         [this](Play play) {
             advance(0.5);
             play->openLayerDictionary(nullptr);
             advance(5.0);
         },
         theDictionary, firstChoice,
         [this](Play play) {
             tapNode(closeButtonIn(childOf<Layer_Dictionary>(play)));
             chooseFirst(play);
         },
         "1A", 1},
        {"pause menu", "choice", {talk, choiceRow(kTimed), talkAfter},
         [this, openPause](Play play) {
             advance(0.5);
             openPause(play);
             advance(5.0);
         },
         thePause, firstChoice,
         [this, closePause](Play play) {
             closePause(play);
             chooseFirst(play);
         },
         "1A", 1},
        {"backlog", "choice", {talk, choiceRow(kTimed), talkAfter},
         [this, openBacklog](Play play) {
             advance(0.5);
             openBacklog(play);
             advance(5.0);
         },
         theBacklog, firstChoice,
         [this](Play play) {
             tapStory();  // closes the backlog
             chooseFirst(play);
         },
         "1A", 1},
        {"choice", "pause menu", {talk, choiceRow(1), talkAfter},
         [this, openPause](Play play) {
             advance(0.4);
             tapStory();
             advance(4.5);
             openPause(play);  // the veil's own button, beside the choice
         },
         thePause, firstChoice,
         [this, closePause](Play play) {
             closePause(play);
             chooseFirst(play);
         },
         "1A", 1},
        {"choice", "backlog", {talk, choiceRow(1), talkAfter},
         [this, openBacklog](Play play) {
             advance(0.4);
             tapStory();
             advance(4.5);
             openBacklog(play);
         },
         theBacklog, firstChoice,
         [this](Play play) {
             tapStory();
             chooseFirst(play);
         },
         "1A", 1},
        {"pause menu", "banner", {talk, with(banner, kTimed), talkAfter},
         [this, openPause](Play play) {
             advance(0.3);
             openPause(play);
             advance(1.3);
         },
         thePause, bannerMiddle,
         [this, closePause](Play play) {
             closePause(play);
             tapThroughText();
         },
         "1", 3},
        {"pause menu", "chat", {talk, {.action = kOpenChat, .condition = kTimed, .text = "line_20"},
                                talkAfter},
         [this, openPause](Play play) {
             advance(0.3);
             openPause(play);
             advance(3.5);
         },
         thePause, middle,
         [this, closePause](Play play) {
             closePause(play);
             tapThroughText();
         },
         "1", 3},
        {"backlog", "veil", {talk, with(veil, kTimed), talkAfter},
         [this, openBacklog](Play play) {
             advance(0.3);
             openBacklog(play);
             advance(2.5);
         },
         theBacklog, middle,
         [this](Play) {
             tapStory();
             tapThroughText();
         },
         "1", 3},
        {"lock", "banner", {banner, {.condition = kPasscode, .text = "二"}, talkAfter},
         [this](Play) {
             advance(0.3);
             tapStory();
             advance(0.9);
         },
         theLock, bannerMiddle,
         [this](Play play) {
             typeCode(play, "4736");
             advance(0.6);
         },
         "1", 2},
        {"talk", "interstitial", {talk, talkAfter, talkAfter},
         [this, &ad](Play) {
             advance(0.5);
             ad.open = true;
             ad.touches = 0;
             engine::Stage::instance().addOverlay(&ad);
         },
         nullptr, middle,
         [this, &ad](Play) {
             tapStory();
             advance(1.0);
             EXPECT_EQ(ad.touches, 1) << "the tap went past the ad";
             EXPECT_EQ(storedStep(), 1);
             ad.open = false;  // closed
             engine::Stage::instance().removeOverlay(&ad);
             advance(0.1);
             tapThroughText();
         },
         "1", 2},
    };

    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.over) + " over " + p.under);
        for (engine::Node* child : std::vector<engine::Node*>(root()->children()))
            child->removeFromParent();
        game().resetGameStory();
        writeScript("1", p.script);
        Layer_GamePlay* play = startStory("1", 1);
        p.open(play);
        if (p.front) {
            engine::Node* front = p.front(play);
            ASSERT_NE(front, nullptr) << "the overlay in front is not there";
            engine::Node* owner = frontAt(p.probe(play));
            if (front == play) {
                EXPECT_EQ(owner, play) << "a tap there does not reach the story";
            } else {
                EXPECT_TRUE(isWithin(owner, front))
                    << "a tap there goes to " << (owner ? owner->typeName() : "nothing");
            }
        }
        p.moveOn(play);
        EXPECT_EQ(game().getCurrentGameScene(), p.scene);
        EXPECT_EQ(storedStep(), p.step);
    }
}

}  // namespace
}  // namespace story_test
