// Scenario parsing: every step form, comments, and errors that name the line.
#include "engine/harness/scenario.h"

#include <gtest/gtest.h>

using namespace engine;
using Kind = ScenarioStep::Kind;

namespace {

// Feeds short scripts to parseScenario() and checks the steps or the error that comes back. A step
// carries its kind, its line and just the values its form needs, such as seconds, points, a text
// or a key. A script with an error gives no steps at all. Steps named by the host are known only
// if their list is passed in.
TEST(Scenario, ParsesEveryStepAndSkipsCommentsAndBlankLines) {
    const Scenario s = parseScenario(
        "# opening\n"
        "\n"
        "wait 1.5\n"
        "  tap 375 667\r\n"
        "drag 10 20 30 40 0.25\n"
        "shot out/title.png\n"
        "tree\n"
        "type ヒカル # not a comment\n"
        "key backspace\n"
        "quit\n");
    // Stops the test here, since the indexing below needs all the steps to be there.
    ASSERT_FALSE(s.error) << s.error->describe();
    ASSERT_EQ(s.steps.size(), 8u);
    EXPECT_EQ(s.steps[0].kind, Kind::Wait);
    EXPECT_EQ(s.steps[0].seconds, 1.5);
    EXPECT_EQ(s.steps[0].line, 3);
    // This line is indented and ends in a carriage return. Both must be stripped, or "667" would
    // not read as a number.
    EXPECT_EQ(s.steps[1].from, Vec2(375, 667));
    EXPECT_EQ(s.steps[2].to, Vec2(30, 40));
    EXPECT_EQ(s.steps[2].seconds, 0.25);
    EXPECT_EQ(s.steps[3].text, "out/title.png");
    EXPECT_EQ(s.steps[4].kind, Kind::Tree);
    // After "type" the rest of the line is text, so a # in it starts no comment.
    EXPECT_EQ(s.steps[5].text, "ヒカル # not a comment");
    EXPECT_EQ(s.steps[6].key, Key::Backspace);
    EXPECT_EQ(s.steps[7].kind, Kind::Quit);
}

TEST(Scenario, MalformedLinesAreErrorsWithTheirLineNumber) {
    struct Case {
        const char* text;
        int line;
        const char* messagePart;
    };
    // Each case gives only a piece of the message, so the words around it may change. A number
    // must fill its whole word, which rules out "2x", and "nan" is refused too. The limits keep
    // values usable: 1e300 s at 60 fps is more frames than a 64-bit counter can hold. Step names,
    // unlike key names, must match in letter case.
    const Case cases[] = {
        {"wait 1\njump 3\n", 2, "unknown step \"jump\""},
        {"wait\n", 1, "wait SECONDS"},
        {"wait soon\n", 1, "\"soon\" is not a number"},
        {"wait -1\n", 1, "0 seconds or more"},
        {"wait nan\n", 1, "not a number"},
        {"wait 1\nwait 1e300\n", 2, "at most a day (86400 seconds)"},
        {"wait 86400.5\n", 1, "at most a day"},
        {"drag 1 2 3 4 90000\n", 1, "at most a day"},
        {"tap 1e300 2\n", 1, "more than 1000000 units"},
        {"drag 1 2 3 -1e7 1\n", 1, "more than 1000000 units"},
        {"\n\ntap 1\n", 3, "tap X Y"},
        {"tap 1 2 3\n", 1, "tap X Y"},
        {"tap 1 2x\n", 1, "\"2x\" is not a number"},
        {"drag 1 2 3 4\n", 1, "drag X1 Y1 X2 Y2 SECONDS"},
        {"shot\n", 1, "shot FILE.png"},
        {"shot picture.jpg\n", 1, "shot FILE.png"},
        {"tree now\n", 1, "takes no arguments"},
        {"type\n", 1, "type TEXT"},
        {"key\n", 1, "key NAME"},
        {"key F13\n", 1, "unknown key \"F13\""},
        {"quit 0\n", 1, "takes no arguments"},
        {"# ok\nTAP 1 2\n", 2, "unknown step"},
    };
    // Both limits are inclusive: 86400 passes, while 86400.5 in the table fails. The coordinate
    // limit holds for either sign.
    EXPECT_FALSE(parseScenario("wait 86400\ntap -1000000 1000000\n").error);  // the bounds
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Scenario s = parseScenario(c.text);
        ASSERT_TRUE(s.error);
        EXPECT_EQ(s.error->line, c.line);
        EXPECT_NE(s.error->message.find(c.messagePart), std::string::npos) << s.error->message;
        // In "wait 1\njump 3" the first line is good, yet its step is dropped too, so a faulty
        // script cannot run halfway.
        EXPECT_TRUE(s.steps.empty());
        EXPECT_EQ(s.error->describe().rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
    }
}

// Steps a host adds: whole lines of words, known only when the host names them.
TEST(Scenario, HostStepsAreTheLinesTheHostNames) {
    const std::vector<std::string> host = {"ad close", "ads"};
    // Lines are compared word by word, so extra spaces do not matter, and the step's text comes
    // back as "ad close" with single spaces.
    const Scenario s = parseScenario("ads\n  ad   close \nwait 1\n", host);
    ASSERT_FALSE(s.error) << s.error->describe();
    ASSERT_EQ(s.steps.size(), 3u);
    EXPECT_EQ(s.steps[0].kind, Kind::Host);
    EXPECT_EQ(s.steps[0].text, "ads");
    EXPECT_EQ(s.steps[1].text, "ad close");
    EXPECT_EQ(s.steps[1].line, 2);

    struct Case {
        const char* text;
        const char* messagePart;
    };
    // If the first word belongs to a host step, the error names the form expected. "adclose"
    // shares no first word with the list, so it is just an unknown step.
    const Case cases[] = {
        {"ad open\n", "expected \"ad close\""},
        {"ad\n", "expected \"ad close\""},
        {"ads now\n", "expected \"ads\""},
        {"adclose\n", "unknown step \"adclose\""},
    };
    for (const Case& c : cases) {
        const Scenario bad = parseScenario(c.text, host);
        ASSERT_TRUE(bad.error) << c.text;
        EXPECT_NE(bad.error->message.find(c.messagePart), std::string::npos) << bad.error->message;
    }
    EXPECT_TRUE(parseScenario("ads\n").error);  // not a step without the host
}

}  // namespace
