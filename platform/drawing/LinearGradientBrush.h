#pragma once

#include "drawing/GradientBrush.h"

namespace Drawing {

// Colours change along the line from (x1, y1) to (x2, y2), in gradient space.
class LinearGradientBrush : public GradientBrush {
public:
    LinearGradientBrush(float x1, float y1, float x2, float y2, Core::Vector<StopPoint> stops)
        : GradientBrush(std::move(stops)), x1(x1), y1(y1), x2(x2), y2(y2)
    {}

    int getBrushType() const override { return BrushTypeLinearGradient; }
    SmartPtr<Brush> clone() const override;

    float x1;
    float y1;
    float x2;
    float y2;

protected:
    bool paintsLike(const Brush& other) const override;
};

} // namespace Drawing
