// The profile screen: header, page buttons and the pages of "profile.csv".
#include "game/screens/Layer_Profile.h"

#include "engine/core/stage.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/paged_area.h"
#include "game/base/ButtonPulse.h"
#include "game/base/GameWords.h"
#include "game/base/SoundController.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/base/Utils.h"
#include "game/screens/Layout_Profile.h"
#include "game/screens/PageIndicatorStyle.h"
#include "game/screens/ProfileData.h"
#include "game/storydata/CsvParser.h"

namespace {

// Builds pages from a CSV file and keeps the page buttons, swipes and text fades in step. The
// controls are placed first, because the paged area's size is worked out from their edges. A page
// button only starts a turn; the paged area's Turned event ends it, so presses and swipes meet in
// pageViewEvent, which updates the buttons, starts the fade and frees the buttons again. Opening
// and leaving both run inside animateChangeLayer.
constexpr const char* kBlackFont = "fonts/NotoSerifJP-Black.otf";
constexpr float kTitleFontSize = 60;
constexpr float kIndicatorLift = -50;

}  // namespace

// The second call-back looks the screen up by its tag instead of keeping the first one's pointer,
// so a screen that was not made, or is gone by then, is simply skipped. `opener` is held as a
// plain pointer and has to live until both have run.
void openProfilesOver(Layer_Base* opener) {
    opener->animateChangeLayer(
        [opener] {
            if (auto* profile = createScreen<Layer_Profile>()) {
                opener->addChild(profile, Layer_Profile::kZInOpener, Layer_Profile::kTag);
            }
        },
        [opener] {
            if (auto* profile = dynamic_cast<Layer_Profile*>(opener->findChild(Layer_Profile::kTag))) {
                profile->animateProfile();
            }
        });
}

void Layer_Profile::loadSpriteFrameCached() {
    Layer_Base::loadSpriteFrameCached();
    Utils::loadUpSpriteFrameCached(kSheet);
}

// Releases in the reverse order of loading: the own sheet first, then the base's.
void Layer_Profile::removeSpriteFrameCached() {
    Utils::removeSpriteFrameCached(kSheet);
    Layer_Base::removeSpriteFrameCached();
}

