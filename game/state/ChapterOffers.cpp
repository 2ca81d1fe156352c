// The offers of the end-of-chapter screen, from the pack's story lines.
#include "game/state/ChapterOffers.h"

#include <algorithm>
#include <cstdio>

#include "game/state/SceneIds.h"

namespace chapter_offers {
namespace {

bool listed(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The place of `chapter` in `line`, or -1.
int indexIn(const StoryStrand& line, const std::string& chapter) {
    // The place counts from 0, so callers that need a picture number counted from 1 add to it.
    auto it = std::find(line.chapters.begin(), line.chapters.end(), chapter);
    return it == line.chapters.end() ? -1 : int(it - line.chapters.begin());
}

// Returns a pointer into `settings`, good only while those settings live unchanged. The first
// entry for a chapter wins.
const std::string* sideOpenedBy(const std::string& chapter, const PackSettings& settings) {
    for (const auto& [from, side] : settings.opens) {
        if (from == chapter) return &side;
    }
    return nullptr;
}

// The main chapter after `index`, or 0 at the end of the main story.
int mainAfter(int index, const PackSettings& settings) {
    // A next chapter has index 1 or more, so 0 is free to mean none. With three main chapters,
    // index 1 gives 2 and index 2 gives 0; an index of -1 also gives 0.
    return index + 1 < int(settings.main.chapters.size()) ? index + 1 : 0;
}

}  // namespace

int nextMainChapterAlone(const std::string& scene, const PackSettings& settings) {
    const std::string chapter = scene_ids::chapterOf(scene, settings);
    const int index = indexIn(settings.main, chapter);
    // A chapter that opens a side chapter gives 0 here because sideChapterOpenedBy offers the next
    // main chapter beside the side one; without this test both would offer it.
    if (index < 0 || sideOpenedBy(chapter, settings)) return 0;
    return mainAfter(index, settings);
}

SideOffer sideChapterOpenedBy(const std::string& scene, const PackSettings& settings) {
    // The scene id is looked up as it stands, not through chapterOf, which is what keeps a branch
    // from inheriting its chapter's side offer.
    const std::string* side = sideOpenedBy(scene, settings);
    if (side == nullptr) return {};
    for (const StoryStrand& line : settings.sideStories) {
        const int index = indexIn(line, *side);
        // The story line holding the side chapter supplies the button stem, so a side chapter
        // found in no line ends as an empty offer.
        if (index < 0) continue;
        // Side pictures count from 1: the first chapter of a line, at index 0, gets "_01.png".
        return {*side, chapterPicture(line.buttonStem, index + 1),
                mainAfter(indexIn(settings.main, scene), settings)};
    }
    return {};
}

SideStorySequel sideStorySequelOf(const std::string& scene, const PackSettings& settings) {
    const std::string chapter = scene_ids::chapterOf(scene, settings);
    for (const StoryStrand& line : settings.sideStories) {
        const int index = indexIn(line, chapter);
        // Passes over lines without the chapter and lines that end with it; the second test also
        // keeps the read of index + 1 below in bounds.
        if (index < 0 || index + 1 >= int(line.chapters.size())) continue;
        // The sequel stands at index + 1 and its picture number is one higher: after the chapter
        // at index 0 come "_02.png" and chapters[1].
        return {chapterPicture(line.buttonStem, index + 2), line.title, line.chapters[index + 1]};
    }
    return {};
}

std::string chapterPicture(const std::string& stem, int chapter) {
    char number[16];
    // Chapter 7 gives "_07.png" and 12 gives "_12.png"; snprintf cuts a longer text to the buffer
    // instead of running past it.
    std::snprintf(number, sizeof number, "_%02d.png", chapter);
    return stem + number;
}

std::string mainChapterPicture(int chapter, const PackSettings& settings) {
    // The main number is used as it is, with no 1 added as for side stories, so main chapter 4 has
    // "_04.png".
    return chapterPicture(settings.main.buttonStem, chapter);
}

bool asksForReviewAfter(const std::string& scene, const PackSettings& settings) {
    return listed(settings.reviewAfter, scene_ids::chapterOf(scene, settings));
}

bool showsInterstitialBefore(const std::string& scene, const PackSettings& settings) {
    // A scene for which chapterOf gives an empty id counts as not quiet, so the interstitial is
    // shown.
    const std::string chapter = scene_ids::chapterOf(scene, settings);
    return chapter.empty() || !listed(settings.quietChapters, chapter);
}

}  // namespace chapter_offers
