#pragma once

#include "core/SmartPtr.h"

namespace Drawing {

class Path;

// One step of a path. Moves and lines use (x, y); a cubic curve uses the controls (x1, y1) and
// (x2, y2) and ends at (x, y); a close uses nothing.
struct PathCommand {
    static constexpr int MoveTo = 2;
    static constexpr int Close = 3;
    static constexpr int LineTo = 4;
    static constexpr int CurveTo = 5;

    int type = Close;
    float x = 0;
    float y = 0;
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;

    // With both radii positive, a rounded rectangle whose corners are elliptical quarter arcs
    // (radii limited to half the sides); otherwise one move to (x, y), lines along the top,
    // right, bottom and left sides back to (x, y), and a close.
    static SmartPtr<Path> rectangle(float x, float y, float width, float height, float radiusX, float radiusY);

    friend bool operator==(const PathCommand&, const PathCommand&) = default;
};

} // namespace Drawing
