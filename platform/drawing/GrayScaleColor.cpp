/*
 * A grey colour held as one 8-bit level, with conversions derived from that level alone. Equality
 * also requires the other colour to be a GrayScaleColor, so an RGB colour of equal components does
 * not match.
 */
#include "drawing/GrayScaleColor.h"

#include "drawing/ColorSpace.h"
#include "drawing/RGBColor.h"

namespace Drawing {

SmartPtr<ColorSpace> GrayScaleColor::getColorSpace() const
{
    return ColorSpace::gray();
}

int GrayScaleColor::getColorSpaceKind() const
{
    return ColorSpaceGray;
}

SmartPtr<Color> GrayScaleColor::clone() const
{
    return Core::make<GrayScaleColor>(*this);
}

SmartPtr<RGBColor> GrayScaleColor::toRGB() const
{
    return Core::make<RGBColor>(level, level, level);
}

double GrayScaleColor::getLuminance() const
{
    // Level 51 gives 0.2; the double divisor avoids integer division.
    return level / 255.0;
}

bool GrayScaleColor::equals(const Color& other) const
{
    const auto* gray = dynamic_cast<const GrayScaleColor*>(&other);
    return gray && gray->level == level;
}

} // namespace Drawing
