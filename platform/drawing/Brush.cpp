/*
 * Holds what brushes of different kinds share: the opacity check, the grey brush that stands for
 * coverage, and a comparison that leaves colours and geometry to paintsLike.
 */
#include "drawing/Brush.h"

#include "core/Exception.h"
#include "drawing/GrayScaleColor.h"
#include "drawing/SolidColorBrush.h"

#include <cmath>

namespace Drawing {

SmartPtr<Brush> Brush::getAlphaBrush() const
{
    return makeAlphaBrush(opacity);
}

SmartPtr<Brush> Brush::makeAlphaBrush(float coverage) const
{
    // A coverage of 0.5 gives 127.5, rounded to grey 128.
    auto alpha =
        Core::make<SolidColorBrush>(Core::make<GrayScaleColor>(static_cast<uint8_t>(std::lround(coverage * 255.0f))));
    alpha->setFillMode(fillMode);
    return alpha;
}

void Brush::setOpacity(float value)
{
    // Written as a negation so that NaN fails too.
    if (!(value >= 0.0f && value <= 1.0f))
        Core::raise(Core::InvalidArgumentException("opacity must lie between 0 and 1"), __FILE__, __LINE__);
    opacity = value;
}

bool Brush::compare(const SmartPtr<Brush>& a, const SmartPtr<Brush>& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a == b)
        return true;
    // The type is compared before paintsLike, which relies on it.
    return a->getBrushType() == b->getBrushType() && a->opacity == b->opacity && a->fillMode == b->fillMode
           && a->paintsLike(*b);
}

} // namespace Drawing
