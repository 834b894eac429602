/*
 * Supplies the conversions and the comparison that colour classes inherit. CMYK is derived from
 * toRGB and grey from getLuminance, so convertTo works for a subclass that implements those two.
 * Since toCMYK is virtual, convertTo uses a subclass's own version where there is one.
 */
#include "drawing/Color.h"

#include "core/Exception.h"
#include "drawing/CMYKColor.h"
#include "drawing/ColorSpace.h"
#include "drawing/GrayScaleColor.h"
#include "drawing/RGBColor.h"

#include <algorithm>
#include <cmath>

namespace Drawing {

int Color::getColorSpaceKind() const
{
    const SmartPtr<ColorSpace> space = getColorSpace();
    if (!space)
        Core::throwNullPointer("a colour without colour space");
    return space->getColorSpaceType();
}

SmartPtr<CMYKColor> Color::toCMYK() const
{
    // Full grey component replacement: black takes the common part, the inks the rest.
    const SmartPtr<RGBColor> rgb = toRGB();
    const double red = rgb->getR() / 255.0;
    const double green = rgb->getG() / 255.0;
    const double blue = rgb->getB() / 255.0;
    // Taken from the brightest channel itself, so that channel's ink comes out exactly 0.
    const double white = std::max({red, green, blue});
    // Black has no brightest channel to divide by, so it becomes pure black ink.
    if (white == 0)
        return Core::make<CMYKColor>(0, 0, 0, 1);
    // Channels 204, 102 and 51 are 0.8, 0.4 and 0.2: white is 0.8, and the inks come out as 0,
    // 0.5, 0.75 and black 0.2.
    return Core::make<CMYKColor>((white - red) / white, (white - green) / white, (white - blue) / white, 1.0 - white);
}

SmartPtr<GrayScaleColor> Color::toGrayScale() const
{
    // Clamping keeps a luminance slightly above 1 from overflowing the byte.
    const double level = std::clamp(getLuminance(), 0.0, 1.0) * 255.0;
    return Core::make<GrayScaleColor>(static_cast<uint8_t>(std::lround(level)));
}

SmartPtr<Color> Color::convertTo(int colorSpaceType) const
{
    switch (colorSpaceType) {
    case ColorSpaceGray:
        return toGrayScale();
    case ColorSpaceRGB:
        return toRGB();
    case ColorSpaceCMYK:
        return toCMYK();
    default:
        Core::raise(Core::InvalidArgumentException("colours convert only to grey, RGB or CMYK"), __FILE__, __LINE__);
    }
}

bool Color::compare(const SmartPtr<Color>& a, const SmartPtr<Color>& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a->equals(*b);
}

} // namespace Drawing
