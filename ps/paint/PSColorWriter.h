#pragma once

#include "core/SmartPtr.h"
#include "core/String.h"
#include "drawing/Color.h"

#include <cstdint>
#include <string_view>

namespace Drawing::PS {

class PSLine;

// Colours as page-script text. An 8-bit component c is written as c / 256, except that full
// intensity (255) is written as 1: 0.996 prints as a faint screen on many printers, so white
// would not be white and full ink not full.
namespace PSColorWriter {

// Appends what makes `color` the current colour: a "g", "rg" or "cmyk" line (with CR LF), or
// for a spot colour a separation colour-space block whose lines end in LF. Colour kinds that
// paint nothing append nothing; an unknown kind raises UnreacheableCodeException.
void appendColor(PSLine& line, const Color& color);

// The colour's components as a PostScript array for shading functions: "[c m y k]",
// "[r g b]" or "[g]"; the empty text for other kinds.
Core::String colorToArray(const SmartPtr<Color>& color);

// An 8-bit component in the "{N:0.###}" form ("0.5", "1").
std::string_view componentText(uint8_t component) noexcept;
// An 8-bit component as a number from 0 to 1, exact in single precision.
inline float componentValue(uint8_t component) noexcept
{
    return component == 255 ? 1.0f : static_cast<float>(component) * 0.00390625f;
}

} // namespace PSColorWriter

} // namespace Drawing::PS
