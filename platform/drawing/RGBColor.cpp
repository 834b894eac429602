/*
 * Answers for a colour held as three 8-bit components: its space, copies, brightness and equality.
 */
#include "drawing/RGBColor.h"

#include "drawing/ColorSpace.h"

#include <algorithm>

namespace Drawing {

SmartPtr<ColorSpace> RGBColor::getColorSpace() const
{
    return ColorSpace::rgb();
}

int RGBColor::getColorSpaceKind() const
{
    return ColorSpaceRGB;
}

SmartPtr<Color> RGBColor::clone() const
{
    return Core::make<RGBColor>(*this);
}

SmartPtr<RGBColor> RGBColor::toRGB() const
{
    // The colour is RGB already, so no conversion is needed; the caller still gets an object of
    // its own.
    return Core::make<RGBColor>(*this);
}

double RGBColor::getLuminance() const
{
    // Video luma weights; clamped because the weights' sum is 1 only up to rounding.
    return std::clamp((0.299 * red + 0.587 * green + 0.114 * blue) / 255.0, 0.0, 1.0);
}

bool RGBColor::equals(const Color& other) const
{
    const auto* rgb = Core::objectAs<RGBColor>(other);
    // A colour of another class gives null here and so is unequal, even if it would look the same.
    return rgb && rgb->red == red && rgb->green == green && rgb->blue == blue;
}

} // namespace Drawing
