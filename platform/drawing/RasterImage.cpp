/*
 * Builds images by moving the given buffers into the members, with no check of their sizes against
 * width and height.
 */
#include "drawing/RasterImage.h"

namespace Drawing {

// Passes on an empty alpha buffer, so hasAlpha() is false for images built this way.
RasterImage::RasterImage(int width, int height, SmartPtr<ColorSpace> colorSpace, std::vector<uint8_t> pixels,
                         Core::String identifier)
    : RasterImage(width, height, std::move(colorSpace), std::move(pixels), {}, std::move(identifier))
{}

RasterImage::RasterImage(int width, int height, SmartPtr<ColorSpace> colorSpace, std::vector<uint8_t> pixels,
                         std::vector<uint8_t> alpha, Core::String identifier)
    : size{width, height}, colorSpace(std::move(colorSpace)), pixels(std::move(pixels)), alpha(std::move(alpha)),
      identifier(std::move(identifier))
{}

} // namespace Drawing
