// Layer_Archive: the header row, the pages and the page buttons, and the two ways out.
#include "game/screens/Layer_Archive.h"

#include "engine/core/stage.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "game/base/ButtonPulse.h"
#include "game/base/GameWords.h"
#include "game/base/HandOver.h"
#include "game/base/SoundController.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/Utils.h"
#include "game/screens/Layer_Popup.h"
#include "game/screens/Layout_ArchivePages.h"
#include "game/state/SceneIds.h"

namespace {

// Lays out the chapter select once, then leaves it to react to events. Page turns reported by the
// paged view decide which arrow buttons show, while arrow taps ask that view to turn, so the view
// holds the current page and no copy is kept here. A chapter start arrives over the event bus and
// a back tap through the button; both run a layer-change animation whose callback hands over to
// the next screen. The bus listener lives from constructLayout to onStageExit.
constexpr float kMargin = 20;
constexpr engine::Color4 kDotColor{110, 114, 132, 255};
constexpr engine::Color3 kSelectedDotColor{232, 196, 110};
constexpr float kDotsBelowPlate = 34;

float halfWidth(const engine::Node* n) {
    return n->contentSize().width / 2;
}
float halfHeight(const engine::Node* n) {
    return n->contentSize().height / 2;
}

}  // namespace

void Layer_Archive::loadSpriteFrameCached() {
    Layer_Base::loadSpriteFrameCached();
    Utils::loadUpSpriteFrameCached(kSheet);
}

// Undoes loadSpriteFrameCached in reverse order: this screen's sheet goes first, then whatever the
// base class loaded.
void Layer_Archive::removeSpriteFrameCached() {
    Utils::removeSpriteFrameCached(kSheet);
    Layer_Base::removeSpriteFrameCached();
}

void Layer_Archive::constructLayout() {
    Layer_Base::constructLayout();
    SoundController::getInstance().playMainSound();

    // The callback captures this, so the id is kept for onStageExit to end the listening before
    // the screen goes away.
    startListener_ = engine::Stage::instance().events().listen(
        Layout_Archive::kEventGoToGamePlay, kStartListenerPriority,
        [this](void* e) { goToGamePlay(e); });

    swallowEveryTouch();
    phoneScreenSprite->setVisible(true);

    const float x0 = screenOrigin.x, y0 = screenOrigin.y;
    const float w = screenSize.width, h = screenSize.height;
    const float banner = Utils::getBannerAdHeight();

    backButton = engine::ImageButton::create("btn_back.png");
    backButton->onClick([this](engine::Node* s) { onClickBackMenu(s); });
    // Positions are centres, hence the half sizes: a button 100 wide gets x0 + 50 + 20, which
    // leaves its left edge 20 from the screen's edge.
    backButton->setPosition(x0 + halfWidth(backButton) + kMargin,
                            y0 + h - halfHeight(backButton) - kMargin);
    addChild(backButton, kZControls);
    runButtonPulse(backButton);

    auto* header = engine::Label::create(game_words::word(kHeaderText), kHeaderFont, kHeaderFontSize);
    header->setTextColor({255, 255, 255, 255});
    header->setPosition(x0 + w / 2, backButton->position().y);
    addChild(header, kZControls);

    engine::Sprite* icon = spriteOrEmpty(Layout_Archive::kHeaderIconFrame);
    icon->setPosition(x0 + w - halfWidth(icon) - kMargin, y0 + h - halfHeight(icon) - kMargin);
    addChild(icon, kZControls);

    pageView = engine::PagedArea::create({w, h});
    pageView->setPosition(x0, y0);
    pageView->onPageEvent(
        [this](engine::PagedArea* sender, engine::PageEvent e) { pageViewEvent(sender, e); });
    addChild(pageView, kZPages);
    // The number of pages follows from the settings, so code that needs the last page asks
    // pageCount() instead of assuming five.
    for (Layout_Archive* page : createArchivePages(scene_ids::settings())) pageView->addPage(page);

    nextPageButton = engine::ImageButton::create("btn_pagenext.png");
    nextPageButton->onClick([this](engine::Node* s) { onClickNextPageMenu(s); });
    // The banner height lifts the button clear of the strip at the bottom; the previous button
    // copies this y and so must be placed after it.
    nextPageButton->setPosition(x0 + w - halfWidth(nextPageButton) - kMargin,
                                y0 + banner + halfHeight(nextPageButton) + kMargin);
    addChild(nextPageButton, kZControls);
    runButtonPulse(nextPageButton);

    previousPageButton = engine::ImageButton::create("btn_pageprev.png");
    previousPageButton->onClick([this](engine::Node* s) { onClickPreviousPageMenu(s); });
    previousPageButton->setPosition(x0 + halfWidth(previousPageButton) + kMargin,
                                    nextPageButton->position().y);
    addChild(previousPageButton, kZControls);

    // The dots sit just under the pages' title plate, clear of every page's chapter buttons.
    const float dotsY = Layout_Archive::titlePlateBottom(h) - kDotsBelowPlate;
    pageView->setDotsVisible(true);
    pageView->setDotColor(kDotColor);
    pageView->setSelectedDotColor(kSelectedDotColor);
    // The offset counts from a tenth of the height, so that part is taken off. With h = 1000 and a
    // plate bottom of 800, dotsY is 766 and the offset 666.
    pageView->setDotsOffset({0, dotsY - h * 0.1f});  // from the dots' own place

    pageView->showPage(0);
    // Set directly, so that the arrows' first state does not depend on a page event arriving.
    showPageButtonsFor(0);  // a pack of one story line has no page to turn to
}

