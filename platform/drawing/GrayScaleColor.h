/*
 * Declares a colour stored as a single byte, so the level cannot leave 0 to 255 and needs no
 * checking.
 */
#pragma once

#include "drawing/Color.h"

#include <cstdint>

namespace Drawing {

// A grey level: 0 black, 255 white.
class GrayScaleColor : public Color {
public:
    explicit GrayScaleColor(uint8_t level) : level(level) {}

    SmartPtr<ColorSpace> getColorSpace() const override;
    int getColorSpaceKind() const override;
    SmartPtr<Color> clone() const override;
    SmartPtr<RGBColor> toRGB() const override;
    double getLuminance() const override;
    bool equals(const Color& other) const override;

    // The raw level, 0 to 255, whereas getLuminance scales it to 0 to 1.
    uint8_t getG() const noexcept { return level; }

private:
    uint8_t level;
};

} // namespace Drawing
