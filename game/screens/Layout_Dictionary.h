// Layout_Dictionary: one page of the term dictionary: the dark card with the heading "用語辞典"
// and a vertical list of up to three terms, each with a white rule and its explanation under it.
//
// A page is laid out by build(), which the window calls for the page on screen and its
// neighbours: a book of hundreds of pages opens without laying out the pages nobody looks at.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/base/Layout_Base.h"
#include "game/screens/DictionaryData.h"

namespace engine {
class ListArea;
}

// What the pages of one opening of the dictionary show: the unlocked terms, newest first, and
// the explanations, read once for all pages.
struct DictionaryBook {
    static constexpr int kTermsPerPage = 3;
    std::vector<std::string> terms;
    DictionaryExplanations explanations;
};

class Layout_Dictionary : public Layout_Base {
  public:
    static constexpr const char* kCardFrame = "bg_worddictionary.png";
    static constexpr const char* kHeading = "用語辞典";

    static Layout_Dictionary* create(int page, std::shared_ptr<const DictionaryBook> book);
    virtual bool init(int page, std::shared_ptr<const DictionaryBook> book);

    // The card, heading and list, once build() has been asked for.
    void constructLayout() override;
    // Appends the page's terms (the page index times three onwards, up to three) to the list.
    void showDictionary();
    // Lays the page out and shows its terms, the first time only.
    void build();
    bool isBuilt() const { return built_; }

    int pageIndex() const { return page_; }
    engine::ListArea* list() const { return list_; }
    std::string typeName() const override { return "Layout_Dictionary"; }

  private:
    using Layout_Base::init;
    void appendTerm(const std::string& term);

    int page_ = 0;
    bool built_ = false;
    engine::ListArea* list_ = nullptr;
    std::shared_ptr<const DictionaryBook> book_;
};
