// The pack settings table: a pack's own story lines and passcode, the demo's values where the
// table says nothing, and the rows it cannot take, each with its row.
#include "game/storydata/PackSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/storydata/CsvParser.h"

namespace {

// Feeds short settings tables, written as text in each test, through the CSV parser into
// parsePackSettings and checks the settings or problems that come back. The tests that look at
// values call parsed, while problemsOf takes the same path and flattens the reported problems into
// one string. The tests share nothing but the header line, so they can run in any order. Some demo
// values are compared with demoDefaults and others are written out here, so a change to the demo's
// story has to be carried into these numbers too.
const std::string kHeader = "setting,values\n";

// A caller that leaves out problems sees only the settings, so a refused row goes unnoticed there.
PackSettings parsed(const std::string& rows, std::vector<SettingsProblem>* problems = nullptr) {
    CsvParser table(",");
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(table.appendText(kHeader + rows, "\n"));
    return parsePackSettings(table, problems);
}

std::string problemsOf(const std::string& rows) {
    std::vector<SettingsProblem> problems;
    parsed(rows, &problems);
    std::string out;
    // Rows count from 1 after the header, and 0 marks a problem tied to no single row. One line
    // per problem means an empty string stands for none.
    for (const SettingsProblem& p : problems) out += std::to_string(p.row) + ": " + p.message + "\n";
    return out;
}

TEST(PackSettings, AnEmptyTableIsTheDemosStory) {
    const PackSettings demo = PackSettings::demoDefaults();
    const PackSettings s = parsed("");
    EXPECT_EQ(s.main.chapters, demo.main.chapters);
    EXPECT_EQ(s.main.chapters.size(), 11u);
    EXPECT_EQ(s.openingChapter(), "0");
    // Fatal, since the next check indexes the second side story.
    ASSERT_EQ(s.sideStories.size(), 4u);
    EXPECT_EQ(s.sideStories[1].chapters, (std::vector<std::string>{"RURI", "RURI2"}));
    EXPECT_EQ(s.opens.front(), (std::pair<std::string, std::string>{"4", "YURI1"}));
    EXPECT_EQ(s.opens.back(), (std::pair<std::string, std::string>{"10", "YURI7"}));
    EXPECT_EQ(s.passcode, "4736");
    EXPECT_EQ(s.allChapters().size(), 22u);
    EXPECT_EQ(s.knownBranches.size(), 6u);
}

TEST(PackSettings, APacksOwnStoryReplacesTheDemosWhole) {
    // Mixed line ends, padded file name and a row of empty cells are deliberate: a stray carriage
    // return would turn N2 or 1234 into a different value.
    const PackSettings s = parsed(
        "main,Main story,btn_case,0,1\r\n"
        "side,Nora's notes,btn_nora,N1,N2\r\n"
        "opens,1,N1\r\n"
        "passcode,1234\r\n"
        "file, fonts/NotoSerifJP-Black.otf ,fonts/Serif.ttf\r\n"
        ",,\n");
    EXPECT_EQ(s.main.title, "Main story");
    EXPECT_EQ(s.main.buttonStem, "btn_case");
    EXPECT_EQ(s.main.chapters, (std::vector<std::string>{"0", "1"}));
    ASSERT_EQ(s.sideStories.size(), 1u);
    EXPECT_EQ(s.sideStories[0].chapters, (std::vector<std::string>{"N1", "N2"}));
    EXPECT_EQ(s.opens, (std::vector<std::pair<std::string, std::string>>{{"1", "N1"}}));
    // The demo's review, quiet chapters and branches belong to the demo's story.
    EXPECT_TRUE(s.reviewAfter.empty());
    EXPECT_TRUE(s.quietChapters.empty());
    EXPECT_TRUE(s.knownBranches.empty());
    EXPECT_EQ(s.passcode, "1234");
    EXPECT_EQ(s.fileNames.at("fonts/NotoSerifJP-Black.otf"), "fonts/Serif.ttf");
    // The main row is 1, so the side row listing N2 is 2.
    EXPECT_EQ(s.chapterRows.at("N2"), 2);
    // Parsed again through problemsOf because the call above dropped its problems; the empty row
    // must not be reported.
    EXPECT_EQ(problemsOf("main,Main story,btn_case,0,1\r\n,,\n"), "");
}

TEST(PackSettings, SettingsLeftOutKeepTheDemosValues) {
    // Leading zeros show that the code is kept as text; as a number it would be 42.
    const PackSettings s = parsed("passcode,0042\n");
    EXPECT_EQ(s.passcode, "0042");
    EXPECT_EQ(s.main.chapters.size(), 11u);
    EXPECT_EQ(s.reviewAfter, PackSettings::demoDefaults().reviewAfter);

    const PackSettings own = parsed("main,M,btn_m,P,C1,C2\nreview_after,C2\nno_interstitial_before,P,C1\n");
    EXPECT_EQ(own.reviewAfter, (std::vector<std::string>{"C2"}));
    EXPECT_EQ(own.quietChapters, (std::vector<std::string>{"P", "C1"}));
}

TEST(PackSettings, RowsItCannotTakeAreNamedByRow) {
    // Each table is valid apart from one fault, hence the main row before most side and opens
    // rows.
    const struct {
        const char* rows;
        const char* problem;  // the start of the one problem reported
    } cases[] = {
        {"passcode,47361\n", "1: passcode must be four digits"},
        {"passcode,47a6\n", "1: passcode must be four digits"},
        {"colour,red\n", "1: unknown setting 'colour'"},
        {"main,M\n", "1: 'main' takes a title, a button picture stem and at least one chapter"},
        {"main,M,btn_m,0,1\nmain,N,btn_n,2\n", "2: a second 'main' row"},
        {"main,M,btn_m,0,1,0\n", "1: chapter 0 is listed twice"},
        {"main,M,btn_m,0,../x\n", "1: chapter id '../x' cannot name a script file"},
        {"main,M,btn_m,0,1\nside,S,btn_s,1\n", "2: chapter 1 is listed twice"},
        {"main,M,btn_m,0,1\nside,S,btn_s,S1\nopens,S1,1\n", "3: 'opens': S1 is not a main chapter"},
        {"main,M,btn_m,0,1\nopens,1,2\n", "2: 'opens': 2 is not a side-story chapter"},
        {"main,M,btn_m,0,1\nreview_after,1,7\n", "2: review_after: 7 is no chapter"},
        {"file,fonts/a.otf\n", "1: 'file' takes the game's fixed file name"},
        {"file,a,b\nfile,a,c\n", "2: file a is renamed twice"},
        {"side,S,btn_s,S1\n", "0: side stories or 'opens' rows without a 'main' row"},
    };
    for (const auto& c : cases) {
        const std::string problems = problemsOf(c.rows);
        // rfind from position 0 can match only at the start, so this is a prefix test and the rest
        // of the message may vary.
        EXPECT_EQ(problems.rfind(c.problem, 0), 0u) << c.rows << "gave:\n" << problems;
        // Catches a fault that sets off a second report.
        EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << c.rows << problems;
    }
    // A refused passcode leaves the demo's, which the lock can always be opened with.
    EXPECT_EQ(parsed("passcode,12\n").passcode, "4736");
}

}  // namespace
