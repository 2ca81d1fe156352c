// The term dictionary: its pages of three terms, newest first, the page buttons, the window's
// openers and what a wrong stored count or list does.
#include <gtest/gtest.h>

#include "engine/render/label.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/paged_area.h"
#include "game/gameplay/Layer_GamePlay.h"
#include "game/screens/DictionaryData.h"
#include "game/screens/Layer_Dictionary.h"
#include "game/screens/Layer_PauseGame.h"
#include "game/screens/Layout_Dictionary.h"
#include "game/state/PersistentKeys.h"
#include "menus_fixture.h"

namespace menus_test {
namespace {

class Dictionary : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        writeTable("dictionary.csv",
                   "term,explanation\n"
                   "塔,古い塔。\n"
                   "鐘,夜に鳴る鐘。\n"
                   "鍵,\"銀の鍵, 小さい\"\n"
                   "鐘,二つ目の行は読まれない。\n"
                   "霧,朝の霧。\n"
                   "長文," + std::string(40, 'x') + "のように長い説明は幅で折り返される。" +
                       std::string(60, 'y') + "\n");
    }
    // Unlocks the terms in order, as the story does: the last one is the newest.
    void unlock(const std::vector<std::string>& terms) {
        for (const std::string& t : terms) {
            game().addDictionaryToList(t);
            game().setNumberDictionaryActivated(game().getNumberDictionaryActivated() + 1);
        }
    }
    Layer_Dictionary* openWindow() {
        auto* window = createScreen<Layer_Dictionary>();
        root()->addChild(window, 6);
        harness().advanceFrames(1);
        return window;
    }
    // The terms a page shows once it is built.
    static std::vector<std::string> termsOn(Layer_Dictionary* w, int page) {
        auto* layout = dynamic_cast<Layout_Dictionary*>(w->pageView()->page(page));
        std::vector<std::string> terms;
        if (layout == nullptr) return terms;
        layout->build();
        for (size_t i = 0; i < layout->list()->itemCount(); ++i) {
            auto* word = dynamic_cast<engine::Label*>(layout->list()->item(i)->children()[0]);
            terms.push_back(word ? word->text() : "?");
        }
        return terms;
    }
};

TEST(DictionaryPages, ThreeTermsToAPage) {
    const std::pair<int, int> cases[] = {{-4, 0}, {0, 0}, {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}};
    for (auto [terms, pages] : cases) EXPECT_EQ(Layer_Dictionary::pageCountFor(terms), pages);
}

TEST(DictionaryList, TermsAreTheTextsBeforeEachSeparator) {
    using V = std::vector<std::string>;
    EXPECT_EQ(splitDictionaryList(""), V{});
    EXPECT_EQ(splitDictionaryList("鐘_塔_"), (V{"鐘", "塔"}));
    EXPECT_EQ(splitDictionaryList("鐘_塔"), V{"鐘"}) << "a last piece without _ is no term";
}

TEST_F(Dictionary, ExplanationsComeFromTheFirstRowOfATerm) {
    const DictionaryExplanations table = DictionaryExplanations::read();
    ASSERT_NE(table.find("鐘"), nullptr);
    EXPECT_EQ(*table.find("鐘"), "夜に鳴る鐘。");
    EXPECT_EQ(*table.find("鍵"), "銀の鍵, 小さい");
    EXPECT_EQ(table.find("幽霊"), nullptr);

    DictionaryData* data = DictionaryData::create();
    data->parseDataFromCSV("幽霊", &table);
    EXPECT_EQ(data->getDictionaryWord(), "");
    EXPECT_EQ(data->getDictionaryExplanation(), "");
    data->parseDataFromCSV("霧");  // reads the file itself
    EXPECT_EQ(data->getDictionaryExplanation(), "朝の霧。");
    data->parseDataFromCSV("");
    EXPECT_EQ(data->getDictionaryWord(), "");
}

TEST_F(Dictionary, ThreeTermsMakeOnePageWithoutButtons) {
    unlock({"塔", "鐘", "鍵"});
    Layer_Dictionary* w = openWindow();
    EXPECT_EQ(w->pageView()->pageCount(), 1);
    EXPECT_EQ(termsOn(w, 0), (std::vector<std::string>{"鍵", "鐘", "塔"}));
    EXPECT_EQ(w->nextButton(), nullptr);
    EXPECT_EQ(w->previousButton(), nullptr);
}

