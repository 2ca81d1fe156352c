// The character profiles: the rows of profile.csv, the page layout, the fades and page turns,
// and the two openers (the title, and the passcode lock's hint with the way back to the lock).
#include <gtest/gtest.h>

#include "engine/render/label.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/paged_area.h"
#include "engine/widgets/scroll_area.h"
#include "game/phone/Layer_EnterPassCode.h"
#include "game/screens/Layer_Profile.h"
#include "game/screens/Layout_Profile.h"
#include "game/screens/ProfileData.h"
#include "game/state/AccessSettings.h"
#include "game/storydata/CsvParser.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

// Stands as row 0 of each table built here, so the first character is read with row index 1. On
// its own it makes a table without characters.
constexpr const char* kHeader = "name,portrait,subtitle,paragraph,description,red,green,blue\n";

// The table is written before a test opens the title, and a test that needs other rows writes
// profile.csv again before opening it.
class Profiles : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        // The rows differ on purpose: the first leaves the paragraph column empty, the second
        // names the player inside its paragraph, and the three colour values of a row are unequal,
        // so swapped channels would show.
        writeTable("profile.csv", std::string(kHeader) +
                                      "ヒカル,img_profile_hikaru.png,主人公,,ヒカルは二年生。,10,20,30\n"
                                      "なつみ,img_profile_natsumi.png,友達,好きなもの：ヒカル,明るい。,255,170,60\n"
                                      "ゆり,img_profile_yuri.png,幼なじみ,,静か。,1,2,3\n");
    }
    // Taps the title's profile button and waits for the change to end.
    Layer_Profile* openFromTitle(Layer_Top* top, double wait = 1.1) {
        // The title is kept so that a test can still look at its isChangingLayer flag later. A
        // wait shorter than 1.1 returns while the change is still running, and the cast gives null
        // if the screen is not there yet, which is why callers assert the result.
        top_ = top;
        tapNode(buttonNamed(top, "btn_top_profiel.png"));
        advance(wait);
        return dynamic_cast<Layer_Profile*>(top->findChild(Layer_Profile::kTag));
    }
    // The finger moves against the page order: 400 to the left brings the next page, 400 to the
    // right the one before.
    void swipe(Layer_Profile* p, bool toNext, double seconds = 0.15) {
        const engine::Vec2 mid = centreOf(p->pageView());
        harness().drag(mid, {mid.x + (toNext ? -400.0f : 400.0f), mid.y}, seconds);
    }
    Layer_Top* top_ = nullptr;
    static bool fadedIn(Layout_Profile* page) {
        return page->nameLabel()->opacity() == 255 && page->subtitleLabel()->opacity() == 255 &&
               page->textView()->opacity() == 255;
    }
};

// Columns count from zero: column 2, the subtitle, comes back from getProfileBiography, and column
// 3, the paragraph, from getProfileHobby. Renaming or swapping either side alone would put the
// texts in each other's place.
TEST_F(Profiles, RowsFillTheRecordWithColumnsTwoAndThreeCrosswise) {
    CsvParser parser(",");
    parser.appendText(std::string(kHeader) +
                          "あ,p.png,sub,para,desc,300,-5,12x\n"
                          "い,q.png,,,,99999999999,abc, 7\n",
                      "\n");
    ProfileData* data = ProfileData::create();
    data->parseDataFromCSV(&parser, 1);
    EXPECT_EQ(data->getProfileName(), "あ");
    EXPECT_EQ(data->getProfileAvatar(), "p.png");
    EXPECT_EQ(data->getProfileBiography(), "sub");
    EXPECT_EQ(data->getProfileHobby(), "para");
    EXPECT_EQ(data->getProfileDescription(), "desc");
    // Colour cells are held to a channel's range.
    EXPECT_EQ(data->getNameColorRed(), 255);
    EXPECT_EQ(data->getNameColorGreen(), 0);
    // The digits in front count and the rest of the cell is dropped: "12x" gives 12.
    EXPECT_EQ(data->getNameColorBlue(), 12);
    // The same record is filled a second time, so each column must replace what row 1 left, even
    // with an empty cell.
    data->parseDataFromCSV(&parser, 2);
    // 99999999999 does not fit a 32-bit int and must still end at 255 rather than wrap. A cell
    // without digits gives 0, and a leading space is skipped, so " 7" gives 7.
    EXPECT_EQ(data->getNameColorRed(), 255);
    EXPECT_EQ(data->getNameColorGreen(), 0);
    EXPECT_EQ(data->getNameColorBlue(), 7);
    // Without a parser the record goes back to its defaults. Green shows this best: row 2 left it
    // at 0, and the default is 255.
    data->parseDataFromCSV(nullptr, 0);
    EXPECT_EQ(data->getProfileName(), "");
    EXPECT_EQ(data->getNameColorGreen(), 255);
}

