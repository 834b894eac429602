#pragma once

#include "PopplerHeaders.h"

#include "core/SmartPtr.h"

#include <cstdint>
#include <vector>

namespace Drawing {
class ColorSpace;
}

namespace Pdf2Ps {

// Decoded samples of a PDF image in the device space the drawing library takes: grey for
// grey-like spaces, CMYK for four-component ones, RGB for the rest.
struct DecodedPixels {
    SmartPtr<Drawing::ColorSpace> space;
    std::vector<uint8_t> samples;
};

// Reads PDF image streams into 8-bit samples, rows from the top.
class ImageDecoder {
public:
    static DecodedPixels decodePixels(Stream* stream, int width, int height, GfxImageColorMap& colorMap);
    // 255 where a stencil paints, 0 elsewhere; `invert` as poppler passes it (Decode [1 0]).
    static std::vector<uint8_t> decodeStencil(Stream* stream, int width, int height, bool invert);
    // A stencil's samples as they are, packed eight to a byte, the first pixel in the high bit,
    // each row padded to a whole byte: the form of a one-bit image.
    static std::vector<uint8_t> decodeStencilBits(Stream* stream, int width, int height);
    // The grey of a soft mask, 255 opaque.
    static std::vector<uint8_t> decodeSoftMask(Stream* stream, int width, int height, GfxImageColorMap& colorMap);
    // 0 where every raw component lies in its colour-key range, else 255.
    static std::vector<uint8_t> colorKeyCoverage(Stream* stream, int width, int height, GfxImageColorMap& colorMap,
                                                 const int* maskColors);
    // Nearest-neighbour resampling of pixels of `components` one-byte samples to another size.
    static std::vector<uint8_t> resample(const std::vector<uint8_t>& samples, int width, int height, int newWidth,
                                         int newHeight, int components = 1);
    // Whether an image of this size is one the converter decodes (positive, within memory bounds).
    static bool isDecodable(int width, int height);
};

} // namespace Pdf2Ps
