// The mapping between a settings gauge's pointer position and the value it stands for. The
// pointer's centre runs from minX to maxX; the value from 0 to `top`, left to right, or right to
// left for a reversed gauge (the text speed: slow, many seconds per letter, on the left).
#pragma once

struct GaugeScale {
    float minX = 0;
    float maxX = 0;
    float top = 1;
    bool reversed = false;

    // A gauge without length has no value to read: its pointer cannot move.
    bool hasLength() const { return maxX > minX; }
    float clampX(float x) const;
    // The value at x (clamped first); 0 for a gauge without length.
    float valueAt(float x) const;
    // Where the pointer stands for the value, clamped to [0, top] first (a value that is not a
    // number counts as 0); minX for a gauge without length.
    float xFor(float value) const;
};
