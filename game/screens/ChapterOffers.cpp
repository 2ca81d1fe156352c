// The offer tables of the end-of-chapter screen.
#include "game/screens/ChapterOffers.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace chapter_offers {
namespace {

// Maps the id of a finished scene to what the end-of-chapter screen offers next, by exact
// comparison with fixed ids. The functions keep no state, and chapter lookups answer 0 for an id
// they do not know. The main chapter beside a Yuri chapter is computed from the Yuri number, so
// the order of `kMainChaptersWithYuri` decides both.
bool isOneOf(const std::string& scene, std::initializer_list<std::string_view> ids) {
    for (std::string_view id : ids) {
        if (scene == id) return true;
    }
    return false;
}


// Main chapters "4" to "10" in order: index + 1 is the Yuri chapter each opens.
constexpr std::array<std::string_view, 7> kMainChaptersWithYuri = {"4", "5", "6", "7",
                                                                   "8", "9", "10"};

}  // namespace

int nextMainChapterAlone(const std::string& scene) {
    if (scene == "0") return 1;
    if (scene == "1") return 2;
    if (isOneOf(scene, {"2", "2A", "2B"})) return 3;
    if (isOneOf(scene, {"3", "3A", "3B"})) return 4;
    return 0;
}

int yuriChapterOpenedBy(const std::string& scene) {
    for (size_t i = 0; i < kMainChaptersWithYuri.size(); ++i) {
        // For example, "7" stands at index 3 and opens Yuri chapter 4.
        if (scene == kMainChaptersWithYuri[i]) return static_cast<int>(i) + 1;
    }
    return 0;
}

int mainChapterBesideYuri(const std::string& scene) {
    // "10" gives 7, which the range below turns into 0.
    const int yuri = yuriChapterOpenedBy(scene);
    // Chapter "4" opens Yuri 1 beside main 5, ..., "9" opens Yuri 6 beside main 10.
    return (yuri >= 1 && yuri <= 6) ? yuri + 4 : 0;
}

SideStorySequel sideStorySequelOf(const std::string& scene) {
    // Stops at 6 because the picture is that of the following chapter: "YURI3" gives
    // "btn_yuri_04.png", while "YURI7" falls through to the empty result.
    for (int chapter = 1; chapter <= 6; ++chapter) {
        if (scene == yuriScene(chapter)) return {yuriChapterPicture(chapter + 1), "ゆりストーリー"};
    }
    if (scene == "RURI") return {"btn_rurika_02.png", "るりストーリー"};
    return {};
}

std::string chapterPicture(const char* stem, int chapter) {
    // Holds any non-negative int: "_", up to ten digits, ".png" and the terminating null make 16.
    char number[16];
    std::snprintf(number, sizeof number, "_%02d.png", chapter);
    return stem + std::string(number);
}

std::string mainChapterPicture(int chapter) {
    return chapterPicture("btn_main", chapter);
}
std::string yuriChapterPicture(int chapter) {
    return chapterPicture("btn_yuri", chapter);
}
std::string yuriScene(int chapter) {
    return "YURI" + std::to_string(chapter);
}

bool asksForReviewAfter(const std::string& scene) {
    return isOneOf(scene, {"3", "3A", "3B", "8", "10"});
}

bool showsInterstitialBefore(const std::string& scene) {
    // An exclusion list, so side-story ids and unknown ids get the interstitial too.
    return !isOneOf(scene, {"0", "1", "2", "2A", "2B"});
}

}  // namespace chapter_offers
