// VisibleRect: reads the stage's visible rectangle.
#include "game/base/VisibleRect.h"

#include "engine/core/stage.h"

// Each query asks the stage afresh and overwrites the one shared rectangle, so center() too
// changes what lastRead() returns.
engine::Rect VisibleRect::s_visibleRect;

engine::Rect VisibleRect::getVisibleRect() {
    s_visibleRect = engine::Stage::instance().visibleRect();
    return s_visibleRect;
}

engine::Vec2 VisibleRect::center() {
    const engine::Rect r = getVisibleRect();
    return {r.midX(), r.midY()};
}
