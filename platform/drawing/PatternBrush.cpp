/*
 * Builds, copies and compares brushes that paint with a cell. A copy takes over the cell pointer,
 * so a brush and its copies, the colour conversions included, draw from one shared cell.
 */
#include "drawing/PatternBrush.h"

#include "core/Exception.h"

namespace Drawing {

PatternBrush::PatternBrush(SmartPtr<IOutputContext> cell) : cell(std::move(cell))
{
    // Tests the member, because the parameter of the same name has already been moved from.
    if (this->cell.isNull())
        Core::raise(Core::InvalidArgumentException("a pattern brush needs a cell"), __FILE__, __LINE__);
}

SmartPtr<Brush> PatternBrush::clone() const
{
    return Core::make<PatternBrush>(*this);
}

SmartPtr<Brush> PatternBrush::convertToGrayscale() const
{
    return clone();
}

SmartPtr<Brush> PatternBrush::convertToRGB() const
{
    return clone();
}

SmartPtr<Brush> PatternBrush::convertToCMYK() const
{
    return clone();
}

bool PatternBrush::paintsLike(const Brush& other) const
{
    const auto* pattern = dynamic_cast<const PatternBrush*>(&other);
    return pattern && cell == pattern->cell && matrix == pattern->matrix && x == pattern->x && y == pattern->y;
}

} // namespace Drawing
