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

// The values a whole ellipse's four quarters (bezierArc from 0 through 360 degrees) are made of,
// computed without the arc: x at the right end, the controls beside it and the centre and on to
// the left end (the box's x2, the centre plus and minus the handle, the centre, x1); y at the
// centre, the handle, the bottom, minus the handle, the top (the centre, the centre plus the
// handle, y2, the centre minus the handle, y1). The same expressions as bezierArc's, so the same
// floats: ellipses are drawn often enough for the arc's sines and point list to show.
struct EllipseValues {
    float x[5];
    float y[5];
};
EllipseValues ellipseValues(float x1, float y1, float x2, float y2) noexcept;

} // namespace Drawing::Util
