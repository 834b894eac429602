/*
 * Declares a brush around a single colour pointer, which may be empty. There is no setter: a
 * different colour means a new brush, as the conversions give.
 */
#pragma once

#include "drawing/Brush.h"
#include "drawing/Color.h"

namespace Drawing {

// Paints one colour; a brush without colour paints nothing.
class SolidColorBrush : public Brush {
public:
    explicit SolidColorBrush(SmartPtr<Color> color) : color(std::move(color)) {}

    int getBrushType() const override { return BrushTypeSolid; }
    SmartPtr<Brush> clone() const override;
    SmartPtr<Brush> getAlphaBrush() const override;
    SmartPtr<Brush> convertToGrayscale() const override;
    SmartPtr<Brush> convertToRGB() const override;
    SmartPtr<Brush> convertToCMYK() const override;

    const SmartPtr<Color>& getColor() const noexcept { return color; }

protected:
    bool paintsLike(const Brush& other) const override;

private:
    // Common body of the three conversions; takes one of the ColorSpace type constants and returns
    // a new brush.
    SmartPtr<Brush> convertedTo(int colorSpaceType) const;

    SmartPtr<Color> color;
};

} // namespace Drawing
