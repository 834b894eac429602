/*
 * Checks an image and works out the sizes its writers need, all in the constructor: it either
 * completes or raises. Code that holds a layout of a sampled image can therefore walk the pixel
 * and alpha bytes by its counts without checking lengths again. The order matters, since each
 * check relies on values accepted before it.
 */
#include "image/PSImageLayout.h"

#include "core/Exception.h"
#include "drawing/RGBColor.h"

namespace Drawing::PS {

namespace {

// The data array holds at most 65,535 strings of at most 65,535 bytes: the interpreter limits of
// arrays and strings.
constexpr uint64_t maximumSampleBytes =
    uint64_t{PSImageLayout::maximumStringBytes} * uint64_t{PSImageLayout::maximumStringBytes};

} // namespace

PSImageLayout::PSImageLayout(const Image& image)
{
    const SmartPtr<ColorSpace> space = image.getColorSpace();
    kind = space ? space->getColorSpaceType() : ColorSpaceNone;
    // This range test depends on the order of the kind constants: a new constant placed between
    // these two would be accepted here.
    if (kind < ColorSpaceCMYK || kind > ColorSpaceOneBit)
        Core::raise(Core::Exception(41004), __FILE__, __LINE__);

    const PixelSize size = image.getPixelSize();
    // Tested before the casts below, where a negative size would become a huge count.
    if (size.width < 0 || size.height < 0)
        Core::raise(Core::InvalidArgumentException("an image size cannot be negative"), __FILE__, __LINE__);
    width = size.width;
    height = size.height;
    components = componentCountOfKind(kind);
    pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The one place that tells JPEG data from samples; the writers ask the layout.
    jpeg = dynamic_cast<const JpegImage*>(&image);
    // For JPEG data the sample size is the length of the compressed data, and the constructor ends
    // before the pixel, alpha and palette checks.
    if (jpeg) {
        if (jpeg->getJpegData().size() > maximumSampleBytes)
            Core::raise(Core::InvalidArgumentException("the JPEG data is more than a PostScript interpreter holds"),
                        __FILE__, __LINE__);
        sampleBytes = jpeg->getJpegData().size();
        return;
    }
    // One-bit rows are packed eight pixels to a byte and each starts on a new byte, so the size is
    // counted by row. Other kinds take one byte per component: 100 by 50 RGB pixels need 15,000
    // bytes.
    const uint64_t needed = kind == ColorSpaceOneBit
                                ? static_cast<uint64_t>(oneBitRowBytes(width)) * static_cast<uint64_t>(height)
                                : static_cast<uint64_t>(pixelCount) * static_cast<uint64_t>(components);
    if (needed > maximumSampleBytes)
        Core::raise(Core::InvalidArgumentException("the image has more samples than a PostScript interpreter holds"),
                    __FILE__, __LINE__);
    // The limit, 65,535 squared, is below 2 to the 32nd, so the cast loses nothing even where
    // size_t has 32 bits.
    sampleBytes = static_cast<size_t>(needed);
    if (image.getPixelData().size() < sampleBytes)
        Core::raise(Core::InvalidArgumentException("the image's pixel data is shorter than its size needs"), __FILE__,
                    __LINE__);
    // Alpha has one byte per pixel for every kind, one-bit images included. Surplus bytes are
    // accepted, here and in the pixel data.
    if (image.hasAlpha() && image.getAlphaData().size() < pixelCount)
        Core::raise(Core::InvalidArgumentException("the image's alpha data has fewer bytes than it has pixels"),
                    __FILE__, __LINE__);

    if (kind == ColorSpaceIndexed) {
        indexedSpace = dynamic_cast<const IndexedColorSpace*>(space.get());
        if (!indexedSpace || indexedSpace->getPalette().empty())
            Core::raise(Core::NotImplementedException("an indexed image needs a palette"), __FILE__, __LINE__);
        if (!dynamic_cast<const RGBColor*>(indexedSpace->getPalette().front().get()))
            Core::raise(Core::NotImplementedException("only palettes of RGB colours are written"), __FILE__, __LINE__);
    }
}

} // namespace Drawing::PS
