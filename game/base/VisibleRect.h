// VisibleRect: the part of the design area the view shows, read from the stage on every call
// (the last rectangle read is kept for code that wants it without asking the view again).
#pragma once

#include "engine/core/geometry.h"

class VisibleRect {
  public:
    // The view's visible rectangle in design units; also stored as lastRead().
    static engine::Rect getVisibleRect();
    static engine::Rect lastRead() { return s_visibleRect; }
    // The centre of the visible rectangle.
    static engine::Vec2 center();

  private:
    static engine::Rect s_visibleRect;
};
