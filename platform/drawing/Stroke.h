#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"
#include "core/String.h"
#include "drawing/Brush.h"

namespace Drawing {

enum LineCap : int {
    LineCapFlat = 0,
    LineCapRound = 1,
    LineCapSquare = 2,
    LineCapTriangle = 3,
};

enum LineJoin : int {
    LineJoinMiter = 0,
    LineJoinRound = 1,
    LineJoinBevel = 2,
};

// How lines are drawn. Caps and joins are kept as given: output devices decide what to do
// with values they do not know. Lengths must be finite; the setters raise
// InvalidArgumentException otherwise.
class Stroke : public Core::Object {
public:
    float getThickness() const noexcept { return thickness; }
    // Zero or more.
    void setThickness(float value);
    // Alternating dash and gap lengths; empty for a solid line.
    const Core::Vector<float>& getDashArray() const noexcept { return dashArray; }
    // Every length zero or more.
    void setDashArray(Core::Vector<float> lengths);
    float getDashOffset() const noexcept { return dashOffset; }
    void setDashOffset(float value);
    int getDashCap() const noexcept { return dashCap; }
    void setDashCap(int cap) noexcept { dashCap = cap; }
    int getLineJoin() const noexcept { return lineJoin; }
    void setLineJoin(int join) noexcept { lineJoin = join; }
    float getMiterLimit() const noexcept { return miterLimit; }
    // One or more: a miter never ends inside the line.
    void setMiterLimit(float value);
    // The paint of the line; empty when the device's current paint is used.
    const SmartPtr<Brush>& getBrush() const noexcept { return brush; }
    void setBrush(SmartPtr<Brush> value) noexcept { brush = std::move(value); }

private:
    float thickness = 1;
    Core::Vector<float> dashArray;
    float dashOffset = 0;
    int dashCap = LineCapFlat;
    int lineJoin = LineJoinMiter;
    float miterLimit = 10;
    SmartPtr<Brush> brush;
};

} // namespace Drawing
