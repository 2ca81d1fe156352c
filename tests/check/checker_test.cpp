// The content-pack checker on the demo pack and on copies of it broken in one way each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/support/temp_folder.h"
#include "tools/check/pack_checker.h"

namespace {

namespace fs = std::filesystem;

// A copy of the demo pack in a fresh folder. The fonts are stand-ins with a font file's
// signature, to keep the copy small, unless the texts are to be measured: then they are the demo
// pack's own, linked where the file system allows it.
class PackCopy {
  public:
    // Only the three folders and the four fonts named here reach the copy. A test that needs
    // another part of the demo pack has to have it added here.
    explicit PackCopy(bool realFonts = false) {
        root_ = scratch_.dir();
        for (const char* folder : {"data", "res", "sounds"}) {
            fs::copy(fs::path(HB_DEMO_PACK_DIR) / folder, root_ / folder,
                     fs::copy_options::recursive);
        }
        fs::create_directories(root_ / "fonts");
        for (const char* font :
             {"NotoSerifJP-Black.otf", "NotoSerifJP-Light.otf", "fakeappW3.ttc", "fakeappW6.ttc"}) {
            const std::string name = std::string("fonts/") + font;
            if (!realFonts) {
                // The length is given because the text holds zero bytes; without it the string
                // would end after "ttcf".
                write(name, std::string("ttcf\0\2\0\0", 8));
                continue;
            }
            std::error_code linked;
            // A hard link shares its bytes with the demo pack's own font. Removing it from the
            // copy is harmless, but write() on it would change the demo pack, so a case with real
            // fonts must not write to them. Linking fails across file systems, which the error
            // code reports without throwing, and the font is then copied.
            fs::create_hard_link(fs::path(HB_DEMO_PACK_DIR) / name, root_ / name, linked);
            if (linked) fs::copy_file(fs::path(HB_DEMO_PACK_DIR) / name, root_ / name);
        }
    }

