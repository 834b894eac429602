#pragma once

#include "core/ByteArray.h"
#include "drawing/Image.h"

#include <cstdint>

namespace Drawing::PS {

class PSImageLayout;

// PostScript paints opaque samples only, so an image with alpha is composited over the paper
// before it is written: colour components (RGB, grey) blend toward 255, ink components (CMYK)
// toward 0, and an indexed image is first expanded to RGB through its palette.
namespace PSAlphaFlattener {

// One 8-bit colour component over white: c * a / 255 + (1 - a / 255) * 255, truncated.
// Alpha 255 keeps the component, alpha 0 gives 255, and 255 stays 255.
int getBlendedColor(uint8_t component, uint8_t alpha) noexcept;
// One 8-bit ink component over paper: c * a / 255, truncated. Alpha 0 gives no ink.
int getBlendedInk(uint8_t component, uint8_t alpha) noexcept;

// The image's samples flattened over paper by its alpha bytes, in the kind flattenedKind
// gives. Raises what PSImageLayout raises for an image that cannot be written.
Core::ByteArray getTransparentBytes(const Image& image);
Core::ByteArray getTransparentBytes(const Image& image, const PSImageLayout& layout);
// The kind the flattened samples are in: RGB for an indexed image, otherwise its own.
int flattenedKind(int kind) noexcept;

} // namespace PSAlphaFlattener

} // namespace Drawing::PS
