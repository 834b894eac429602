#pragma once

#include "drawing/GradientBrush.h"

namespace Drawing {

// Colours change outwards from the centre (cx, cy), offset 0, to the ellipse around it with
// radius a along x and b along y, offset 1, in gradient space.
class RadialGradientBrush : public GradientBrush {
public:
    RadialGradientBrush(float cx, float cy, float a, float b, Core::Vector<StopPoint> stops)
        : GradientBrush(std::move(stops)), cx(cx), cy(cy), a(a), b(b)
    {}

    int getBrushType() const override { return BrushTypeRadialGradient; }
    SmartPtr<Brush> clone() const override;

    float cx;
    float cy;
    float a;
    float b;

protected:
    bool paintsLike(const Brush& other) const override;
};

} // namespace Drawing
