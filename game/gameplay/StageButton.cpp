// StageButton: an image button that is not there for touches while it is covered.
#include "game/gameplay/StageButton.h"

#include <utility>

StageButton* StageButton::create(const std::string& normal, CoveredTest covered) {
    return engine::createAutoreleased<StageButton>(normal, std::move(covered));
}

bool StageButton::init(const std::string& normal, CoveredTest covered) {
    if (!engine::ImageButton::init(normal, {}, {}, false, engine::Size{})) return false;
    covered_ = std::move(covered);
    return true;
}

// The touch dispatch and the keys' front-most test both ask the hit test, so a covered button
// is neither pressed nor offered to a key.
bool StageButton::hitTest(engine::Vec2 world) const {
    if (isCovered()) return false;
    return engine::ImageButton::hitTest(world);
}
