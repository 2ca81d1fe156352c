// The page dots of the dictionary and the profiles.
#include "game/screens/PageIndicatorStyle.h"

#include "engine/widgets/paged_area.h"

void stylePageIndicator(engine::PagedArea* pages, float lift) {
    if (pages == nullptr) return;
    pages->setDotsVisible(true);
    pages->setDotGap(0.5f);
    pages->setDotScale(0.8f);
    pages->setDotColor({255, 255, 255, 255});
    pages->setSelectedDotColor({255, 0, 78});
    pages->setDotsOffset({0, lift});
}
