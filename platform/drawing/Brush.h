#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"

namespace Drawing {

// Kinds reported by Brush::getBrushType.
enum BrushType : int {
    BrushTypeSolid = 0,
    // A brush that no output device paints.
    BrushTypeOther = 1,
    BrushTypePattern = 2,
    BrushTypeLinearGradient = 3,
    BrushTypeRadialGradient = 4,
};

enum FillMode : int {
    FillModeNonZero = 0,
    FillModeEvenOdd = 1,
};

// What a fill or stroke is painted with.
class Brush : public Core::Object {
public:
    virtual int getBrushType() const = 0;
    virtual SmartPtr<Brush> clone() const = 0;
    // The brush's coverage as grey: white where it paints fully opaque, black where it paints
    // nothing. Colours carry no alpha of their own, so the coverage is the opacity throughout.
    virtual SmartPtr<Brush> getAlphaBrush() const;
    // The same brush with every colour converted.
    virtual SmartPtr<Brush> convertToGrayscale() const = 0;
    virtual SmartPtr<Brush> convertToRGB() const = 0;
    virtual SmartPtr<Brush> convertToCMYK() const = 0;

    float getOpacity() const noexcept { return opacity; }
    // From 0 (invisible) to 1; others, and NaN, raise InvalidArgumentException.
    void setOpacity(float value);
    // A FillMode value. Others are kept: output devices decide what they do with them.
    int getFillMode() const noexcept { return fillMode; }
    void setFillMode(int mode) noexcept { fillMode = mode; }

    // True when both paint alike: same kind, opacity and fill mode, and equal colours and
    // geometry. Two empty brushes are alike; an empty and a present one are not.
    static bool compare(const SmartPtr<Brush>& a, const SmartPtr<Brush>& b);

protected:
    // Compares what the subclass adds; `other` has the same brush type.
    virtual bool paintsLike(const Brush& other) const = 0;
    // A grey brush of the given coverage (0 to 1) with this brush's fill mode.
    SmartPtr<Brush> makeAlphaBrush(float coverage) const;

private:
    float opacity = 1;
    int fillMode = FillModeNonZero;
};

} // namespace Drawing