void Layer_Archive::onStageExit() {
    engine::Stage::instance().events().unlisten(startListener_);
    startListener_ = 0;
    Layer_Base::onStageExit();
}

void Layer_Archive::pageViewEvent(engine::PagedArea* sender, engine::PageEvent eventType) {
    if (eventType != engine::PageEvent::Turned || sender == nullptr) return;
    showPageButtonsFor(sender->currentPage());
}

// Hides the arrow that would lead past an end. With five pages last is 4, so page 4 hides next;
// with one page last is 0 and both are hidden.
void Layer_Archive::showPageButtonsFor(int page) {
    const int last = pageView->pageCount() - 1;
    previousPageButton->setVisible(page != 0);
    nextPageButton->setVisible(page != last);
}

void Layer_Archive::onClickNextPageMenu(engine::Node* /*sender*/) {
    const int page = pageView->currentPage();
    // The bound is checked here as well as by hiding the button, so a call on the last page does
    // nothing.
    if (page < pageView->pageCount() - 1) pageView->turnToPage(page + 1);
}

void Layer_Archive::onClickPreviousPageMenu(engine::Node* /*sender*/) {
    const int page = pageView->currentPage();
    if (page > 0) pageView->turnToPage(page - 1);
}

void Layer_Archive::goToGamePlay(void* /*event*/) {
    // With a change already under way, the prefetch is not started again.
    if (!isChangingLayer) hand_over::prefetchStoryPlayer();  // ready by the midpoint
    animateChangeLayer([this] { hand_over::toStoryPlayer(*this); }, nullptr);
}

void Layer_Archive::onClickBackMenu(engine::Node* /*sender*/) {
    animateChangeLayer([this] { hand_over::toTitle(*this); }, nullptr);
}

void Layer_Archive::raisePagesUnder(Layer_Popup* popup) {
    if (popup == nullptr || pageView == nullptr) return;
    // Depth 6 puts the pages above the controls at 5; closing the popup brings them back to 3.
    pageView->setZOrder(kZPagesUnderPopup);
    // The popup's callback may run after the archive is gone, so it holds a weak reference and
    // does nothing once that is empty.
    engine::Weak<Layer_Archive> self(this);
    popup->setOnClosed([self] {
        if (Layer_Archive* archive = self.get()) archive->pageView->setZOrder(kZPages);
    });
}
