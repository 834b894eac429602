/*
 * Composites image samples over white paper, since the output has no alpha. getTransparentBytes
 * takes sizes and kind from the layout, whose constructor has already checked them, and picks one
 * of three loops: indexes go through a palette to RGB, one-bit rows are thresholded, and the other
 * kinds are blended component by component. The loops share getBlendedColor and getBlendedInk, and
 * each reads one alpha byte per pixel.
 */
#include "image/PSAlphaFlattener.h"

#include "drawing/ColorSpace.h"
#include "drawing/RGBColor.h"
#include "image/PSImageLayout.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Drawing::PS {

namespace {

using Palette = std::array<std::array<uint8_t, 3>, 256>;

// Every 8-bit index to its palette colour; indexes past the palette take its last entry, as
// the interpreter clamps them.
Palette expandedPalette(const IndexedColorSpace& space)
{
    const auto& entries = space.getPalette();
    Palette palette{};
    for (size_t index = 0; index < palette.size(); ++index) {
        // In a palette of 4 entries, index 5 takes entry 3. An empty palette would make size() - 1
        // wrap around; PSImageLayout refuses one.
        const SmartPtr<RGBColor> rgb = entries[std::min(index, entries.size() - 1)]->toRGB();
        palette[index] = {rgb->getR(), rgb->getG(), rgb->getB()};
    }
    return palette;
}

void flattenComponents(const uint8_t* pixels, const uint8_t* alpha, const PSImageLayout& layout, bool ink, uint8_t* out)
{
    const int components = layout.getComponentCount();
    for (size_t pixel = 0; pixel < layout.getPixelCount(); ++pixel) {
        // One alpha byte serves all components of a pixel, so alpha advances by pixel while the
        // sample pointer advances by component.
        const uint8_t a = alpha[pixel];
        for (int k = 0; k < components; ++k, ++pixels) {
            *out++ = static_cast<uint8_t>(ink ? PSAlphaFlattener::getBlendedInk(*pixels, a)
                                              : PSAlphaFlattener::getBlendedColor(*pixels, a));
        }
    }
}

void flattenIndexed(const uint8_t* indexes, const uint8_t* alpha, const PSImageLayout& layout, uint8_t* out)
{
    // The table is built once, so the loop needs neither a bounds check nor a colour conversion
    // per pixel: each index byte has an entry.
    const Palette palette = expandedPalette(*layout.getIndexedSpace());
    for (size_t pixel = 0; pixel < layout.getPixelCount(); ++pixel) {
        for (const uint8_t component : palette[indexes[pixel]])
            *out++ = static_cast<uint8_t>(PSAlphaFlattener::getBlendedColor(component, alpha[pixel]));
    }
}

// A one-bit sample (1 white) stays white where the blended grey is light.
void flattenOneBit(const uint8_t* rows, const uint8_t* alpha, const PSImageLayout& layout, uint8_t* out)
{
    const size_t rowBytes = PSImageLayout::oneBitRowBytes(layout.getWidth());
    const auto width = static_cast<size_t>(layout.getWidth());
    for (size_t row = 0; row < static_cast<size_t>(layout.getHeight()); ++row) {
        const uint8_t* in = rows + row * rowBytes;
        uint8_t* target = out + row * rowBytes;
        // The copy keeps white pixels and the unused bits at the end of a row as they are; the
        // loop below only ever sets bits.
        std::copy(in, in + rowBytes, target);
        for (size_t column = 0; column < width; ++column) {
            const uint8_t mask = static_cast<uint8_t>(0x80u >> (column % 8));
            const uint8_t grey = (in[column / 8] & mask) ? 255 : 0;
            // A black pixel at alpha 100 blends to about 155 and turns white; at alpha 200 it
            // blends to about 55 and stays black.
            if (PSAlphaFlattener::getBlendedColor(grey, alpha[row * width + column]) >= 128)
                target[column / 8] |= mask;
        }
    }
}

} // namespace

int PSAlphaFlattener::getBlendedColor(uint8_t component, uint8_t alpha) noexcept
{
    // White over white paper is white at every alpha; the single-precision sum falls just short
    // of 255 for many alphas, and 254 prints as a faint screen.
    if (component == 255)
        return 255;
    const float f = static_cast<float>(alpha) / 255.0f;
    const float p = static_cast<float>(component) * f;
    // Component 100 at alpha 128 gives 50.2 + 127 = 177.2, so 177. The result is truncated, so
    // another precision or order of the arithmetic can shift a value by one.
    const double r = static_cast<double>(p) + (1.0 - static_cast<double>(f)) * 255.0;
    return static_cast<int>(r) & 0xFF;
}

int PSAlphaFlattener::getBlendedInk(uint8_t component, uint8_t alpha) noexcept
{
    const float f = static_cast<float>(alpha) / 255.0f;
    // Paper is the absence of ink, so nothing is added: component 100 at alpha 128 gives 50.
    return static_cast<int>(static_cast<float>(component) * f) & 0xFF;
}

int PSAlphaFlattener::flattenedKind(int kind) noexcept
{
    // Whoever writes the flattened bytes must declare this kind and not the image's own, because
    // an index has become three bytes.
    return kind == ColorSpaceIndexed ? ColorSpaceRGB : kind;
}

Core::ByteArray PSAlphaFlattener::getTransparentBytes(const Image& image)
{
    return getTransparentBytes(image, PSImageLayout(image));
}

Core::ByteArray PSAlphaFlattener::getTransparentBytes(const Image& image, const PSImageLayout& layout)
{
    const uint8_t* pixels = image.getPixelData().data();
    // An image without alpha is opaque everywhere.
    const std::vector<uint8_t> opaque(image.hasAlpha() ? 0 : layout.getPixelCount(), 255);
    // At alpha 255 both blend functions return the component unchanged, so an image without alpha
    // passes through the same loops unaltered.
    const uint8_t* alpha = image.hasAlpha() ? image.getAlphaData().data() : opaque.data();
    switch (layout.getKind()) {
    case ColorSpaceIndexed: {
        // Three bytes per pixel are needed here, while the layout's sample size counts one index
        // byte per pixel.
        Core::ByteArray result(layout.getPixelCount() * 3);
        flattenIndexed(pixels, alpha, layout, result.ptr());
        return result;
    }
    case ColorSpaceOneBit: {
        Core::ByteArray result(layout.getSampleBytes());
        flattenOneBit(pixels, alpha, layout, result.ptr());
        return result;
    }
    default: {
        Core::ByteArray result(layout.getSampleBytes());
        flattenComponents(pixels, alpha, layout, layout.getKind() == ColorSpaceCMYK, result.ptr());
        return result;
    }
    }
}

} // namespace Drawing::PS
