#pragma once

#include "core/Stream.h"

namespace Drawing::PS {

class PSGradient;

// Gradients at language level 2, which has no shading patterns: the gradient's procedure builds
// a coloured tiling pattern whose one cell covers the current clip and paints the gradient as
// bands of solid colour, each at most 1/256 of the colour range wide, so the fill looks smooth
// and stays clipped to the shape it fills. The page selects it exactly as a level-3 shading.
namespace PSGradientBands {

// The procedures every banded gradient calls; written once, before the gradients.
void writeProcedures(Core::IO::Stream& stream);
// The gradient's named procedure, which leaves its pattern dictionary on the stack.
void writeGradient(Core::IO::Stream& stream, const PSGradient& gradient);

} // namespace PSGradientBands

} // namespace Drawing::PS