TEST_F(Profiles, APageShowsTheNameColouredAndTheTextsWithThePlayersName) {
    game().setUserName("ミナト");
    Layer_Profile* p = openFromTitle(openTitle());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->zOrder(), Layer_Profile::kZInOpener);
    ASSERT_EQ(p->pageView()->pageCount(), 3);

    Layout_Profile* hero = p->page(0);
    EXPECT_EQ(hero->nameLabel()->text(), "ミナト");
    // The row's colour goes to the first letter alone; the second is already white. The letter is
    // taken from the name as shown, so it is the first sign of the player's name and not of the
    // one in the table.
    auto* first = hero->nameLabel()->letter(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->color(), (engine::Color3{10, 20, 30}));
    EXPECT_EQ(hero->nameLabel()->letter(1)->color(), (engine::Color3{255, 255, 255}));
    EXPECT_EQ(hero->subtitleLabel()->text(), "主人公");
    const auto& heroTexts = hero->textView()->content()->children();
    ASSERT_EQ(heroTexts.size(), 1u) << "no paragraph for an empty column 3";
    EXPECT_EQ(static_cast<engine::Label*>(heroTexts[0])->text(), "ミナトは二年生。");

    Layout_Profile* friendPage = p->page(1);
    const auto& texts = friendPage->textView()->content()->children();
    ASSERT_EQ(texts.size(), 2u);
    // The description is added first and the paragraph second, and the casts below rely on that
    // order.
    auto* description = static_cast<engine::Label*>(texts[0]);
    auto* paragraph = static_cast<engine::Label*>(texts[1]);
    EXPECT_EQ(paragraph->text(), "好きなもの：ミナト");
    // Y grows upwards, so maxY is a text's top edge. With an inner height H and a description of
    // height d, the description fills H down to H - d, and the paragraph's top lies at H - d - 20.
    const float descriptionBottom = description->boundingBox().minY();
    EXPECT_NEAR(descriptionBottom - paragraph->boundingBox().maxY(), 20, 0.01);
    EXPECT_NEAR(description->boundingBox().maxY(), friendPage->textView()->innerSize().height, 0.01);
}

TEST_F(Profiles, TheLongestAcceptedNameStaysLeftOfThePortraitOverItsWholeUnderlineAtEveryTextSize) {
    // Sixteen times three letters is 48, and the two added below make 50.
    std::string longest;
    for (int i = 0; i < 16; ++i) longest += "さくら";
    longest += "さく";  // 50 letters, as many as the name field takes
    for (const int percent : {100, 125, 150}) {
      for (const std::string& name : {std::string("ミナト"), std::string("Alexander"), longest}) {
        SCOPED_TRACE(std::to_string(percent) + "% " + name);
        // Text size and name are set before the screen opens, so each round measures a page built
        // with both.
        access_options::setTextSizePercent(percent);
        game().setUserName(name);
        Layer_Profile* p = openFromTitle(openTitle());
        ASSERT_NE(p, nullptr);
        Layout_Profile* hero = p->page(0);
        const engine::Rect label = hero->nameLabel()->boundingBox();
        EXPECT_GE(label.minX(), 0);
        engine::Node* portrait = nullptr;
        engine::Node* rule = nullptr;
        // The portrait and the underline are found by their kind among the page's children. If a
        // page gets a second image button or colour layer, the last one found is measured.
        for (engine::Node* child : hero->children()) {
            if (dynamic_cast<engine::ImageButton*>(child) != nullptr) portrait = child;
            if (child->typeName() == "ColorLayer") rule = child;
        }
        ASSERT_NE(portrait, nullptr);
        ASSERT_NE(rule, nullptr);
        EXPECT_LE(label.maxX(), portrait->boundingBox().minX());
        EXPECT_GE(rule->boundingBox().maxX(), label.maxX()) << "the underline runs under it all";
        // A short name keeps size 50 at all three percentages, so the text size setting does not
        // enlarge it.
        if (name == "ミナト") {
            EXPECT_EQ(hero->nameLabel()->fontSize(), 50);
        }
        if (name == longest) {
            EXPECT_NE(hero->nameLabel()->text(), longest) << "cut";
        }
        p->removeFromParent();
        advance(0.1);
      }
    }
}

