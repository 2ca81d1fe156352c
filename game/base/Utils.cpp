// Utils: the singleton, name substitution, sprite sheets and the review prompt.
#include "game/base/Utils.h"

#include "engine/resources/frame_cache.h"
#include "game/platform/HostBridge.h"

// Offers text, sheet and review helpers; sheets are not counted per user, so one removal unloads a
// sheet for every screen using it.
Utils& Utils::getInstance() {
    static Utils instance;
    return instance;
}

std::string Utils::replaceAllInString(std::string text, const std::string& search,
                                      const std::string& replacement) {
    // An empty search matches at every position, so the loop below would never end.
    if (search.empty()) return text;
    size_t at = text.find(search);
    while (at != std::string::npos) {
        text.replace(at, search.size(), replacement);
        // Continues behind the inserted text: replacing "a" by "aa" in "a" goes on at 2 and stops,
        // instead of matching its own output forever.
        at = text.find(search, at + replacement.size());
    }
    return text;
}

void Utils::loadUpSpriteFrameCached(const std::string& sheet) {
    engine::FrameCache& cache = engine::FrameCache::instance();
    if (!cache.isSheetLoaded(sheet)) cache.addSheet(sheet);
}

void Utils::removeSpriteFrameCached(const std::string& sheet) {
    engine::FrameCache& cache = engine::FrameCache::instance();
    if (cache.isSheetLoaded(sheet)) cache.removeSheet(sheet);
}

void Utils::showPopupReview() {
    HostBridge::current().showPopupReview();
}
