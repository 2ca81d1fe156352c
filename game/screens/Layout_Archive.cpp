// Layout_Archive: the title plate, the chapter buttons and starting a chapter.
#include "game/screens/Layout_Archive.h"

#include <functional>

#include "engine/core/stage.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/widgets/image_button.h"
#include "game/base/ButtonPulse.h"
#include "game/base/Layer_Base.h"
#include "game/base/SpriteOrEmpty.h"
#include "game/screens/Layer_Archive.h"
#include "game/state/ChapterOffers.h"
#include "game/screens/Layer_Popup.h"
#include "game/state/EntryInterstitial.h"
#include "game/state/GameController.h"

namespace {

// The archive screen holding this page (its parent chain runs through the page view).
Layer_Archive* archiveOf(engine::Node* page) {
    for (engine::Node* n = page->parent(); n != nullptr; n = n->parent()) {
        if (auto* archive = dynamic_cast<Layer_Archive*>(n)) return archive;
    }
    return nullptr;
}

}  // namespace

bool Layout_Archive::init() {
    selectedChapter = 0;
    return Layout_Base::init();
}

bool Layout_Archive::init(const StoryStrand& storyLine) {
    story = storyLine;
    return init();
}

// The plate sits under the screen's header row: the header icon's height and 40 below the top.
float Layout_Archive::titlePlateBottom(float pageHeight) {
    return pageHeight - frameHeight(kHeaderIconFrame) - kPlateGap - frameHeight(kTitlePlateFrame);
}

void Layout_Archive::constructLayout() {
    engine::Sprite* plate = spriteOrEmpty(kTitlePlateFrame);
    const engine::Size p = plate->contentSize();
    plate->setPosition(screenSize.width / 2, titlePlateBottom(screenSize.height) + p.height / 2);
    addChild(plate, kZPlate);

    titleLabel = engine::Label::create("", kTitleFont, kTitleFontSize);
    titleLabel->setPosition(p.width / 2, p.height / 2);
    plate->addChild(titleLabel);
}

std::string Layout_Archive::getGamePlaySceneString() {
    return "0";
}

bool Layout_Archive::showPopupChapterNotArchive() {
    return true;
}

void Layout_Archive::onClickArchiveMenu(engine::Node* sender) {
    auto* button = dynamic_cast<engine::ImageButton*>(sender);
    if (button == nullptr) return;
    // While the archive changes screens a second tap stores nothing: the change guard would drop
    // its screen change, but not the chapter it wrote.
    if (Layer_Archive* archive = archiveOf(this); archive && archive->isChangingLayer) return;
    selectedChapter = button->tag();
    if (!showPopupChapterNotArchive()) goToGamePlay();
}

// The scene and its first step go in one commit with the carry-over of the last reading cleared.
// The branch flag belongs to a branch left half-read; left set, the chapter would open without
// its title card and its end would go "back" to a parent scene that does not exist. The chat
// user set by a later chapter would show this chapter's conversations from the other side.
void Layout_Archive::goToGamePlay() {
    if (selectedChapter <= 0) return;
    const std::string scene = getGamePlaySceneString();
    {
        auto& game = GameController::getInstance();
        auto commit = game.batch();
        game.setCurrentGameScene(scene);
        game.setCurrentGameStepInScene(0, scene);
        game.clearChapterCarryOver();
        entry_interstitial::claim();  // a due ad kept over a restart
    }
    engine::Stage::instance().events().post(kEventGoToGamePlay);
}

engine::ImageButton* Layout_Archive::addChapterButton(const std::string& stem, int chapter,
                                                      const std::function<float(float)>& x,
                                                      float bottom) {
    auto* button = engine::ImageButton::create(chapter_offers::chapterPicture(stem, chapter));
    button->setTag(chapter);
    button->onClick([this](engine::Node* s) { onClickArchiveMenu(s); });
    const engine::Size b = button->contentSize();
    button->setPosition(x(b.width), bottom + b.height / 2);
    addChild(button, kZChapter);
    runButtonPulse(button);
    return button;
}

// The places of a row of four chapters on a page of width w, for a button of width bw.
std::array<std::function<float(float)>, 4> Layout_Archive::rowOfFour(float w) {
    return {
        [](float bw) { return bw / 2 - 10; },
        [w](float bw) { return w / 2 - bw / 2 - 10; },
        [w](float bw) { return w / 2 + bw / 2 - 30; },
        [w](float bw) { return w - bw / 2 - 30; },
    };
}

engine::Sprite* Layout_Archive::addStrip(float bottom) {
    engine::Sprite* strip = spriteOrEmpty(kStripFrame);
    strip->setPosition(screenSize.width / 2, bottom + strip->contentSize().height / 2);
    addChild(strip, kZStrip);
    return strip;
}

float Layout_Archive::topOf(const engine::Node* strip) {
    return strip->position().y + strip->contentSize().height / 2;
}

float Layout_Archive::frameHeight(const std::string& frame) {
    engine::Retained<engine::Sprite> probe(spriteOrEmpty(frame));
    return probe->contentSize().height;
}

void Layout_Archive::showPopup(const std::string& title, const std::string& message) {
    Layer_Popup* popup =
        Layer_Popup::create(true, title, message, "", "", "", nullptr, nullptr, nullptr);
    if (popup == nullptr) return;
    addChild(popup, kZPopup);
    if (Layer_Archive* archive = archiveOf(this)) archive->raisePagesUnder(popup);
}