    std::string root() const { return root_.string(); }
    std::string read(const std::string& name) const {
        // Binary on both the reading and the writing side, so CR LF line ends, byte order marks
        // and broken bytes pass through unchanged.
        std::ifstream in(root_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces the whole file or makes a new one. The stream is a temporary, closed at the end of
    // the statement, so the text is on disk before the checker looks. The method can be const, as
    // can the others that change files, because only the path is a member; that lets a case work
    // on a const PackCopy.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name, std::ios::binary) << text;
    }
    void append(const std::string& name, const std::string& text) const {
        // The old text is read in full before write() opens the file and empties it.
        write(name, read(name) + text);
    }
    // Changes the first match only, so `from` has to be long enough to hit the intended place.
    void replace(const std::string& name, const std::string& from, const std::string& to) const {
        std::string text = read(name);
        size_t at = text.find(from);
        // A case whose text has gone from the demo pack fails here by name instead of testing an
        // unbroken pack. The assertion leaves only this method, which must return void for it to
        // compile; the rest of the case still runs.
        ASSERT_NE(at, std::string::npos) << from << " not in " << name;
        write(name, text.replace(at, from.size(), to));
    }
    void remove(const std::string& name) const { fs::remove(root_ / name); }

  private:
    TempFolder scratch_{"hb_pack_test"};
    fs::path root_;
};

std::vector<std::string> findings(const std::string& root, bool withNotices = false) {
    check::CheckResult result = check::checkPack(root);
    EXPECT_TRUE(result.readable);
    std::vector<std::string> lines;
    for (const check::Finding& f : result.report.findings()) lines.push_back(f.line());
    if (withNotices) {
        for (const check::Finding& f : result.report.notices()) lines.push_back(f.line());
    }
    return lines;
}

// Comparing one joined text with "" makes a failing test print the findings themselves and not
// just their number.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// The baseline for the tables below: a case that allows nothing but its own findings can hold only
// while the untouched copy gives none.
TEST(PackChecker, DemoPackIsClean) {
    PackCopy pack;
    EXPECT_EQ(joined(findings(pack.root())), "");
}

// A folder that cannot be read is told apart by `readable`, not by a finding; the empty path
// counts as one too.
TEST(PackChecker, AFolderThatIsNotThereCannotBeRead) {
    EXPECT_FALSE(check::checkPack("/nonexistent/hollowbright/pack").readable);
    EXPECT_FALSE(check::checkPack("").readable);
}

// One way to break the copy and what the checker must then say. The cases fill it by position: the
// first true after the expected lines sets `only`, a second one sets `measured`.
struct BrokenPack {
    const char* what;
    // Runs on a fresh copy before the check. The lambdas that capture by reference use strings of
    // the test around them, so they must be called before that test returns.
    std::function<void(const PackCopy&)> breakIt;
    std::vector<std::string> expected;  // each must be the start of one finding line
    bool only = false;                  // and nothing else is reported
    bool measured = false;              // the pack's real fonts: its texts are measured, and
                                        // notices count as findings here
};

// Makes the copy, breaks it, checks it and compares. `measured` does two jobs: it picks the real
// fonts for the copy and adds the notices to the lines compared.
void expectFindings(const BrokenPack& c) {
    SCOPED_TRACE(c.what);
    PackCopy pack(c.measured);
    c.breakIt(pack);
    std::vector<std::string> lines = findings(pack.root(), c.measured);
    for (const std::string& expected : c.expected) {
        bool found = false;
        // Only the start of a line is compared, so a case can leave out a tail such as a decoder's
        // reason or a measured height. The order of the findings does not matter.
        for (const std::string& line : lines) found = found || line.rfind(expected, 0) == 0;
        EXPECT_TRUE(found) << "missing: " << expected << "\ngot:\n" << joined(lines);
    }
    if (c.only) {
        // With no expected lines this demands an empty report, which is how a case shows that
        // something unusual is accepted.
        EXPECT_EQ(lines.size(), c.expected.size()) << joined(lines);
    }
}

TEST(PackChecker, ReportsWhatEachBrokenPackGetsWrong) {
    // The 18 columns of a script, for cases that write one from scratch. The findings about extra
    // or missing cells quote this number.
    const std::string header =
        "step,name,text,action,condition,note,silhouette1,silhouette2,bgm,se,note2,image,note3,"
        "choice1,choice2,file1,file2,dictionary\n";
    const BrokenPack cases[] = {
        {"a chapter's script is missing",
         [](const PackCopy& p) { p.remove("data/7章.csv"); },
         {"data/7章.csv:0: script missing: scene 7 is reachable"},
         true},
        {"a choice leads to a scene without a script",
         [](const PackCopy& p) { p.replace("data/2章.csv", ",2A,2B,", ",2A,2C,"); },
         {"data/2章.csv:5: choice leads to scene 2C, whose script data/2C章.csv cannot be opened"},
         true},
        {"a choice leads to an empty script",
         [&](const PackCopy& p) { p.write("data/2B章.csv", header); },
         {"data/2章.csv:5: choice leads to scene 2B, whose script data/2B章.csv has no steps"},
         true},
        {"a branch that returns into another scene",
         [](const PackCopy& p) { p.replace("data/2章.csv", ",2A,2B,", ",3A,2B,"); },
         {"data/2章.csv:5: after branch 3A the story returns to scene '3', not to 2"},
         true},
        {"a branch that ends the chapter leads back into it",
         [&](const PackCopy& p) {
             // The choice is the only step, so the chapter has no row left for a branch to come
             // back to. The options stand in cells 14 and 15 and their scenes in 16 and 17; each
             // of the two scenes gets its own finding.
             p.write("data/4章.csv", header + "1,,どちら？,9,1,,,,,,,,,上,下,4A,4B,\n");
         },
         {"data/4章.csv:1: branch 4A ends the chapter and is followed by scene 4 again",
          "data/4章.csv:1: branch 4B ends the chapter and is followed by scene 4 again"},
         true},
        {"unknown step kind and passage",
         [](const PackCopy& p) { p.append("data/YURI3章.csv", "2,ゆり,テスト,99,5\n"); },
         {"data/YURI3章.csv:2: actionId '99' is not a known kind",
          "data/YURI3章.csv:2: conditionId '5' is not a known passage"},
         true},
        {"a step no passage reaches, and an empty row",
         [](const PackCopy& p) { p.append("data/YURI4章.csv", "2,ゆり,テスト,8,0\n\n3,,x,8,1\n"); },
         {"data/YURI4章.csv:2: condition 0: no tap or timer leads to this step",
          "data/YURI4章.csv:3: empty row"},
         true},
        {"chat, timeline and user steps naming what the tables lack",
         [](const PackCopy& p) {
             // One fault a row, reported as rows 2 to 8. In turn: an unknown message, a text with
             // no message number, a range past the 7 posts, a missing underscore after the word,
             // an unknown user, a range running backwards (3 to 2), and one starting at 0 where
             // rows count from 1.
             p.append("data/YURI5章.csv",
                      "2,,line_999,2,2\n3,,line,1,1\n4,,tuitter_5_70,26,1\n5,,tuitter5_7,10,1\n"
                      "6,,42,14,1\n7,,tuitter_3_2,26,1\n8,,tuitter_0_2,26,1\n");
         },
         {"data/YURI5章.csv:2: message 999 is not in line_message.csv",
          "data/YURI5章.csv:3: chat step text 'line' is not a five-letter word and a message",
          "data/YURI5章.csv:4: timeline rows 5 to 70 are outside twitter_data.csv (7 posts)",
          "data/YURI5章.csv:5: timeline step text 'tuitter5_7' is not WORD7_FIRST_LAST",
          "data/YURI5章.csv:6: user 42 is not in line_user.csv",
          "data/YURI5章.csv:7: timeline rows 3 to 2: the first is above the last",
          "data/YURI5章.csv:8: timeline rows 0 to 2 reach below row 1"},
         true},
        {"timeline avatars and pictures and search results that no sheet holds",
         [](const PackCopy& p) {
             // The table holds 7 posts, so this becomes row 8. Its avatar and its picture are
             // looked up separately and give a finding each.
             p.append("data/twitter_data.csv",
                      "8,avatar_nobody,誰か,someone,本文,4月14日,img_nowhere,,,\n");
             // For a search the query is the third cell and the result picture the twelfth. Row 3
             // names a picture no sheet has, row 4 names none, and row 5 has a picture but no
             // query.
             p.append("data/RURI章.csv",
                      "3,,検索,25,1,,,,,,,img_no_result\n4,,検索,25,1\n5,,,25,1,,,,,,,"
                      "img_search_result_tower\n");
         },
         {"data/twitter_data.csv:8: avatar avatar_nobody.png is in no story sheet",
          "data/twitter_data.csv:8: picture img_nowhere.jpg is in no story sheet",
          "data/RURI章.csv:3: search result img_no_result.png",
          "data/RURI章.csv:4: web search names no result picture",
          "data/RURI章.csv:5: web search without a query"},
         true},
        {"pictures, silhouettes, sounds and terms that are not there",
         [](const PackCopy& p) {
             // Row 5 breaks five cells at once, and each must be reported: one bad cell does not
             // hide the next. The silhouette code '01' is refused although it would read as the
             // number 1, while the '2' beside it passes. Row 6 has a well-formed term that the
             // dictionary lacks.
             p.append(
                 "data/IORI章.csv",
                 "5,いおり,テスト,8,1,,01,2,bgm_none.mp3,se_none.ogg,,bg_nowhere,,,,,,鐘_伝説\n"
                 "6,いおり,テスト,8,1,,,,,,,,,,,,,未登録\n");
         },
         {"data/IORI章.csv:5: silhouette code '01' is not 1 to 10",
          "data/IORI章.csv:5: music bgm_none.mp3 missing from sounds",
          "data/IORI章.csv:5: sound se_none.ogg missing from sounds",
          "data/IORI章.csv:5: dictionary term '鐘_伝説' contains '_'",
          "data/IORI章.csv:5: background bg_nowhere.png is in no story sheet",
          "data/IORI章.csv:6: dictionary term '未登録' is not in dictionary.csv"},
         true},
        {"a dictionary term inside a longer one",
         [](const PackCopy& p) {
             // The shorter term goes into the dictionary first; otherwise the step below would be
             // reported for an unknown term. What is left is the overlap: 時計 is the beginning of
             // 時計塔, which an earlier script uses.
             p.append("data/dictionary.csv", "時計,古い時計。\n");
             p.append("data/YURI6章.csv", "2,ゆり,テスト,8,1,,,,,,,,,,,,,時計\n");
         },
         {"data/YURI6章.csv:2: dictionary term '時計' is part of '時計塔' (data/0章.csv:8)"},
         true},
        {"an animation outside the prologue",
         [](const PackCopy& p) { p.append("data/RURI2章.csv", "3,,,27,1,,,,,,,gif_rain\n"); },
         {"data/RURI2章.csv:3: animation gif_rain: its frames are only loaded for the prologue"},
         true},
        {"a malformed sheet",
         [](const PackCopy& p) { p.write("res/novel_story_0005.plist", "<plist><dict><key>"); },
         {"res/novel_story_0005.plist:0: malformed property list",
          "data/1章.csv:1: background bg_classroom_day.png is in no story sheet"}},
        {"a sheet's texture is missing",
         [](const PackCopy& p) { p.remove("res/novel_top_0001.png"); },
         {"res/novel_top_0001.plist:0: texture novel_top_0001.png missing",
          "res:0: picture bg_top.png of the title screen is not in a sheet that screen has "
          "loaded"}},
        {"a font and a fixed sound are missing",
         [](const PackCopy& p) {
             p.remove("fonts/fakeappW3.ttc");
             // A file that is there but lacks a font's signature is reported just like one that is
             // gone.
             p.write("fonts/fakeappW6.ttc", "not a font");
             // The finding speaks of button58.mp3 although the copy holds a .wav: the sound is
             // asked for by the one name and found under the other.
             p.remove("sounds/button58.wav");
         },
         {"fonts/fakeappW3.ttc:0: font missing", "fonts/fakeappW6.ttc:0: font missing",
          "sounds/button58.mp3:0: sound missing"},
         true},
        {"dictionary, chat and animation tables with bad rows",
         [](const PackCopy& p) {
             // One change, two findings: the renamed term is itself malformed, and the step that
             // still uses 時計塔 no longer finds it.
             p.replace("data/dictionary.csv", "時計塔,", "時計_塔,");
             // Becomes row 14, with two faults: id 13 is taken, and sender 9 is not in the user
             // table.
             p.append("data/line_message.csv", "13,9,1,x,d,1,0\n");
             p.replace("data/gif_data.csv", "gif_rain,1,6", "gif_rain,6,1");
         },
         {"data/dictionary.csv:1: term '時計_塔' contains '_'",
          "data/0章.csv:8: dictionary term '時計塔' is not in dictionary.csv",
          "data/line_message.csv:14: message id 13 listed twice",
          "data/line_message.csv:14: sender id '9' is not in line_user.csv",
          "data/gif_data.csv:1: last frame 1 is below the first 6"},
         true},
        {"chat and animation rows the screens cannot show as meant",
         [](const PackCopy& p) {
             // Turns the last cell, the clear-history flag, from 0 into a word.
             p.replace("data/line_message.csv", "4/3 12:30,1,0", "4/3 12:30,1,yes");
             // A row needs its still picture and every frame of its range: gif_snow with 1 to 2
             // asks for gif_snow.png, gif_snow1.png and gif_snow2.png, three findings.
             p.replace("data/gif_data.csv", "gif_rain,1,6", "gif_rain,1,6\ngif_snow,1,2");
             // These two steps must not be reported. The word in front of the numbers may be
             // written in kana, and its length is in letters, not bytes: らいんの_ is as long as
             // line_, and ついったーです as long as tuitter.
             p.append("data/YURI7章.csv", "2,,らいんの_14,1,1\n3,,ついったーです_1_2,26,1\n");
         },
         {"data/line_message.csv:2: clear-history flag 'yes' is neither 0 nor 1",
          "data/gif_data.csv:2: still picture gif_snow.png is in no sheet the prologue loads",
          "data/gif_data.csv:2: frame gif_snow1.png is in no sheet the prologue loads",
          "data/gif_data.csv:2: frame gif_snow2.png is in no sheet the prologue loads"},
         true},
        {"an animation whose frame numbers span more than an int",
         [](const PackCopy& p) {
             // Both ends lie outside an int. The range gives a single finding about its length,
             // not one for each frame.
             p.replace("data/gif_data.csv", "gif_rain,1,6", "gif_rain,-99999999999,99999999999");
         },
         {"data/gif_data.csv:1: more than 1000 frames"},
         true},
        {"animation ranges that end at the end of int, as written and by overflowing to it",
         [](const PackCopy& p) {
             // 2147483647 is the largest int, so a loop that steps an int past the last frame
             // would overflow here. In the second row 99999999999 is taken as that largest value,
             // which leaves two frames, ...646 and ...647; the first row has one.
             p.replace("data/gif_data.csv", "gif_rain,1,6",
                       "gif_rain,2147483647,2147483647\ngif_rain,2147483646,99999999999");
         },
         {"data/gif_data.csv:1: frame gif_rain2147483647.png is in no sheet the prologue loads",
          "data/gif_data.csv:2: frame gif_rain2147483646.png is in no sheet the prologue loads",
          "data/gif_data.csv:2: frame gif_rain2147483647.png is in no sheet the prologue loads"},
         true},
        {"timeline counters that are no counts and a row of only an id",
         [](const PackCopy& p) {
             // The rows have ids 9, 10 and 11 but are reported as rows 8, 9 and 10: a finding
             // names the place in the table, not the id. The number of 400 digits is matched by
             // its first three only. The like count 1.2K is expected to pass, so a count need not
             // be a plain whole number.
             p.append("data/twitter_data.csv",
                      "9,avatar_tw_news,学園,h,本文,4月12日,,abc,1e308,NaN\n"
                      "10,avatar_tw_news,学園,h,本文,4月12日,," +
                          std::string(400, '7') + ",\xd9\xa3\xd9\xa4,1.2K\n11\n");
         },
         {"data/twitter_data.csv:8: comment count 'abc' is not a number written in the digits 0-9",
          "data/twitter_data.csv:8: retweet count '1e308' is written as an exponent",
          "data/twitter_data.csv:8: like count 'NaN' is not a number",
          "data/twitter_data.csv:9: comment count '777",
          "data/twitter_data.csv:9: retweet count '\xd9\xa3\xd9\xa4' is not a number",
          "data/twitter_data.csv:10: a row of only an id"},
         true},
        {"a chat row filed under no scene, odd chapter titles and no profiles",
         [](const PackCopy& p) {
             // The row is complete and its sender known; only the chapter in the sixth cell, 9A,
             // is no scene.
             p.append("data/line_message.csv", "900,1,2,またね,4/3 12:30,9A,0\n");
             // Puts an escape character into a title. The finding names it by its code.
             p.replace("data/chapter_name.csv", "プロローグ,プロローグ,雨の夜",
                       "プロローグ,プロローグ,雨の\x1b[2J夜");
             // A title of 100000 letters must be reported by its length.
             p.append("data/chapter_name.csv", "3A,第三章," + std::string(100000, 'a') + ",\n");
             // Leaves the header alone in the file: a table that exists but holds no rows has a
             // finding of its own.
             p.write("data/profile.csv",
                     "name,portrait,subtitle,paragraph,description,red,green,"
                     "blue\n");
         },
         {"data/line_message.csv:14: chapter '9A' is no scene of the pack",
          "data/chapter_name.csv:1: title holds the control character U+001B",
          "data/chapter_name.csv:23: title of 100000 letters",
          "data/profile.csv:0: no profiles, only a header"},
         true},
        {"a talk text far longer than the text box shows",
         [](const PackCopy& p) {
             std::string longText;
             // Each あ takes three bytes in UTF-8, so the text is 3003 bytes long while the finding
             // has to say 1001 letters.
             for (int i = 0; i < 1001; ++i) longText += "あ";
             p.append("data/YURI3章.csv", "2,ゆり," + longText + ",8,1\n");
         },
         {"data/YURI3章.csv:2: text of 1001 letters, far more than the text box shows"},
         true},
        {"a texture whose header claims a huge picture",
         [](const PackCopy& p) {
             // Only the start of a PNG: 8 bytes of signature, then the header chunk with 4 for its
             // length, 4 for its name, 13 of data and 4 for the checksum, 33 in all. The count is
             // passed because of the zero bytes. Width and height are both 0xffff, 65535, and the
             // size has to be refused from the header, before any picture is decoded.
             p.write(
                 "res/novel_top_0001.png",
                 std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xff\xff\0\0\xff\xff\x08\x06\0\0\0"
                             "\0\0\0\0",
                             33));
         },
         {"res/novel_top_0001.plist:0: texture novel_top_0001.png is 65535x65535 pixels, more than "
          "16384 on a side; not decoded: the sheet's frames show nothing",
          "res:0: picture bg_top.png of the title screen is not in a sheet that screen has "
          "loaded"}},
        {"a texture and a loose picture that do not decode",
         [](const PackCopy& p) {
             // The first 200 bytes still hold the signature and the header, so the size can be
             // read and the damage shows only in decoding.
             p.write("res/novel_story_0003.png", p.read("res/novel_story_0003.png").substr(0, 200));
             p.write("res/btn_b.9.png", "\x89PNG\r\n\x1a\n but nothing after");
         },
         {"res/novel_story_0003.plist:0: texture novel_story_0003.png not a readable PNG or JPEG",
          "res/btn_b.9.png:0: picture not a readable PNG or JPEG picture"}},
        {"sounds and music that do not decode",
         [](const PackCopy& p) {
             p.write("sounds/button58.wav", "RIFF\x10\0\0\0WAVEjunk and more junk");
             // Music is reported at the step that plays it, row 1 of the first script, and not at
             // the sound file. The expected line stops at the open bracket, leaving the decoder's
             // reason free to differ.
             p.write("sounds/bgm_mystery.wav", std::string(4000, '\x55'));
         },
         {"sounds/button58.mp3:0: sound cannot be decoded (",
          "data/0章.csv:1: music bgm_mystery.mp3 cannot be decoded as music ("}},
        {"text that is not UTF-8 in a script and a table",
         [](const PackCopy& p) {
             // The first three bytes form one valid letter and 0xff cannot occur in UTF-8, hence
             // byte 4 of cell 3. Bytes count from 1 within the cell.
             p.append("data/YURI3章.csv", "2,ゆり,\xe6\x99\x82\xff,8,1\n");
             // Here the bad byte opens the description, so it is byte 1 of cell 2.
             p.replace("data/dictionary.csv", "時計塔,", "時計塔,\xc0\xaf");
         },
         {"data/YURI3章.csv:2: cell 3 is not valid UTF-8 (byte 4)",
          "data/dictionary.csv:1: cell 2 is not valid UTF-8 (byte 1)"},
         true},
        {"an unquoted comma in a script's text",
         [](const PackCopy& p) {
             // Filled up to its last column, the row has 19 cells because of the extra comma, and
             // the count alone gives it away.
             p.append("data/YURI3章.csv", "2,ゆり,そう, もう一度,8,1,,,,,,,,,,,,,\n");
             // The same text in a short row makes only 6 cells, fewer than the header's 18, so
             // counting cannot help. The sign is a kind cell holding text with a number right
             // after it.
             p.append("data/YURI4章.csv", "2,ゆり,そう, もう一度,8,1\n");
         },
         {"data/YURI3章.csv:2: 19 cells, the header has 18 (line 3): an unquoted comma?",
          "data/YURI4章.csv:2: the kind cell holds ' もう一度' and the cell after it a number: "
          "an unquoted comma in the text?"},
         true},
        {"a quote closed only rows later, and one never closed",
         [](const PackCopy& p) {
             p.append("data/YURI3章.csv",
                      "2,ゆり,\"開いたまま,8,1\n3,ゆり,次,8,1\n4,ゆり,\"閉じる,8,1\n");
             // With no second quote the cell runs to the end of the file, which is worded
             // differently.
             p.append("data/YURI4章.csv", "2,ゆり,\"開いたまま,8,1\n3,ゆり,次,8,1\n");
         },
         {"data/YURI3章.csv:2: the double quote on line 3 is not closed until line 5",
          "data/YURI4章.csv:2: the double quote on line 3 is never closed"},
         true},
        {"a script and a dictionary without their header lines",
         [](const PackCopy& p) {
             for (const char* name : {"data/YURI2章.csv", "data/dictionary.csv"}) {
                 const std::string text = p.read(name);
                 // Drops the first line, so the first row slides into the header's place. For the
                 // dictionary that row is 時計塔, which is then skipped, and the step using the term
                 // is told why it is not found. If a file had no line break, find() plus 1 would
                 // wrap to 0 and the text would stay whole.
                 p.write(name, text.substr(text.find('\n') + 1));
             }
         },
         {"data/YURI2章.csv:0: the first line is a step, not the header",
          "data/0章.csv:8: dictionary term '時計塔' is on the first line of dictionary.csv, "
          "which the game skips as the header: is the header line missing?"},
         true},
        {"a user table without its header line",
         [](const PackCopy& p) {
             const std::string text = p.read("data/line_user.csv");
             // The user with id 1 now stands where the header belongs. Other findings may come
             // with this one, as the case does not ask for it alone.
             p.write("data/line_user.csv", text.substr(text.find('\n') + 1));
         },
         {"data/line_user.csv:0: the first line holds data (id 1), not the header"}},
        {"kind cells empty, written as a word, and a row cut short",
         [](const PackCopy& p) {
             // An empty cell and a row that stops before the cell are told apart: row 5 ends in a
             // comma, so its condition is there but empty, while row 4 has just 3 cells. Row 3
             // gets the number to write in place of the word, 8 for talk.
             p.append("data/YURI6章.csv",
                      "2,ゆり,テスト,,1\n3,ゆり,テスト,talk,1\n4,ゆり,テスト\n5,ゆり,テスト,8,\n");
         },
         {"data/YURI6章.csv:2: the kind cell (column 4) is empty",
          "data/YURI6章.csv:3: kind 'talk' is written as a word: the kind cell holds a number, "
          "write 8",
          "data/YURI6章.csv:4: only 3 cells (the header has 18): the condition cell is missing",
          "data/YURI6章.csv:5: the condition cell (column 5) is empty"},
         true},
        {"numbers with blanks around them read as the game reads them",
         [](const PackCopy& p) {
             // No finding may come of these: "8 " is kind 8, "1 " passage 1 and " 2" user 2.
             p.append("data/YURI6章.csv", "2,ゆり,テスト,8 ,1 \n3,, 2,14,1\n");
             // The same for a table: the id and the sender keep their meaning with a blank after
             // them.
             p.replace("data/line_message.csv", "10,2,1,", "10 ,2 ,1,");
         },
         {},
         true},
        {"an unquoted comma in the dictionary",
         [](const PackCopy& p) { p.append("data/dictionary.csv", "鐘,古い鐘、いや,新しい鐘。\n"); },
         {"data/dictionary.csv:9: 3 cells, the header has 2 (line 10): an unquoted comma?"},
         true},
        {"a script saved in Shift-JIS",
         [&](const PackCopy& p) {
             // The header is plain ASCII, so just the three steps hold bytes that are not UTF-8.
             // With every row affected, one finding for the whole file is wanted, unlike the case
             // above where a single bad cell is named by itself.
             p.write("data/YURI3章.csv", header +
                                             "1,\x82\xe4\x82\xe8,\x82\xa0,8,1\n"
                                             "2,\x82\xe4\x82\xe8,\x82\xa2,8,1\n"
                                             "3,\x82\xe4\x82\xe8,\x82\xa4,8,1\n");
         },
         {"data/YURI3章.csv:0: the file is not UTF-8 (3 rows hold other bytes, the first on row "
          "1): the game shows replacement marks; save it as UTF-8"},
         true},
        {"texts that do not fit the boxes the game draws them in",
         [&](const PackCopy& p) {
             // Seven lines. Joined three times they make the 21 lines of the veil text; once, they
             // are the talk text that gives only a notice.
             const std::string lines = "一行目\n二行目\n三行目\n四行目\n五行目\n六行目\n七行目";
             // Each row overfills a different box: the name plate in row 3 with a short text
             // beside it, the veil in row 4, a choice button in row 5 and the text box in row 6.
             // The line breaks inside the quotes belong to the cell and do not count as rows.
             p.append("data/YURI7章.csv",
                      "3,ゆりのおさななじみのとてもながいなまえ,みじかい。,8,1\n"
                      "4,,\"" +
                          lines + "\n" + lines + "\n" + lines +
                          "\",7,1\n"
                          "5,,どうする？,9,1,,,,,,,,,とてもとてもとても長い選択肢の文で、ボタンに"
                          "入りきらないほど続いてしまう,帰る,YURI7A,YURI7B\n"
                          "6,ゆり,\"" +
                          lines + "\",8,0\n");
             // Both scenes of the choice need a script with a step, or the choice would be
             // reported for that as well.
             p.write("data/YURI7A章.csv", header + "1,,a,8,1\n");
             p.write("data/YURI7B章.csv", header + "1,,b,8,1\n");
             // The name put in front pushes this message onto a second line. It is reported at the
             // step that shows it as a notification, not in the message table.
             p.replace("data/line_message.csv", "時計塔に来て。鐘が鳴る前に。",
                       "ヒカル、時計塔に来て。鐘が鳴る前に。");
         },
         {"data/YURI7章.csv:3: speaker name 'ゆりのおさななじみのとてもながいなまえ' is too long "
          "for "
          "the name plate: the player sees 'ゆり",
          "data/YURI7章.csv:4: veil text of 21 lines is ",
          "data/YURI7章.csv:5: choice option 1 'とてもとてもとても長い選択肢の文で",
          "data/0章.csv:4: notification text of 2 lines is cut by the banner after 1, without an "
          "ellipsis",
          "data/YURI7章.csv:6: notice: talk text of 7 lines is taller than the text box"},
         true,
         true},
        {"a missing table",
         [](const PackCopy& p) { p.remove("data/line_user.csv"); },
         {"data/line_user.csv:0: table missing", "data/5章.csv:3: user 2 is not in line_user.csv"}},
    };
    // Each case gets its own copy, so their order does not matter and one cannot spoil another.
    for (const BrokenPack& c : cases) expectFindings(c);
}

// Pack settings of the demo's copy: the checker asks for what they reach, and names the settings
// file and row in what it says about them.
TEST(PackChecker, APacksSettingsDecideWhatIsAskedFor) {
    // Each case writes this file whole, so its settings rows count from 1 and nothing carries over
    // from the demo.
    const std::string settings = "data/pack_settings.csv";
    const std::string head = "setting,values\n";
    const BrokenPack cases[] = {
        {"a short story of its own asks for no other chapter",
         [&](const PackCopy& p) {
             // The story is now only chapters 0 and 1. Under the demo's own chapters a missing
             // script for scene 7 is a finding, as the first table shows; here four scripts go and
             // the report must stay empty.
             p.write(settings, head + "main,Story,btn_main,0,1\n");
             for (const char* scene : {"7", "YURI3", "SAYAKA", "10"})
                 p.remove(std::string("data/") + scene + "章.csv");
         },
         {},
         true},
        {"a chapter the settings list without a script",
         [&](const PackCopy& p) { p.write(settings, head + "main,Story,btn_main,0,1,X\n"); },
         {"data/pack_settings.csv:1: script missing: chapter X has no data/X章.csv",
          "data/chapter_name.csv:0: no title card for X"},
         true},
        {"rows the game cannot take",
         [&](const PackCopy& p) {
             // Row 3 has the pack use fonts/none.ttc for fonts/fakeappW3.ttc. That gives two
             // findings, one for the settings row and one for the font, although fakeappW3.ttc
             // itself is still in the copy.
             p.write(settings,
                     head + "passcode,12\ncolour,red\nfile,fonts/fakeappW3.ttc,fonts/none.ttc\n");
         },
         {"data/pack_settings.csv:1: passcode must be four digits",
          "data/pack_settings.csv:2: unknown setting 'colour'",
          "data/pack_settings.csv:3: file fonts/none.ttc (the pack's fonts/fakeappW3.ttc) is not "
          "in "
          "the pack",
          "fonts/fakeappW3.ttc:0: font missing"},
         true},
        {"the buttons of the settings' own story lines",
         [&](const PackCopy& p) {
             // A button's name gets _01 added to find its picture. The archive needs the pictures
             // of both story lines, but the end-of-chapter screen is expected to ask only for that
             // of the main one.
             p.write(settings, head + "main,Story,btn_case,0,1\nside,Extra,btn_extra,YURI1\n");
         },
         {"res:0: picture btn_case_01.png of the archive",
          "res:0: picture btn_extra_01.png of the archive",
          "res:0: picture btn_case_01.png of the end-of-chapter screen"},
         true},
        {"a branch whose id is not its parent's and one character never returns",
         [&](const PackCopy& p) {
             p.replace("data/2章.csv", ",2A,2B,", ",2AX,2B,");
             // The branch gets a working script under its new name, so the one thing wrong is the
             // id: 2AX is the parent's 2 with two characters after it, not one.
             p.write("data/2AX章.csv", p.read("data/2A章.csv"));
         },
         {"data/2章.csv:5: branch 2AX never returns to scene 2"},
         true},
    };
    for (const BrokenPack& c : cases) expectFindings(c);
}

// A pack whose tables and scripts were saved by a spreadsheet on Windows: a byte order mark
// and CR LF line ends, quoted line breaks included.
TEST(PackChecker, WindowsLineEndsAndByteOrderMarksReadLikePlainFiles) {
    // Rewrites every table and script of the copy and expects the same empty report as for the
    // untouched one.
    PackCopy pack;
    for (const auto& entry : fs::directory_iterator(fs::path(pack.root()) / "data")) {
        const std::string name = "data/" + entry.path().filename().string();
        if (!name.ends_with(".csv")) continue;
        std::string windows = "\xEF\xBB\xBF";
        // Works on bytes, without regard to quotes, so a line break inside a quoted cell becomes
        // CR LF as well.
        for (char c : pack.read(name))
            windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
        pack.write(name, windows);
    }
    EXPECT_EQ(joined(findings(pack.root())), "");
}

// Asks only that the checker gets through and has something to report; which findings come out is
// left open.
TEST(PackChecker, GarbageFilesGiveFindingsNotACrash) {
    PackCopy pack;
    // A fixed start makes the generator give the same sequence of bytes on each run. The
    // arithmetic is unsigned, so it wraps without undefined behaviour.
    uint32_t state = 12345;
    auto garbage = [&](size_t size) {
        std::string bytes;
        // Mostly characters that mean something to a CSV or XML reader, to get deeper than plain
        // noise would. The zero byte in the middle is part of the set, and the -1 below leaves out
        // just the one that ends the literal.
        const char alphabet[] = "\",\n\r_<>&;\0abc9-";
        for (size_t i = 0; i < size; ++i) {
            state = state * 1103515245u + 12345u;
            // About one byte in three is an arbitrary value, the rest come from the alphabet.
            bytes += (state >> 20) % 3 == 0 ? char(state >> 24)
                                            : alphabet[(state >> 16) % (sizeof alphabet - 1)];
        }
        return bytes;
    };
    for (const auto& entry : fs::directory_iterator(fs::path(pack.root()) / "data")) {
        // The generator's state runs on from file to file, so their contents differ. The order of
        // the folder is not fixed, so a file need not get the same bytes on every machine.
        pack.write("data/" + entry.path().filename().string(), garbage(3000));
    }
    pack.write("res/novel_common_0001.plist", garbage(5000));
    // Well-formed XML this time, with a frame that starts at -5 and 99999: it gets past the parser
    // and puts the strain on what is done with the numbers.
    pack.write("res/novel_story_0001.plist",
               "<?xml version=\"1.0\"?><plist><dict><key>frames</key><dict><key>a.png</key><dict>"
               "<key>frame</key><string>{{-5,99999},{1,1}}</string></dict></dict></dict></plist>");
    pack.write("res/novel_fake_0001.png", garbage(100));
    check::CheckResult result = check::checkPack(pack.root());
    // Broken contents do not make a pack unreadable: the folder is there, so the check runs to its
    // end and reports.
    EXPECT_TRUE(result.readable);
    EXPECT_FALSE(result.report.clean());
}

}  // namespace
