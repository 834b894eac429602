/*
 * Turns poppler image streams into byte arrays that hold a whole image: colour pixels, stencil
 * coverage or bits, soft mask alpha, colour-key coverage. The decoders share one row loop,
 * forEachLine, and differ in the lambda that converts a row of raw samples. They size their
 * buffers from width and height unchecked, so isDecodable has to be asked beforehand. Nothing is
 * kept between calls, and resample works on arrays already decoded.
 */
#include "ImageDecoder.h"

#include "drawing/ColorSpace.h"

#include <algorithm>
#include <memory>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a ColorSpace of its own at global scope.
using Drawing::ColorSpace;

namespace {

// Beyond this an image would take gigabytes once decoded: it is skipped (and warned) instead.
constexpr int64_t maximumPixels = int64_t(1) << 27;

enum class SampleKind { Gray, RGB, CMYK };

// Decides by what the colours end up as, not by how the samples are stored: the result sets the
// number of bytes written per pixel.
SampleKind kindOf(GfxColorSpace* space)
{
    switch (space->getMode()) {
    case csDeviceGray:
    case csCalGray:
        return SampleKind::Gray;
    case csDeviceCMYK:
        return SampleKind::CMYK;
    case csICCBased:
        return space->getNComps() == 1   ? SampleKind::Gray
               : space->getNComps() == 4 ? SampleKind::CMYK
                                         : SampleKind::RGB;
    // A palette image has one index per pixel, but its colours are those of the base space: an
    // index into a DeviceCMYK palette becomes four bytes.
    case csIndexed:
        return kindOf(static_cast<GfxIndexedColorSpace*>(space)->getBase());
    // Lab, Separation, DeviceN and the other spaces have no direct counterpart here, so the colour
    // map converts them to RGB.
    default:
        return SampleKind::RGB;
    }
}

// poppler's components are fixed point with 0x10000 as full intensity; this scales them to 0..255.
uint8_t byteOf(GfxColorComp component)
{
    return colToByte(component);
}

// Calls `visit(row, line)` for every row; rows missing from a short stream read as zero samples.
template <class Visit>
void forEachLine(Stream* stream, int width, int height, int components, int bits, Visit visit)
{
    ImageStream image(stream, width, components, bits);
    image.reset();
    // One byte per component is enough whatever the bit depth, since ImageStream unpacks each
    // sample into a byte of its own.
    std::vector<unsigned char> zeros(static_cast<size_t>(width) * static_cast<size_t>(components));
    for (int row = 0; row < height; ++row) {
        unsigned char* line = image.getLine();
        // The row is visited even when the stream has run out, so the callers' arrays are filled
        // down to the last row.
        visit(row, line ? line : zeros.data());
    }
    image.close();
}

} // namespace

// The product is taken in 64 bits because 65536 by 65536 would overflow an int. The limit counts
// pixels, not bytes: 11585 by 11585 passes and 11586 by 11586 does not, and a CMYK image at the
// limit takes 512 MiB.
bool ImageDecoder::isDecodable(int width, int height)
{
    return width > 0 && height > 0 && int64_t(width) * int64_t(height) <= maximumPixels;
}

DecodedPixels ImageDecoder::decodePixels(Stream* stream, int width, int height, GfxImageColorMap& colorMap)
{
    const SampleKind kind = kindOf(colorMap.getColorSpace());
    const int components = kind == SampleKind::Gray ? 1 : kind == SampleKind::CMYK ? 4 : 3;
    DecodedPixels result;
    result.space = kind == SampleKind::Gray   ? ColorSpace::gray()
                   : kind == SampleKind::CMYK ? ColorSpace::cmyk()
                                              : ColorSpace::rgb();
    result.samples.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(components));
    // Input and output pixels may differ in size: a palette image over an RGB base reads one
    // component and writes three, so `sample` and `out` advance by different steps.
    const int inputComponents = colorMap.getNumPixelComps();
    forEachLine(stream, width, height, inputComponents, colorMap.getBits(), [&](int row, unsigned char* line) {
        // Each row finds its own start in the result; within the row, `out` moves on by exactly
        // `components` bytes per pixel.
        uint8_t* out =
            &result.samples[static_cast<size_t>(row) * static_cast<size_t>(width) * static_cast<size_t>(components)];
        for (int column = 0; column < width; ++column) {
            const unsigned char* sample = line + column * inputComponents;
            if (kind == SampleKind::Gray) {
                GfxGray gray;
                colorMap.getGray(sample, &gray);
                *out++ = byteOf(gray);
            } else if (kind == SampleKind::CMYK) {
                GfxCMYK cmyk;
                colorMap.getCMYK(sample, &cmyk);
                *out++ = byteOf(cmyk.c);
                *out++ = byteOf(cmyk.m);
                *out++ = byteOf(cmyk.y);
                *out++ = byteOf(cmyk.k);
            } else {
                GfxRGB rgb;
                colorMap.getRGB(sample, &rgb);
                *out++ = byteOf(rgb.r);
                *out++ = byteOf(rgb.g);
                *out++ = byteOf(rgb.b);
            }
        }
    });
    return result;
}

