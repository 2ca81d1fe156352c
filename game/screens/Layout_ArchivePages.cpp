// The archive's story pages: their strips, chapter buttons and scene ids.
#include "game/screens/Layout_ArchivePages.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "game/base/GameWords.h"
#include "game/base/Utils.h"
#include "game/state/ChapterOffers.h"
#include "game/state/GameController.h"

// The height of chapter n's button; a story line too short to have that chapter spaces its
// strips by its first chapter's button, so its shelves stand as the demo's do.
float Layout_Archive::buttonHeight(const std::string& stem, int chapter) {
    const float height = frameHeight(chapter_offers::chapterPicture(stem, chapter));
    return height > 0 ? height : frameHeight(chapter_offers::chapterPicture(stem, 1));
}

// --- main story ------------------------------------------------------------------------------

// Three strips: chapters 1 to 4 on the top one, 5 to 8 on the middle one, 9 and 10 on the bottom
// one, those two with their bottom edge on the strip's middle line. A shorter main story leaves
// the later places empty.
void Layout_ArchiveMain::constructLayout() {
    Layout_Archive::constructLayout();
    titleLabel->setText(story.title);

    const float w = screenSize.width;
    const float banner = Utils::getBannerAdHeight();
    const std::string& stem = story.buttonStem;
    const float h5 = buttonHeight(stem, 5);
    const float h9 = buttonHeight(stem, 9);
    engine::Sprite* bottom = addStrip(banner);
    engine::Sprite* middle = addStrip(topOf(bottom) + h9 - 60);
    engine::Sprite* top = addStrip(topOf(middle) + h5);

    const int chapters = std::min<int>(kChapters, int(story.chapters.size()) - 1);
    const auto row = rowOfFour(w);
    for (int n = 1; n <= chapters; ++n) {
        if (n <= 4) addChapterButton(stem, n, row[size_t(n - 1)], topOf(top));
        else if (n <= 8) addChapterButton(stem, n, row[size_t(n - 5)], topOf(middle));
        else addChapterButton(stem, n, row[size_t(n - 8)], bottom->position().y);
    }
}

// Chapter n is the main story's (n+1)-th entry: its first is the opening.
std::string Layout_ArchiveMain::getGamePlaySceneString() {
    const size_t n = selectedChapter >= 1 && size_t(selectedChapter) < story.chapters.size()
                         ? size_t(selectedChapter)
                         : 1;
    return n < story.chapters.size() ? story.chapters[n] : story.chapters.front();
}

bool Layout_ArchiveMain::showPopupChapterNotArchive() {
    if (selectedChapter < 1) return true;
    if (GameController::getInstance().getMaxSceneInMainStory() >= selectedChapter) return false;
    showPopup(game_words::word(kPopupTitle), game_words::word(kPopupMessage));
    return true;
}

// --- side stories ----------------------------------------------------------------------------

std::string Layout_ArchiveSide::getGamePlaySceneString() {
    const size_t n = selectedChapter >= 1 && size_t(selectedChapter) <= story.chapters.size()
                         ? size_t(selectedChapter)
                         : 1;
    return story.chapters.empty() ? std::string() : story.chapters[n - 1];
}

// Two strips: chapters 1 to 4 on the upper one, 5 to 7 centred on the lower one.
void Layout_ArchiveYuri::constructLayout() {
    Layout_Archive::constructLayout();
    titleLabel->setText(story.title);

    const float w = screenSize.width;
    const float banner = Utils::getBannerAdHeight();
    const std::string& stem = story.buttonStem;
    const float h5 = buttonHeight(stem, 5);
    engine::Sprite* lower = addStrip(2 * banner + 50);
    engine::Sprite* upper = addStrip(topOf(lower) + h5);

    const auto upperRow = rowOfFour(w);
    const std::function<float(float)> lowerRow[3] = {
        [w](float bw) { return w / 2 - bw; },
        [w](float) { return w / 2; },
        [w](float bw) { return w / 2 + bw; },
    };
    const int chapters = std::min<int>(kChapters, int(story.chapters.size()));
    for (int n = 1; n <= chapters; ++n) {
        if (n <= 4) addChapterButton(stem, n, upperRow[size_t(n - 1)], topOf(upper));
        else addChapterButton(stem, n, lowerRow[size_t(n - 5)], topOf(lower));
    }
}

// One strip, its bottom edge at four banner heights.
void Layout_ArchiveRurika::constructLayout() {
    Layout_Archive::constructLayout();
    titleLabel->setText(story.title);
    const float w = screenSize.width;
    engine::Sprite* strip = addStrip(4 * Utils::getBannerAdHeight());
    addChapterButton(story.buttonStem, 1, [w](float bw) { return w / 2 - bw / 2; }, topOf(strip));
    addChapterButton(story.buttonStem, 2, [w](float bw) { return w / 2 + bw / 2; }, topOf(strip));
}

void Layout_ArchiveSayaka::constructLayout() {
    Layout_Archive::constructLayout();
    titleLabel->setText(story.title);
    const float w = screenSize.width;
    engine::Sprite* strip = addStrip(4 * Utils::getBannerAdHeight());
    addChapterButton(story.buttonStem, 1, [w](float) { return w / 2; }, topOf(strip));
}

std::vector<Layout_Archive*> createArchivePages(const PackSettings& settings) {
    std::vector<Layout_Archive*> pages{Layout_ArchiveMain::create(settings.main)};
    bool singleShown = false;
    for (const StoryStrand& side : settings.sideStories) {
        if (side.chapters.size() >= 3) {
            pages.push_back(Layout_ArchiveYuri::create(side));
        } else if (side.chapters.size() == 2) {
            pages.push_back(Layout_ArchiveRurika::create(side));
        } else if (!singleShown) {
            pages.push_back(Layout_ArchiveSayaka::create(side));
            singleShown = true;
        } else {
            pages.push_back(Layout_ArchiveIori::create(side));
        }
    }
    pages.erase(std::remove(pages.begin(), pages.end(), nullptr), pages.end());
    return pages;
}
