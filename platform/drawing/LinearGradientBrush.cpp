/*
 * Copies and compares linear gradients. The comparison needs the same type and exactly equal end
 * points before the base class compares matrix and stops.
 */
#include "drawing/LinearGradientBrush.h"

namespace Drawing {

SmartPtr<Brush> LinearGradientBrush::clone() const
{
    return Core::make<LinearGradientBrush>(*this);
}

bool LinearGradientBrush::paintsLike(const Brush& other) const
{
    const auto* linear = dynamic_cast<const LinearGradientBrush*>(&other);
    return linear && x1 == linear->x1 && y1 == linear->y1 && x2 == linear->x2 && y2 == linear->y2
           && GradientBrush::paintsLike(other);
}

} // namespace Drawing
