/*
 * Converts a gradient to another colour space and compares gradients. The three public conversions
 * go through convertedTo, which clones the brush and swaps each stop's colour, so the receiver
 * keeps its own colours.
 */
#include "drawing/GradientBrush.h"

#include "drawing/ColorSpace.h"

#include <algorithm>

namespace Drawing {

SmartPtr<Brush> GradientBrush::convertToGrayscale() const
{
    return convertedTo(ColorSpaceGray);
}

SmartPtr<Brush> GradientBrush::convertToRGB() const
{
    return convertedTo(ColorSpaceRGB);
}

SmartPtr<Brush> GradientBrush::convertToCMYK() const
{
    return convertedTo(ColorSpaceCMYK);
}

bool GradientBrush::paintsLike(const Brush& other) const
{
    const auto* gradient = dynamic_cast<const GradientBrush*>(&other);
    // Exact comparison, in stop order: the same stops listed in another order, or a different
    // number of them, do not match.
    return gradient && matrix == gradient->matrix
           && std::ranges::equal(stopPoints, gradient->stopPoints, [](const StopPoint& a, const StopPoint& b) {
                  return a.offset == b.offset && Color::compare(a.color, b.color);
              });
}

SmartPtr<Brush> GradientBrush::convertedTo(int colorSpaceType) const
{
    // The clone keeps the subclass and its geometry; only the stop colours change.
    const SmartPtr<GradientBrush> converted = clone().dynamicCast<GradientBrush>();
    // Stops without a colour stay without one.
    for (StopPoint& stop : converted->stopPoints)
        if (stop.color)
            stop.color = stop.color->convertTo(colorSpaceType);
    return converted;
}

} // namespace Drawing
