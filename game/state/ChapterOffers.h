// What the end-of-chapter screen offers after each finished scene, read from the pack's settings:
// the next main chapter, the side chapter a main chapter opens, the next chapter of a side story,
// the store-review prompt and the interstitial before a new chapter. Scene ids compare exactly;
// a branch counts as the chapter it was entered from, except where noted.
#pragma once

#include <string>

#include "game/storydata/PackSettings.h"

namespace chapter_offers {

// The main chapter (its number in the main story) offered alone after `scene`: the chapter after
// the one finished, when that one opens no side chapter; 0 when there is none. A branch that
// ended a chapter opening a side chapter is offered nothing.
int nextMainChapterAlone(const std::string& scene, const PackSettings& settings);

// The side chapter the main chapter `scene` opens ("YURI1" after "4" in the demo), its button
// picture, and the main chapter offered beside it (0 after the last main chapter). Empty when
// `scene` opens none (a branch never does).
struct SideOffer {
    std::string scene;
    std::string picture;
    int mainBeside = 0;
};
SideOffer sideChapterOpenedBy(const std::string& scene, const PackSettings& settings);

// The next chapter inside a side story, as a button picture, a caption (the story's title) and
// the scene id. Empty after a side story's last chapter and for every other scene.
struct SideStorySequel {
    std::string picture;
    std::string caption;
    std::string scene;
};
SideStorySequel sideStorySequelOf(const std::string& scene, const PackSettings& settings);

// Button pictures of the chapters: the stem, "_", the chapter in two digits, ".png".
std::string chapterPicture(const std::string& stem, int chapter);
// The button of main chapter n ("btn_main_%02d.png" in the demo).
std::string mainChapterPicture(int chapter, const PackSettings& settings);

// The store-review prompt is asked for after the chapters the settings list and their branches
// ("3", "3A", "3B", "8" and "10" in the demo).
bool asksForReviewAfter(const std::string& scene, const PackSettings& settings);

// A chapter started from the end-of-chapter screen is preceded by the interstitial, except the
// chapters the settings keep quiet and their branches ("0", "1", "2", "2A", "2B" in the demo).
bool showsInterstitialBefore(const std::string& scene, const PackSettings& settings);

}  // namespace chapter_offers
