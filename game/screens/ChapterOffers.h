// What the end-of-chapter screen offers after each finished scene: the next main chapter, the
// chapter of Yuri's side story that a main chapter opens, the next chapter of a side story, the
// store-review prompt and the interstitial before a new chapter. Scene ids compare exactly.
#pragma once

#include <string>

namespace chapter_offers {

// The main chapter offered alone after the prologue and chapters 1 to 3 (with their branches):
// 1 after "0", 2 after "1", 3 after "2"/"2A"/"2B", 4 after "3"/"3A"/"3B"; 0 otherwise.
int nextMainChapterAlone(const std::string& scene);

// The chapter of Yuri's story opened by main chapters "4" to "10" (1 to 7); 0 otherwise.
int yuriChapterOpenedBy(const std::string& scene);

// The main chapter offered beside Yuri's chapter after "4" to "9" (5 to 10); 0 otherwise,
// also after "10", where the main story has no further chapter to offer.
int mainChapterBesideYuri(const std::string& scene);

// The next chapter inside a side story, as a button picture, a caption and the scene id:
// "YURI1" to "YURI6" lead to Yuri's next chapter, "RURI" to Rurika's second. Empty for others.
struct SideStorySequel {
    std::string picture;
    std::string caption;
};
SideStorySequel sideStorySequelOf(const std::string& scene);

// Button pictures of the chapters: the stem, "_", the chapter in two digits, ".png".
std::string chapterPicture(const char* stem, int chapter);
std::string mainChapterPicture(int chapter);  // "btn_main_%02d.png"
std::string yuriChapterPicture(int chapter);  // "btn_yuri_%02d.png"
std::string yuriScene(int chapter);           // "YURI1" ...

// The store-review prompt is asked for after "3", "3A", "3B", "8" and "10".
bool asksForReviewAfter(const std::string& scene);

// A chapter started from the end-of-chapter screen is preceded by the interstitial, except
// the first chapters "0", "1", "2", "2A", "2B".
bool showsInterstitialBefore(const std::string& scene);

}  // namespace chapter_offers