void Layer_Profile::constructLayout() {
    Layer_Base::constructLayout();
    SoundController::getInstance().playMainSound();
    swallowEveryTouch();
    phoneScreenSprite->setVisible(true);
    // A flag left true here would make both page buttons ignore every press.
    pageTurning_ = false;

    const float x0 = screenOrigin.x;
    const float y0 = screenOrigin.y;
    const float w = screenSize.width;
    const float h = screenSize.height;

    auto* back = engine::ImageButton::create("btn_back.png");
    back->onClick([this](engine::Node* s) { onClickBackMenu(s); });
    const engine::Size bs = back->contentSize();
    // Positions are centres, so half the size is added to the margin: a button 100 wide has its
    // centre at x0 + 70 and its left edge at x0 + 20.
    back->setPosition(x0 + bs.width / 2 + 20, y0 + h - bs.height / 2 - 20);
    addChild(back, kZControls);
    runButtonPulse(back);

    auto* title = engine::Label::create(game_words::word("プロフィール"), kBlackFont, kTitleFontSize);
    title->setPosition(x0 + w / 2, back->position().y);
    addChild(title, kZControls);

    engine::Sprite* icon = spriteOrEmpty("icon_header_profile.png");
    const engine::Size is = icon->contentSize();
    icon->setPosition(x0 + w - is.width / 2 - 20, y0 + h - is.height / 2 - 20);
    addChild(icon, kZControls);

    next_ = engine::ImageButton::create("btn_pagenext.png");
    next_->onClick([this](engine::Node* s) { onClickNextPageMenu(s); });
    const engine::Size ns = next_->contentSize();
    // The banner's height is added so that the button stands above the advertisement.
    next_->setPosition(x0 + w - ns.width / 2 - 20,
                       y0 + Utils::getBannerAdHeight() + ns.height / 2 + 20);
    addChild(next_, kZControls);
    runButtonPulse(next_);

    previous_ = engine::ImageButton::create("btn_pageprev.png");
    previous_->onClick([this](engine::Node* s) { onClickPreviousPageMenu(s); });
    previous_->setPosition(x0 + previous_->contentSize().width / 2 + 20, next_->position().y);
    addChild(previous_, kZControls);

    const float nextBottom = next_->position().y - ns.height / 2;
    const float iconBottom = icon->position().y - is.height / 2;
    // The area reaches 10 beyond both edges. With nextBottom 120 and iconBottom 1100 it is 1000
    // high and runs from 110 to 1110. It overlaps the controls, which stay on top through their
    // higher z-order.
    pageView_ = engine::PagedArea::create({w, iconBottom - nextBottom + 20});
    pageView_->setPosition(x0, nextBottom - 10);
    pageView_->onPageEvent(
        [this](engine::PagedArea* sender, engine::PageEvent type) { pageViewEvent(sender, type); });
    stylePageIndicator(pageView_, kIndicatorLift);
    addChild(pageView_, kZPages);

    CsvParser parser(",");
    if (parser.openFile(ProfileData::kFile, "\n")) {
        const engine::Size view = pageView_->contentSize();
        // Row 0 is skipped as it holds no profile: a file of 4 rows gives 3 pages.
        for (size_t row = 1; row < parser.rowCount(); ++row) {
            ProfileData* data = ProfileData::create();
            data->parseDataFromCSV(&parser, static_cast<int>(row));
            pageView_->addPage(
                Layout_Profile::create(data, view.width, view.height, ns.height + 20));
        }
    }
    pageView_->showPage(0);
    previous_->setVisible(false);
}

// Null when the page is not a Layout_Profile, so callers test the result.
Layout_Profile* Layer_Profile::page(int index) const {
    return dynamic_cast<Layout_Profile*>(pageView_->page(index));
}

void Layer_Profile::animateProfile() {
    if (Layout_Profile* current = page(pageView_->currentPage())) current->animateProfile();
}

void Layer_Profile::onClickNextPageMenu(engine::Node* /*sender*/) {
    if (pageTurning_) return;
    const int current = pageView_->currentPage();
    // On the last of 5 pages 4 + 1 >= 5 returns before the flag is set. Setting it without
    // starting a turn would block both buttons, since a Turned event is what clears it.
    if (current + 1 >= pageView_->pageCount()) return;
    pageTurning_ = true;
    pageView_->turnToPage(current + 1);
}

void Layer_Profile::onClickPreviousPageMenu(engine::Node* /*sender*/) {
    if (pageTurning_) return;
    const int current = pageView_->currentPage();
    if (current <= 0) return;
    pageTurning_ = true;
    pageView_->turnToPage(current - 1);
}

// A turn that ends on a page not yet faded in fades it in: also the first page, when the player
// swiped away from it before the opener's call.
void Layer_Profile::pageViewEvent(engine::PagedArea* /*sender*/, engine::PageEvent type) {
    if (type != engine::PageEvent::Turned) return;
    const int current = pageView_->currentPage();
    // Set from the index and not from the button pressed, so a swipe updates the buttons too.
    previous_->setVisible(current != 0);
    next_->setVisible(current != pageView_->pageCount() - 1);
    // Called at the end of every turn; it is left to the page to fade in only once.
    if (Layout_Profile* shown = page(current)) shown->animateProfile();
    pageTurning_ = false;
}

// The profiles played the menu music; a story underneath (the lock's hint) is told to bring its
// own music back, as when the settings are left.
void Layer_Profile::onClickBackMenu(engine::Node* /*sender*/) {
    animateChangeLayer(
        [this] {
            // Posted before the removal, after which nothing of this layer is used.
            engine::Stage::instance().events().post(kEventReplayBgm);
            removeFromParent();
        },
        nullptr);
}
