// The term dictionary's window: dimmer, close button, pages and page buttons.
#include "game/screens/Layer_Dictionary.h"

#include <algorithm>
#include <memory>

#include "engine/core/action.h"
#include "engine/render/color_layer.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/paged_area.h"
#include "game/base/ButtonPulse.h"
#include "game/base/Utils.h"
#include "game/screens/Layout_Dictionary.h"
#include "game/screens/PageIndicatorStyle.h"
#include "game/state/AccessSettings.h"
#include "game/state/GameController.h"

namespace {

// Shows the stored terms as pages over a dimmed screen and fills the pages lazily. constructLayout
// adds every page as a light shell sharing one DictionaryBook, and buildAround then builds just
// the current page and its neighbours. Each finished turn comes back through pageViewEvent, which
// builds the next neighbours and updates the page buttons. Those buttons exist only when there are
// at least two pages, so code that touches them must allow for null.
constexpr double kDimSeconds = 0.3;
constexpr uint8_t kDimOpacity = 128;
constexpr float kIndicatorLift = 50;

}  // namespace

int Layer_Dictionary::pageCountFor(int terms) {
    if (terms <= 0) return 0;
    // Division rounded up, so a partly filled last page still counts. If a page held 4 terms, 8
    // would give 2 + 0 = 2 pages and 9 would give 2 + 1 = 3.
    return terms / DictionaryBook::kTermsPerPage + (terms % DictionaryBook::kTermsPerPage ? 1 : 0);
}

void Layer_Dictionary::constructLayout() {
    Layer_Base::constructLayout();
    swallowEveryTouch();

    auto* dim = engine::ColorLayer::create({0, 0, 0, 255});
    dim->setOpacity(0);
    // 128 of 255 leaves the screen beneath about half visible. The duration passes through the
    // accessibility options, which may change it.
    dim->startAction(engine::act::fadeTo(access_options::fadeSeconds(kDimSeconds), kDimOpacity));
    addChild(dim, kZDim);

    auto* close = engine::ImageButton::create("btn_popupclose.png");
    close->onClick([this](engine::Node* s) { onClickCloseMenu(s); });
    const engine::Size closeSize = close->contentSize();
    close->setPosition(screenOrigin.x + screenSize.width - closeSize.width / 2 - 20,
                       screenOrigin.y + screenSize.height - closeSize.height / 2 - 20);
    addChild(close, kZButtons);
    runButtonPulse(close);

    pageView_ = engine::PagedArea::create(screenSize);
    pageView_->setPosition(screenOrigin);
    pageView_->onPageEvent(
        [this](engine::PagedArea* sender, engine::PageEvent type) { pageViewEvent(sender, type); });
    stylePageIndicator(pageView_, kIndicatorLift);
    addChild(pageView_, kZPages);

    // The pages come from the stored count, bounded by the terms the stored list holds: a count
    // that went wrong can neither build pages of nothing nor hide terms that are there.
    auto& game = GameController::getInstance();
    // The list is split and the explanations are read once; the pages share ownership of the
    // result instead of each reading it again.
    auto book = std::make_shared<DictionaryBook>();
    book->terms = splitDictionaryList(game.getListDictionary());
    book->explanations = DictionaryExplanations::read();
    const int stored = std::max(0, game.getNumberDictionaryActivated());
    // The smaller number wins: a stored count of 12 with 9 terms in the list gives pages for 9,
    // and a negative count has already become 0, which gives none.
    const int pages = pageCountFor(std::min<long>(stored, static_cast<long>(book->terms.size())));
    for (int i = 0; i < pages; ++i) pageView_->addPage(Layout_Dictionary::create(i, book));

    // The opening page is reached without a turn, so it and its right neighbour are built here.
    buildAround(0);
    if (pages >= 2) addPageButtons();
}

void Layer_Dictionary::buildAround(int page) {
    // Page 3 builds 2, 3 and 4, so the next turn either way lands on a page that is ready. At the
    // ends the range runs one past the pages; a null from page() stays null through the cast and
    // is skipped. Neighbouring turns overlap, so build() gets called again on the same page and
    // must tolerate that.
    for (int i = page - 1; i <= page + 1; ++i) {
        if (auto* layout = dynamic_cast<Layout_Dictionary*>(pageView_->page(i))) layout->build();
    }
}

void Layer_Dictionary::addPageButtons() {
    next_ = engine::ImageButton::create("btn_pagenext.png");
    next_->onClick([this](engine::Node* s) { onClickNextPageMenu(s); });
    const engine::Size nextSize = next_->contentSize();
    next_->setPosition(screenOrigin.x + screenSize.width - nextSize.width / 2 - 20,
                       screenOrigin.y + Utils::getBannerAdHeight() + nextSize.height / 2 + 20);
    addChild(next_, kZButtons);
    runButtonPulse(next_);

    previous_ = engine::ImageButton::create("btn_pageprev.png");
    previous_->onClick([this](engine::Node* s) { onClickPreviousPageMenu(s); });
    previous_->setPosition(screenOrigin.x + previous_->contentSize().width / 2 + 20,
                           next_->position().y);
    addChild(previous_, kZButtons);

    pageView_->showPage(0);
    // Set directly for the first page; pageViewEvent takes over from the first turn.
    previous_->setVisible(false);
}

void Layer_Dictionary::onClickCloseMenu(engine::Node* /*sender*/) {
    removeFromParent();
}

void Layer_Dictionary::onClickNextPageMenu(engine::Node* /*sender*/) {
    const int current = pageView_->currentPage();
    // Guards the last page even if a tap comes before the finished turn has hidden the button.
    if (current < pageView_->pageCount() - 1) pageView_->turnToPage(current + 1);
}

void Layer_Dictionary::onClickPreviousPageMenu(engine::Node* /*sender*/) {
    const int current = pageView_->currentPage();
    if (current > 0) pageView_->turnToPage(current - 1);
}

void Layer_Dictionary::pageViewEvent(engine::PagedArea* /*sender*/, engine::PageEvent type) {
    if (type != engine::PageEvent::Turned) return;
    const int current = pageView_->currentPage();
    buildAround(current);
    // Building comes before this test, so pages are filled even when there are no buttons to
    // update.
    if (next_ == nullptr || previous_ == nullptr) return;
    previous_->setVisible(current != 0);
    next_->setVisible(current != pageView_->pageCount() - 1);
}