// Rows missing from the stream read as 0, so they come out as 255 without `invert` and as 0 with
// it.
std::vector<uint8_t> ImageDecoder::decodeStencil(Stream* stream, int width, int height, bool invert)
{
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A sample of 0 paints, unless the decode array turns the polarity round.
    const unsigned char paintingSample = invert ? 1 : 0;
    forEachLine(stream, width, height, 1, 1, [&](int row, unsigned char* line) {
        for (int column = 0; column < width; ++column)
            coverage[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
                line[column] == paintingSample ? 255 : 0;
    });
    return coverage;
}

std::vector<uint8_t> ImageDecoder::decodeStencilBits(Stream* stream, int width, int height)
{
    // Rounded up to whole bytes: a row 10 pixels wide takes 2 bytes, and its last pixel (column 9)
    // is bit 0x40 of the second.
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    // Starts all zero, so the loop only has to set the bits of non-zero samples, and the padding
    // bits stay clear.
    std::vector<uint8_t> bits(rowBytes * static_cast<size_t>(height));
    forEachLine(stream, width, height, 1, 1, [&](int row, unsigned char* line) {
        uint8_t* out = &bits[static_cast<size_t>(row) * rowBytes];
        for (int column = 0; column < width; ++column) {
            if (line[column])
                out[column / 8] |= static_cast<uint8_t>(0x80u >> (column % 8));
        }
    });
    return bits;
}

std::vector<uint8_t> ImageDecoder::decodeSoftMask(Stream* stream, int width, int height, GfxImageColorMap& colorMap)
{
    std::vector<uint8_t> alpha(static_cast<size_t>(width) * static_cast<size_t>(height));
    // A soft mask is read as one component per pixel, which is why the column alone indexes the
    // line. The colour map has to match that.
    forEachLine(stream, width, height, 1, colorMap.getBits(), [&](int row, unsigned char* line) {
        for (int column = 0; column < width; ++column) {
            GfxGray gray;
            colorMap.getGray(line + column, &gray);
            alpha[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] = byteOf(gray);
        }
    });
    return alpha;
}

// Compares the raw samples, before any colour conversion, with `maskColors`, which holds a lowest
// and a highest value for each component in turn, both inclusive. With the ranges 250 255 250 255
// 250 255, the sample (255, 252, 250) gives 0 and (255, 249, 250) gives 255.
std::vector<uint8_t> ImageDecoder::colorKeyCoverage(Stream* stream, int width, int height, GfxImageColorMap& colorMap,
                                                    const int* maskColors)
{
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height));
    const int components = colorMap.getNumPixelComps();
    forEachLine(stream, width, height, components, colorMap.getBits(), [&](int row, unsigned char* line) {
        for (int column = 0; column < width; ++column) {
            const unsigned char* sample = line + column * components;
            bool keyed = true;
            // One component outside its range is enough to keep the pixel, so the loop stops
            // there.
            for (int component = 0; keyed && component < components; ++component)
                keyed = sample[component] >= maskColors[2 * component]
                        && sample[component] <= maskColors[2 * component + 1];
            coverage[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)] =
                keyed ? 0 : 255;
        }
    });
    return coverage;
}

std::vector<uint8_t> ImageDecoder::resample(const std::vector<uint8_t>& samples, int width, int height, int newWidth,
                                            int newHeight, int components)
{
    if (width == newWidth && height == newHeight)
        return samples;
    const size_t pixelBytes = static_cast<size_t>(components);
    std::vector<uint8_t> result(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * pixelBytes);
    for (int row = 0; row < newHeight; ++row) {
        // Rounding down keeps the index below `height`, as `row` is below `newHeight`. Going from
        // 4 rows to 2 takes rows 0 and 2; from 2 to 4 takes 0, 0, 1, 1. Columns work the same way.
        const int64_t sourceRow = int64_t(row) * height / newHeight;
        for (int column = 0; column < newWidth; ++column) {
            const int64_t sourceColumn = int64_t(column) * width / newWidth;
            const auto source = samples.begin() + static_cast<long>(sourceRow * width + sourceColumn) * components;
            std::copy(source, source + components,
                      result.begin()
                          + static_cast<long>(
                              (static_cast<size_t>(row) * static_cast<size_t>(newWidth) + static_cast<size_t>(column))
                              * pixelBytes));
        }
    }
    return result;
}

} // namespace Pdf2Ps
