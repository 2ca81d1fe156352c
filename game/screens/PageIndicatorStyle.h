// The page dots of the dictionary and the profiles: white dots half a unit apart at 80 %, the
// current one in the game's pink, moved up (or down, for a negative lift) from their usual place.
#pragma once

namespace engine {
class PagedArea;
}

void stylePageIndicator(engine::PagedArea* pages, float lift);