TEST_F(Dictionary, PagesHoldTheNewestFirstAndTheButtonsFollowThePage) {
    unlock({"塔", "鐘", "鍵", "霧", "長文", "幽霊", "月"});
    Layer_Dictionary* w = openWindow();
    ASSERT_EQ(w->pageView()->pageCount(), 3);
    // The page on screen and its neighbour are laid out at once, the page beyond on the turn.
    auto built = [w](int page) {
        return static_cast<Layout_Dictionary*>(w->pageView()->page(page))->isBuilt();
    };
    EXPECT_TRUE(built(0));
    EXPECT_TRUE(built(1));
    EXPECT_FALSE(built(2));
    tapNode(w->nextButton());
    advance(0.5);
    EXPECT_TRUE(built(2));
    tapNode(w->previousButton());
    advance(0.5);
    EXPECT_EQ(termsOn(w, 0), (std::vector<std::string>{"月", "幽霊", "長文"}));
    EXPECT_EQ(termsOn(w, 2), (std::vector<std::string>{"塔"}));
    ASSERT_NE(w->nextButton(), nullptr);
    EXPECT_TRUE(w->nextButton()->isVisible());
    EXPECT_FALSE(w->previousButton()->isVisible());

    advance(1.0);  // the next button's entrance
    struct Step {
        bool next;
        int page;
        bool previousShown, nextShown;
    };
    for (const Step s : {Step{true, 1, true, true}, Step{true, 2, true, false},
                         Step{true, 2, true, false}, Step{false, 1, true, true},
                         Step{false, 0, false, true}}) {
        if (s.next && w->nextButton()->isVisible()) tapNode(w->nextButton());
        if (!s.next) tapNode(w->previousButton());
        advance(0.5);
        EXPECT_EQ(w->pageView()->currentPage(), s.page);
        EXPECT_EQ(w->previousButton()->isVisible(), s.previousShown) << s.page;
        EXPECT_EQ(w->nextButton()->isVisible(), s.nextShown) << s.page;
    }

    // A missing term shows with an empty explanation; a long one wraps and the item grows.
    auto* page0 = dynamic_cast<Layout_Dictionary*>(w->pageView()->page(0));
    auto explanationOf = [&](size_t i) {
        return dynamic_cast<engine::Label*>(page0->list()->item(i)->children()[2]);
    };
    EXPECT_EQ(explanationOf(1)->text(), "");
    engine::Label* longOne = explanationOf(2);
    EXPECT_GT(longOne->lineCount(), 1);
    EXPECT_EQ(longOne->lineHeight(), 32);
    EXPECT_LE(longOne->contentSize().width, page0->list()->contentSize().width - 60);
    EXPECT_GT(page0->list()->item(2)->contentSize().height,
              page0->list()->item(1)->contentSize().height + 32);
}

// A stored count that disagrees with the stored list builds pages for the listed terms only:
// never millions of empty pages, never a page count below zero.
TEST_F(Dictionary, AWrongStoredCountBuildsPagesForTheTermsThatExist) {
    unlock({"塔", "鐘", "鍵", "霧"});
    const std::pair<int, int> cases[] = {{100, 2}, {2000000000, 2}, {-7, 0}, {4, 2}, {2, 1}};
    for (auto [count, pages] : cases) {
        game().setNumberDictionaryActivated(count);
        Layer_Dictionary* w = openWindow();
        EXPECT_EQ(w->pageView()->pageCount(), pages) << count;
        w->removeFromParent();
    }
}

// One opening reads the dictionary file once, however many terms its pages show.
TEST_F(Dictionary, OneOpeningReadsTheFileOnce) {
    unlock({"塔", "鐘", "鍵", "霧", "長文", "幽霊", "月"});
    const auto& files = engine::ResourceFiles::instance();
    const size_t before = files.readCount("dictionary.csv");
    Layer_Dictionary* w = openWindow();
    EXPECT_EQ(w->pageView()->pageCount(), 3);
    EXPECT_EQ(files.readCount("dictionary.csv"), before + 1);
}

TEST_F(Dictionary, TheTitleOpensItAtOnceOrSaysThereIsNothingYet) {
    Layer_Top* top = openTitle();
    tapNode(labelWithText(top, "用語辞典"));
    ASSERT_EQ(device().messageBoxes.size(), 1u);
    EXPECT_EQ(device().messageBoxes[0].message, "ストーリーを読み進めると追加されます。");
    EXPECT_EQ(childOfType<Layer_Dictionary>(top), nullptr);

    unlock({"塔"});
    tapNode(labelWithText(top, "用語辞典"));
    auto* w = childOfType<Layer_Dictionary>(top);
    ASSERT_NE(w, nullptr) << "opened at once, without a screen change";
    EXPECT_EQ(w->zOrder(), Layer_Top::kZOverlay);
    advance(1.0);
    // Taps on the window never reach the title; the close button takes it away.
    harness().tap({375, 300});
    EXPECT_EQ(childOfType<Layer_Dictionary>(top), w);
    tapNode(buttonNamed(w, "btn_popupclose.png"));
    EXPECT_EQ(childOfType<Layer_Dictionary>(top), nullptr);
    EXPECT_EQ(root()->children().size(), 1u) << "the title stays alone";
}

TEST_F(Dictionary, ThePauseMenuAndTheStorysButtonOpenIt) {
    writeScript("3", {{.action = 8, .text = "一"}, {.action = 8, .text = "二"}});
    Layer_GamePlay* play = startStory("3", 1);
    advance(1.0);
    if (Utils::getInstance().isRunningActionText()) tapStory();

    // The story's own button (shown when a term is found) opens it even with nothing unlocked:
    // only the dim and the close button.
    play->openLayerDictionary(play->dictionaryButton);
    auto* empty = childOfType<Layer_Dictionary>(play);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->zOrder(), Layer_GamePlay::kZDictionary);
    EXPECT_EQ(empty->pageView()->pageCount(), 0);
    advance(1.0);
    tapNode(buttonNamed(empty, "btn_popupclose.png"));
    ASSERT_EQ(childOfType<Layer_Dictionary>(play), nullptr);

    // The pause menu: the message while nothing is unlocked (the menu stays), then the window
    // in the menu's place.
    tapNode(play->findChild(Layer_GamePlay::kTagPauseButton));
    advance(1.0);
    auto* menu = childOfType<Layer_PauseGame>(play);
    ASSERT_NE(menu, nullptr);
    tapNode(menu->dictionaryButton());
    EXPECT_EQ(device().messageBoxes.size(), 1u);
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), menu);
    unlock({"塔", "鐘"});
    tapNode(menu->dictionaryButton());
    auto* w = childOfType<Layer_Dictionary>(play);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->zOrder(), Layer_GamePlay::kZOverlay);
    EXPECT_EQ(childOfType<Layer_PauseGame>(play), nullptr);
    EXPECT_EQ(termsOn(w, 0), (std::vector<std::string>{"鐘", "塔"}));
    EXPECT_EQ(storedStep(), 1);
}

}  // namespace
}  // namespace menus_test
