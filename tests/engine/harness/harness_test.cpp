// Harness: frame stepping, taps and drags at design points, lookups and the tree dump.
#include "engine/harness/harness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/core/action.h"
#include "engine/harness/scenario_runner.h"
#include "engine/harness/tree_dump.h"

using namespace engine;

namespace {

// A node with a type name and a description of its own, which lookups by type and the tree dump
// need to tell it from a plain Node. describe() returns the text raw, so the quoting and escaping
// seen in the dump are the dump's work.
struct Labelled : Node {
    std::string text;
    static Labelled* make(std::string text) {
        auto* node = createAutoreleased<Labelled>();
        node->text = std::move(text);
        return node;
    }
    std::string typeName() const override { return "Labelled"; }
    std::string describe() const override { return text; }
};

// Records what reaches a full-screen handler on a view of half the design size.
class HarnessTest : public ::testing::Test {
  protected:
    // The view is half the design size, so a point passed on without conversion would be logged
    // off by a factor of two. At 60 frames a second, 0.5 seconds is 30 frames.
    HarnessTest() : harness(HarnessOptions{{375, 667}, {750, 1334}, 60}) {
        TouchHandler* h = TouchHandler::create();
        // Returning true accepts the touch, so its moves and its release are reported too.
        h->began = [this](Touch& t) {
            log.push_back("down " + point(t.location) + " @" + std::to_string(harness.frame()));
            return true;
        };
        // Moves are logged without a frame number; the tests pin their order and points, and the
        // frames of down and up alone.
        h->moved = [this](Touch& t) { log.push_back("move " + point(t.location)); };
        h->ended = [this](Touch& t) {
            log.push_back("up " + point(t.location) + " @" + std::to_string(harness.frame()));
        };
        harness.stage().touches().attachFixed(h, 1);
    }
    static std::string point(Vec2 p) { return formatNumber(p.x) + "," + formatNumber(p.y); }

