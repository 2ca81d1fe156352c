// The archive's story pages: their strips, chapter buttons and scene ids.
#include "game/screens/Layout_ArchivePages.h"

#include <functional>
#include <string>

#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "game/base/Utils.h"
#include "game/state/GameController.h"

// --- main story ------------------------------------------------------------------------------

// Three strips: chapters 1 to 4 on the top one, 5 to 8 on the middle one, 9 and 10 on the bottom
// one, those two with their bottom edge on the strip's middle line.
void Layout_ArchiveMain::constructLayout() {
    // The base call creates the plate and titleLabel, which is null until then, so the title can
    // only be set afterwards.
    Layout_Archive::constructLayout();
    titleLabel->setText(kTitle);

    const float w = screenSize.width;
    const float banner = Utils::getBannerAdHeight();
    // One picture stands for each row: chapter 5 for the middle row's height, chapter 9 for the
    // bottom row's. A row whose buttons differ in height would need its tallest one measured here.
    const float h5 = frameHeight("btn_main_05.png");
    const float h9 = frameHeight("btn_main_09.png");
    // Strips are placed from the bottom up because each needs the top edge of the one below. With
    // banner 100, strips 80 high and h9 200, the bottom strip spans 100 to 180 and the middle one
    // starts at 320. Chapters 9 and 10 stand at 140 and reach 340, so they overlap the middle
    // strip by 20.
    engine::Sprite* bottom = addStrip(banner);
    engine::Sprite* middle = addStrip(topOf(bottom) + h9 - 60);
    engine::Sprite* top = addStrip(topOf(middle) + h5);

    const auto row = rowOfFour(w);
    for (int i = 0; i < 4; ++i) addChapterButton(kButtonStem, 1 + i, row[i], topOf(top));
    for (int i = 0; i < 4; ++i) addChapterButton(kButtonStem, 5 + i, row[i], topOf(middle));
    // The two middle places of the four-button row, which keeps the pair near the page's centre.
    addChapterButton(kButtonStem, 9, row[1], bottom->position().y);
    addChapterButton(kButtonStem, 10, row[2], bottom->position().y);
}

std::string Layout_ArchiveMain::getGamePlaySceneString() {
    // The scene id is the chapter number itself. The 0 set by init never gets this far through
    // goToGamePlay, which returns first, so there the fallback matters only for numbers above
    // kChapters.
    if (selectedChapter >= 1 && selectedChapter <= kChapters) return std::to_string(selectedChapter);
    return "1";
}

bool Layout_ArchiveMain::showPopupChapterNotArchive() {
    // No chapter has been chosen, so it is refused without a popup.
    if (selectedChapter < 1) return true;
    // The highest scene reached counts as playable: with a maximum of 4, chapter 4 starts and
    // chapter 5 shows the popup.
    if (GameController::getInstance().getMaxSceneInMainStory() >= selectedChapter) return false;
    showPopup(kPopupTitle, kPopupMessage);
    return true;
}

// --- Yuri ------------------------------------------------------------------------------------

// Two strips: chapters 1 to 4 on the upper one, 5 to 7 centred on the lower one.
void Layout_ArchiveYuri::constructLayout() {
    Layout_Archive::constructLayout();
    titleLabel->setText(kTitle);

    const float w = screenSize.width;
    const float banner = Utils::getBannerAdHeight();
    const float h5 = frameHeight("btn_yuri_05.png");
    engine::Sprite* lower = addStrip(2 * banner + 50);
    engine::Sprite* upper = addStrip(topOf(lower) + h5);

    const auto upperRow = rowOfFour(w);
    // Centres lie one button width apart, so equal buttons touch without overlapping: w 640 and bw
    // 200 give centres 120, 320 and 520.
    const std::function<float(float)> lowerRow[3] = {
        [w](float bw) { return w / 2 - bw; },
        [w](float) { return w / 2; },
        [w](float bw) { return w / 2 + bw; },
    };
    for (int i = 0; i < 4; ++i) addChapterButton(kButtonStem, 1 + i, upperRow[i], topOf(upper));
    for (int i = 0; i < 3; ++i) addChapterButton(kButtonStem, 5 + i, lowerRow[i], topOf(lower));
}

std::string Layout_ArchiveYuri::getGamePlaySceneString() {
    const int chapter = selectedChapter >= 1 && selectedChapter <= kChapters ? selectedChapter : 1;
    return "YURI" + std::to_string(chapter);
}

// --- Rurika, Sayaka, Iori --------------------------------------------------------------------

// One strip each, its bottom edge at four banner heights.
void Layout_ArchiveRurika::constructLayout() {
    Layout_Archive::constructLayout();
    titleLabel->setText(kTitle);
    const float w = screenSize.width;
    engine::Sprite* strip = addStrip(4 * Utils::getBannerAdHeight());
    // The two buttons meet at the page's centre line: with w 640 and bw 200 their centres are 220
    // and 420.
    addChapterButton(kButtonStem, 1, [w](float bw) { return w / 2 - bw / 2; }, topOf(strip));
    addChapterButton(kButtonStem, 2, [w](float bw) { return w / 2 + bw / 2; }, topOf(strip));
}

std::string Layout_ArchiveRurika::getGamePlaySceneString() {
    // The first chapter's id has no number, unlike "YURI1", so the ids can't be built by appending
    // the chapter.
    return selectedChapter == 2 ? "RURI2" : "RURI";
}

void Layout_ArchiveSayaka::constructLayout() {
    Layout_Archive::constructLayout();
    titleLabel->setText(kTitle);
    const float w = screenSize.width;
    engine::Sprite* strip = addStrip(4 * Utils::getBannerAdHeight());
    addChapterButton(kButtonStem, 1, [w](float) { return w / 2; }, topOf(strip));
}

void Layout_ArchiveIori::constructLayout() {
    Layout_Archive::constructLayout();
    titleLabel->setText(kTitle);
    const float w = screenSize.width;
    engine::Sprite* strip = addStrip(4 * Utils::getBannerAdHeight());
    // The tag must be at least 1 even for a single chapter: the side pages refuse anything lower,
    // and goToGamePlay returns on it.
    addChapterButton(kButtonStem, 1, [w](float) { return w / 2; }, topOf(strip));
}
