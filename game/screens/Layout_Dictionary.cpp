// A page of the term dictionary.
#include "game/screens/Layout_Dictionary.h"

#include <algorithm>

#include "engine/render/color_layer.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/list_area.h"
#include "engine/widgets/panel.h"
#include "game/base/GameWords.h"
#include "game/base/SpriteOrEmpty.h"

namespace {

// Lays out one dictionary page in two stages. create() and init() only record the page number and
// the shared book; build() later raises built_, has constructLayout() make the card, heading and
// list, and has showDictionary() fill the list through appendTerm(). built_ and list_ guard the
// two steps, so either one called too early returns without effect.
constexpr const char* kBlackFont = "fonts/NotoSerifJP-Black.otf";
constexpr const char* kLightFont = "fonts/NotoSerifJP-Light.otf";
constexpr float kHeadingFontSize = 36;
constexpr float kTermFontSize = 36;
constexpr float kExplanationFontSize = 30;
constexpr float kExplanationLineHeight = 32;
constexpr float kSideMargin = 30;
constexpr float kRuleHeight = 2;

}  // namespace

Layout_Dictionary* Layout_Dictionary::create(int page, std::shared_ptr<const DictionaryBook> book) {
    return engine::createAutoreleased<Layout_Dictionary>(page, std::move(book));
}

bool Layout_Dictionary::init(int page, std::shared_ptr<const DictionaryBook> book) {
    page_ = page;
    book_ = std::move(book);
    return Layout_Base::init();
}

void Layout_Dictionary::build() {
    if (built_) return;
    // Raised before constructLayout(), which returns at once while it is false.
    built_ = true;
    constructLayout();
    showDictionary();
}

void Layout_Dictionary::constructLayout() {
    // list_ also marks that the card exists, so a repeated call adds no second card.
    if (!built_ || list_ != nullptr) return;
    const float w = screenSize.width;
    const float h = screenSize.height;
    engine::Sprite* card = spriteOrEmpty(kCardFrame);
    card->setPosition(w / 2, h / 2 + 50);
    addChild(card, 1);
    const engine::Size cardSize = card->contentSize();

    auto* heading = engine::Label::create(game_words::word(kHeading), kBlackFont, kHeadingFontSize);
    const float headingHeight = heading->contentSize().height;
    heading->setPosition(cardSize.width / 2, cardSize.height - headingHeight / 2 - 50);
    card->addChild(heading);

    // With a card 900 high and a heading 50 high, the heading's bottom edge is at 800 and the list
    // is 740 high; standing at 20 it ends at 760, 40 below the heading.
    const float listHeight = heading->position().y - headingHeight / 2 - 60;
    list_ = engine::ListArea::create({cardSize.width, std::max(0.0f, listHeight)});
    list_->setPosition(0, 20);
    card->addChild(list_, 3);
}

void Layout_Dictionary::showDictionary() {
    // The negative page is refused here because the cast below would turn it into a huge index.
    // Nothing stops a second call from appending the same terms again; build() is what limits it
    // to one.
    if (!book_ || list_ == nullptr || page_ < 0) return;
    // Page 2 starts at index 6; in a book of 8 terms the loop adds 6 and 7 and stops.
    const size_t first = static_cast<size_t>(page_) * DictionaryBook::kTermsPerPage;
    for (size_t i = first; i < book_->terms.size() && i < first + DictionaryBook::kTermsPerPage;
         ++i) {
        appendTerm(book_->terms[i]);
    }
}

// One term: the term, a white rule 5 under it, the explanation 10 under the rule, 20 of margin
// below; 30 of margin on the left.
void Layout_Dictionary::appendTerm(const std::string& term) {
    const float listWidth = list_->contentSize().width;
    const float textWidth = std::max(1.0f, listWidth - 2 * kSideMargin);

    DictionaryData* data = DictionaryData::create();
    data->parseDataFromCSV(term, &book_->explanations);

    auto* word = engine::Label::create(term, kBlackFont, kTermFontSize, textWidth);
    auto* rule = engine::ColorLayer::create({255, 255, 255, 255}, {textWidth, kRuleHeight});
    auto* explanation = engine::Label::create(data->getDictionaryExplanation(), kLightFont,
                                              kExplanationFontSize, textWidth);
    // Set before the size is read below, since the item's height depends on it.
    explanation->setLineHeight(kExplanationLineHeight);

    const engine::Size ws = word->contentSize();
    const engine::Size es = explanation->contentSize();
    // The same gaps are walked downwards below. A term 50 high and an explanation 64 high give
    // 151: the term's centre is at 126, ruleY at 95 and the explanation's centre at 52, which
    // leaves the 20 of margin under it.
    const float itemHeight = ws.height + 5 + kRuleHeight + 10 + es.height + 20;
    auto* item = engine::Panel::create({listWidth, itemHeight});

    word->setPosition(ws.width / 2 + kSideMargin, itemHeight - ws.height / 2);
    const float ruleY = word->position().y - ws.height / 2 - 5 - kRuleHeight / 2;
    rule->setPosition(kSideMargin, ruleY);
    explanation->setPosition(es.width / 2 + kSideMargin,
                             ruleY - kRuleHeight / 2 - 10 - es.height / 2);
    item->addChild(word);
    item->addChild(rule);
    item->addChild(explanation);
    list_->append(item);
}
