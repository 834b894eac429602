#pragma once

#include "drawing/Color.h"

namespace Drawing {

// Ink coverages from 0 to 1; a value outside that range, or NaN, raises InvalidArgumentException.
class CMYKColor : public Color {
public:
    CMYKColor(double cyan, double magenta, double yellow, double black);

    SmartPtr<ColorSpace> getColorSpace() const override;
    int getColorSpaceKind() const override;
    SmartPtr<Color> clone() const override;
    // The plain device conversion: each channel is 255 * (1 - ink) * (1 - black), rounded.
    SmartPtr<RGBColor> toRGB() const override;
    double getLuminance() const override;
    bool equals(const Color& other) const override;
    SmartPtr<CMYKColor> toCMYK() const override;

    double getC() const noexcept { return cyan; }
    double getM() const noexcept { return magenta; }
    double getY() const noexcept { return yellow; }
    double getK() const noexcept { return black; }

    // Raises InvalidArgumentException unless all four lie between 0 and 1.
    static void checkComponents(double cyan, double magenta, double yellow, double black);

private:
    double cyan;
    double magenta;
    double yellow;
    double black;
};

} // namespace Drawing
