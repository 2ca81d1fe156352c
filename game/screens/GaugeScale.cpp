// The settings gauges' mapping between pointer position and value.
#include "game/screens/GaugeScale.h"

#include <algorithm>

float GaugeScale::clampX(float x) const {
    if (!hasLength()) return minX;
    if (!(x >= minX)) return minX;  // also a position that is not a number
    return std::min(x, maxX);
}

float GaugeScale::valueAt(float x) const {
    if (!hasLength()) return 0;
    const float span = maxX - minX;
    const float cx = clampX(x);
    const float fraction = reversed ? (maxX - cx) / span : (cx - minX) / span;
    return std::clamp(fraction, 0.0f, 1.0f) * top;
}

float GaugeScale::xFor(float value) const {
    if (!hasLength() || !(top > 0)) return minX;
    const float v = (value >= 0) ? std::min(value, top) : 0.0f;
    const float span = maxX - minX;
    return reversed ? maxX - v / top * span : minX + v / top * span;
}
