#pragma once

#include "core/String.h"
#include "drawing/Geometry.h"

namespace Drawing::Util {

struct SineCosine {
    double sine;
    double cosine;
};

// Sine and cosine of an angle in degrees, exact at multiples of 90 degrees so that right-angle
// rotations and quarter arcs land on whole coordinates.
SineCosine sineCosine(double degrees) noexcept;

// Appends the cubic segments of the elliptical arc inscribed in the box (x1, y1)-(x2, y2).
// Angles are in degrees, 0 along +x, positive sweeps turning towards +y; a sweep is limited to
// one full turn and split into segments of at most 90 degrees. Each segment adds four points:
// start, first control, second control, end. A zero sweep adds nothing; a non-finite angle
// raises InvalidArgumentException.
void bezierArc(float x1, float y1, float x2, float y2, float startAngle, float sweep, Core::Vector<XPointF>& points);

} // namespace Drawing::Util