TEST_F(Profiles, TextsFadeInOneAfterAnotherAndStayOnPagesSeenBefore) {
    Layer_Top* top = openTitle();
    Layer_Profile* p = openFromTitle(top, 0.6);  // the midpoint: the screen is there, still dark
    ASSERT_NE(p, nullptr);
    Layout_Profile* first = p->page(0);
    EXPECT_EQ(first->nameLabel()->opacity(), 0);
    // 0.6 and 0.5 make the 1.1 seconds of the whole change. Half a second later the name is full
    // while the subtitle has not begun, which shows that the fades run in turn.
    advance(0.5);  // the change ends: the opener starts the fades
    advance(0.5);
    EXPECT_EQ(first->nameLabel()->opacity(), 255);
    EXPECT_EQ(first->subtitleLabel()->opacity(), 0);
    advance(1.5);
    EXPECT_TRUE(fadedIn(first));

    tapNode(p->nextButton());
    // Were this tap counted, the page reached would be 2 and not 1.
    tapNode(p->nextButton());  // a second tap during the turn is ignored
    advance(0.4);
    EXPECT_EQ(p->pageView()->currentPage(), 1);
    Layout_Profile* second = p->page(1);
    advance(0.5);
    EXPECT_EQ(second->nameLabel()->opacity(), 255);
    EXPECT_EQ(second->subtitleLabel()->opacity(), 0);
    advance(0.9);
    EXPECT_GT(second->subtitleLabel()->opacity(), 0);
    EXPECT_TRUE(p->previousButton()->isVisible());

    tapNode(p->previousButton());
    advance(0.4);
    EXPECT_EQ(p->pageView()->currentPage(), 0);
    EXPECT_TRUE(fadedIn(first)) << "a page seen before is visible at once";
    EXPECT_FALSE(p->previousButton()->isVisible());
}

// The opener's fade call comes half a second after the screen appears. A player who swipes
// away before that still gets the first page faded in when coming back to it.
TEST_F(Profiles, TheFirstPageFadesInAlsoAfterAQuickSwipeAway) {
    Layer_Profile* p = openFromTitle(openTitle(), 0.5);
    ASSERT_NE(p, nullptr);
    swipe(p, true, 0.05);
    advance(0.35);  // the turn has ended before the opener's call
    ASSERT_EQ(p->pageView()->currentPage(), 1);
    // Guards the timing of the test: if the change were over by now, the opener's call would have
    // come before the turn ended and the case would not be tested.
    ASSERT_TRUE(top_->isChangingLayer) << "the opener's change still runs";
    advance(2.5);
    EXPECT_TRUE(fadedIn(p->page(1)));
    // The first page was left before its texts had faded in, so coming back must start its fades;
    // the wait covers the turn and all three of them.
    swipe(p, false);
    advance(2.6);
    ASSERT_EQ(p->pageView()->currentPage(), 0);
    EXPECT_TRUE(fadedIn(p->page(0)));
}

TEST_F(Profiles, AnEmptyTableShowsAnEmptyScreenThatStillCloses) {
    writeTable("profile.csv", kHeader);
    Layer_Top* top = openTitle();
    Layer_Profile* p = openFromTitle(top);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pageView()->pageCount(), 0);
    // With no page there is nothing to turn to or fade, and both calls must pass without touching
    // a page.
    tapNode(p->nextButton());
    p->animateProfile();
    advance(1.0);
    tapNode(buttonNamed(p, "btn_back.png"));
    advance(1.1);
    EXPECT_EQ(top->findChild(Layer_Profile::kTag), nullptr);
    EXPECT_FALSE(top->isChangingLayer);
}

// The lock's hint: the profiles over the lock, and back to the lock with its digits.
TEST_F(Profiles, TheLocksHintOpensThemAndTheWayBackKeepsTheDigits) {
    int opened = 0;
    auto* lock = Layer_EnterPassCode::create([&opened] { ++opened; });
    root()->addChild(lock, 10);
    advance(0.1);
    auto key = [lock](int digit) -> engine::Node* {
        for (engine::Node* child : lock->children()) {
            auto* b = dynamic_cast<engine::ImageButton*>(child);
            // The action tag alone does not settle that a button is a digit key, so the picture's
            // name must also begin with "btn_num_"; rfind from position 0 tests just that
            // beginning.
            if (b && b->actionTag() == digit && b->normalImage().rfind("btn_num_", 0) == 0) return b;
        }
        return nullptr;
    };
    tapNode(key(4));
    tapNode(key(7));
    tapNode(labelWithText(lock, "ヒント"));
    advance(0.6);
    auto* p = dynamic_cast<Layer_Profile*>(lock->findChild(Layer_Profile::kTag));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->zOrder(), 6);
    advance(0.5);
    advance(0.5);
    EXPECT_EQ(p->page(0)->nameLabel()->opacity(), 255);
    // Taps on the profiles reach neither the lock's keys nor anything else.
    harness().tap(centreOf(key(3)));
    // 3 is the digit that would come next in 4736, so a tap passing through would leave "473"
    // here.
    EXPECT_EQ(lock->entry(), "47");

    tapNode(buttonNamed(p, "btn_back.png"));
    advance(1.1);
    EXPECT_EQ(lock->findChild(Layer_Profile::kTag), nullptr);
    EXPECT_EQ(lock->entry(), "47");
    // No code is stored in this test, so the lock expects its default 4736: the kept 4 and 7 plus
    // 3 and 6 complete it. Had the hint cleared the entry, two digits would not open it.
    tapNode(key(3));
    tapNode(key(6));
    advance(0.6);
    EXPECT_EQ(opened, 1) << "the digits typed before the hint count";
}

}  // namespace
}  // namespace menus_test
