/*
 * Copies, compares and converts brushes of one colour. The three conversions share convertedTo and
 * leave this brush as it is, and each path allows for a brush that has no colour.
 */
#include "drawing/SolidColorBrush.h"

#include "drawing/ColorSpace.h"

namespace Drawing {

SmartPtr<Brush> SolidColorBrush::clone() const
{
    return Core::make<SolidColorBrush>(*this);
}

SmartPtr<Brush> SolidColorBrush::getAlphaBrush() const
{
    // Without a colour nothing is painted, whatever the opacity.
    return color ? Brush::getAlphaBrush() : makeAlphaBrush(0);
}

SmartPtr<Brush> SolidColorBrush::convertToGrayscale() const
{
    return convertedTo(ColorSpaceGray);
}

SmartPtr<Brush> SolidColorBrush::convertToRGB() const
{
    return convertedTo(ColorSpaceRGB);
}

SmartPtr<Brush> SolidColorBrush::convertToCMYK() const
{
    return convertedTo(ColorSpaceCMYK);
}

bool SolidColorBrush::paintsLike(const Brush& other) const
{
    const auto* solid = Core::objectAs<SolidColorBrush>(other);
    return solid && Color::compare(color, solid->color);
}

SmartPtr<Brush> SolidColorBrush::convertedTo(int colorSpaceType) const
{
    // Starts from a full copy so that everything besides the colour carries over; a brush without
    // colour comes back as that plain copy.
    auto converted = Core::make<SolidColorBrush>(*this);
    if (color)
        converted->color = color->convertTo(colorSpaceType);
    return converted;
}

} // namespace Drawing