    Harness harness;
    std::vector<std::string> log;
};

// A tap takes two frames, down on 1 and up on 2. The drag lasts 3.0 / 60 seconds, three frames, so
// each move covers a third of the way: 10,20, then 20,40, then 30,60. Its down is on frame 3 and
// its release on 7, after the last move has reached the end point.
TEST_F(HarnessTest, TapsAndDragsArriveAtTheirDesignPointsOverFrames) {
    harness.tap({100, 200});
    harness.drag({0, 0}, {30, 60}, 3.0 / 60);
    EXPECT_EQ(log,
              (std::vector<std::string>{"down 100,200 @1", "up 100,200 @2", "down 0,0 @3",
                                        "move 10,20", "move 20,40", "move 30,60", "up 30,60 @7"}));
}

TEST_F(HarnessTest, AdvanceSecondsStepsWholeFramesOnTheVirtualClock) {
    std::vector<int64_t> ends;
    Node* node = Node::create();
    harness.scene()->addChild(node);
    // The call is chained behind the fade, so it records the frame on which the fade ends: 0.5 *
    // 60 = 30, with no extra frame between the two actions.
    node->startAction(
        act::chain({act::fadeOut(0.5), act::call([&] { ends.push_back(harness.frame()); })}));
    harness.advanceSeconds(0.5);
    EXPECT_EQ(harness.frame(), 30);
    EXPECT_EQ(ends, (std::vector<int64_t>{30}));
    EXPECT_DOUBLE_EQ(harness.stage().now(), 0.5);
}

TEST_F(HarnessTest, FindsByTagPathAndTypeAndDumpsTheTree) {
    Node* layer = Node::create();
    harness.scene()->addChild(layer, 3, 3);
    Labelled* box = Labelled::make("say \"hi\"\nthere");
    // The dump rounds to two decimals: -0.001 must come out as 0 without a minus sign, and 100.125
    // as 100.13.
    box->setPosition(12.5f, -0.001f);
    box->setContentSize({100.125f, 40});
    box->setOpacity(128);
    layer->addChild(box, 3, 107);
    // An empty description leaves no quoted part on the dump line, and an invisible node is still
    // found and dumped.
    Labelled* hidden = Labelled::make("");
    hidden->setVisible(false);
    layer->addChild(hidden, -1, 5);

    // A path is a chain of tags starting below the scene, so 3/107 is the child tagged 107 of the
    // child tagged 3. The empty path is the scene itself; an unknown tag or a part that is no
    // number gives null.
    EXPECT_EQ(harness.find("3/107"), box);
    EXPECT_EQ(harness.find("3"), layer);
    EXPECT_EQ(harness.find(""), harness.scene());
    EXPECT_EQ(harness.find("3/999"), nullptr);
    EXPECT_EQ(harness.find("3/x"), nullptr);
    EXPECT_EQ(harness.findType("Labelled"), hidden);  // drawn first (z -1)
    EXPECT_EQ(harness.findAllOfType("Labelled").size(), 2u);
    EXPECT_EQ(harness.findType("Sprite"), nullptr);

    // Each level is indented by two spaces and siblings follow their z order, so the node added
    // last, at z -1, comes before the box at z 3.
    EXPECT_EQ(harness.dumpTree(),
              "Node tag=-1 z=0 pos=(0,0) size=(750,1334) visible=1 opacity=255\n"
              "  Node tag=3 z=3 pos=(0,0) size=(0,0) visible=1 opacity=255\n"
              "    Labelled tag=5 z=-1 pos=(0,0) size=(0,0) visible=0 opacity=255\n"
              "    Labelled tag=107 z=3 pos=(12.5,0) size=(100.13,40) visible=1 opacity=128 "
              "\"say \\\"hi\\\"\\nthere\"\n");
}

TEST_F(HarnessTest, TheDumpEscapesEveryControlCharacterAndEveryByteOutsideUtf8) {
    const struct {
        // Strings rather than char pointers, so the text with a NUL inside keeps all three bytes.
        // Literals such as "\x9b" "2J" are split because a hex escape would otherwise swallow the
        // digit after it.
        std::string text, dumped;
    } cases[] = {
        {"\x1b[31mred", "\\x1B[31mred"},                   // ESC
        {"bell\a", "bell\\x07"},                           // BEL
        {std::string("a\0b", 3), "a\\x00b"},               // NUL
        {"del\x7f", "del\\x7F"},                           // DEL
        {"c1 \xc2\x9b" "2J", "c1 \\x9B2J"},                   // U+009B, the one-byte CSI
        {"tab\tcr\r", "tab\\tcr\\r"},                      // the C escapes stay
        {"\xc2\xa0\xe6\x99\x82", "\xc2\xa0\xe6\x99\x82"},  // other text as it is
        {"\xf0\x9f\x94\x94 4", "\xf0\x9f\x94\x94 4"},        // four bytes, well formed
        // Every byte outside well-formed UTF-8, each on its own.
        {"lone \x9b" "2J", "lone \\x9B2J"},                    // a stray continuation byte
        {"\xc2" "A", "\\xC2A"},                              // a lead byte without its tail
        {"\xe6\x99", "\\xE6\\x99"},                          // a sequence cut short at the end
        {"\xc0\xaf", "\\xC0\\xAF"},                          // an overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                 // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},        // beyond U+10FFFF
        {"\xff\xfe", "\\xFF\\xFE"},                          // bytes UTF-8 never uses
    };
    for (const auto& c : cases) {
        Labelled* box = Labelled::make(c.text);
        harness.scene()->addChild(box);
        const std::string dump = harness.dumpTree();
        // The leading space, both quotes and the line end are part of the search, so the whole
        // description must match, not just a piece of it.
        EXPECT_NE(dump.find(" \"" + c.dumped + "\"\n"), std::string::npos) << dump;
        // Removed before the next case, so each dump holds one description and an earlier one
        // cannot satisfy a later search.
        box->removeFromParent(true);
    }
}

TEST_F(HarnessTest, ScenarioStepsDriveTheHarness) {
    const Scenario scenario =
        parseScenario("wait 0.1\ntap 10 20\ntree\nshot a.png\nquit\nwait 5\n");
    ASSERT_FALSE(scenario.error);
    std::ostringstream out, err;
    // With no shot function the shot step only writes a message and the run goes on to quit.
    const ScenarioOutcome outcome = runScenario(harness, scenario.steps, nullptr, out, err);
    EXPECT_TRUE(outcome.quit);
    EXPECT_EQ(harness.frame(), 8);  // 6 frames of waiting, 2 of tapping; the last wait never runs
    EXPECT_EQ(log.front(), "down 10,20 @7");
    EXPECT_EQ(out.str().rfind("Node tag=-1", 0), 0u);
    EXPECT_EQ(err.str(), "shot: rendering not available\n");

    std::ostringstream err2;
    int shots = 0;
    // The comma operator counts the call and then yields false, which the runner reports as a
    // failed shot with its scenario line.
    const ShotFn failing = [&](const std::string&) { return ++shots, false; };
    EXPECT_EQ(
        runScenario(harness, parseScenario("shot b.png\n").steps, failing, out, err2).failedShots,
        1);
    EXPECT_EQ(err2.str(), "line 1: shot b.png failed\n");

    // A stop requested from a frame hook ends the run between steps and within a wait.
    harness.setAfterFrame([&] {
        // The wait of 10 seconds would take 600 frames, so ending at exactly 20 shows that the
        // stop cuts a wait short.
        if (harness.frame() == 20) harness.requestStop();
    });
    const ScenarioOutcome stopped =
        runScenario(harness, parseScenario("wait 10\ntree\n").steps, nullptr, out, err);
    EXPECT_TRUE(stopped.quit);
    EXPECT_EQ(harness.frame(), 20);
    // The stream still holds the first run's tree at position 0, so the search starts at 1.
    EXPECT_EQ(out.str().find("Node tag=-1", 1), std::string::npos);  // no second tree
}

}  // namespace
