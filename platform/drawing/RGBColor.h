/*
 * Holds a colour as three bytes given at construction, with getters but no setters. The byte type
 * itself keeps each component within 0 to 255, which is why the constructor has nothing to check.
 */
#pragma once

#include "drawing/Color.h"

#include <cstdint>

namespace Drawing {

class RGBColor : public Color {
public:
    RGBColor(uint8_t red, uint8_t green, uint8_t blue) : red(red), green(green), blue(blue) {}

    SmartPtr<ColorSpace> getColorSpace() const override;
    int getColorSpaceKind() const override;
    SmartPtr<Color> clone() const override;
    SmartPtr<RGBColor> toRGB() const override;
    double getLuminance() const override;
    bool equals(const Color& other) const override;

    uint8_t getR() const noexcept { return red; }
    uint8_t getG() const noexcept { return green; }
    uint8_t getB() const noexcept { return blue; }

private:
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

} // namespace Drawing
