/*
 * Guards the numeric settings of a stroke. Each setter tests its value before assigning, so a
 * refused one leaves the stroke as it was.
 */
#include "drawing/Stroke.h"

#include "core/Exception.h"

#include <algorithm>
#include <cmath>

namespace Drawing {

namespace {

// Takes the line from the caller, so that the error names the failing check and not this helper.
[[noreturn]] void refuse(const char* message, int line)
{
    Core::raise(Core::InvalidArgumentException(message), __FILE__, line);
}

} // namespace

void Stroke::setThickness(float value)
{
    if (!(std::isfinite(value) && value >= 0))
        refuse("stroke thickness must be finite and not negative", __LINE__);
    thickness = value;
}

void Stroke::setDashArray(Core::Vector<float> lengths)
{
    // An empty list passes, which is how a solid line is set again.
    if (!std::ranges::all_of(lengths, [](float length) { return std::isfinite(length) && length >= 0; }))
        refuse("dash lengths must be finite and not negative", __LINE__);
    dashArray = std::move(lengths);
}

void Stroke::setDashOffset(float value)
{
    // Unlike the other lengths, an offset may be negative.
    if (!std::isfinite(value))
        refuse("dash offset must be finite", __LINE__);
    dashOffset = value;
}

void Stroke::setMiterLimit(float value)
{
    if (!(std::isfinite(value) && value >= 1))
        refuse("miter limit must be finite and at least 1", __LINE__);
    miterLimit = value;
}

} // namespace Drawing
