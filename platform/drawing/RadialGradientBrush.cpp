/*
 * Copies radial gradient brushes and compares them.
 */
#include "drawing/RadialGradientBrush.h"

namespace Drawing {

SmartPtr<Brush> RadialGradientBrush::clone() const
{
    return Core::make<RadialGradientBrush>(*this);
}

bool RadialGradientBrush::paintsLike(const Brush& other) const
{
    const auto* radial = dynamic_cast<const RadialGradientBrush*>(&other);
    // Centre and radii must match exactly; what the base class compares is asked for only once
    // they do.
    return radial && cx == radial->cx && cy == radial->cy && a == radial->a && b == radial->b
           && GradientBrush::paintsLike(other);
}

} // namespace Drawing
