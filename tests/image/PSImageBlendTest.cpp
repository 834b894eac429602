/*
 * Pins the bytes that result when image samples with alpha are flattened onto white paper. Light
 * values move toward 255, ink amounts toward 0, palette images become RGB first, and black one-bit
 * samples turn white where transparent. The single-value functions are tested first, then whole
 * images of one row with one alpha byte per pixel, and last an image with too few alpha bytes.
 */
#include "core/Exception.h"
#include "drawing/Drawing.h"
#include "image/PSAlphaFlattener.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

TEST(PSImageBlend, BlendedColorTable)
{
    struct Case {
        uint8_t component;
        uint8_t alpha;
        int expected;
    };
    // Truncation, not rounding: (0, 128) is 126.99..., (0, 1) 254 * 0.99607...
    const Case cases[] = {{0, 0, 255}, {200, 255, 200}, {0, 128, 126},   {0, 1, 253},
                          {0, 254, 0}, {255, 0, 255},   {255, 128, 255}, {100, 255, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(PSAlphaFlattener::getBlendedColor(c.component, c.alpha), c.expected)
            << int(c.component) << ", " << int(c.alpha);
    for (int alpha = 0; alpha < 256; ++alpha)
        EXPECT_EQ(PSAlphaFlattener::getBlendedInk(0, static_cast<uint8_t>(alpha)), 0);
    EXPECT_EQ(PSAlphaFlattener::getBlendedInk(255, 255), 255);
    EXPECT_EQ(PSAlphaFlattener::getBlendedInk(200, 0), 0);
}

TEST(PSImageBlend, TransparentBytesBlendTowardPaper)
{
    // The three pixels are transparent, opaque and about half transparent, so each expected row
    // reads paper, unchanged, blend. In the last pixel a green of 200 rises to 227, while a black
    // ink of 200 falls to 100.
    const std::vector<uint8_t> alpha = {0, 255, 128};
    struct Case {
        const char* name;
        SmartPtr<ColorSpace> space;
        std::vector<uint8_t> pixels;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"RGB toward white",
         ColorSpace::rgb(),
         {0, 0, 0, 10, 20, 30, 0, 200, 255},
         {255, 255, 255, 10, 20, 30, 126, 227, 255}},
        {"grey toward white", ColorSpace::gray(), {0, 77, 0}, {255, 77, 126}},
        // Transparent ink is no ink: white paper, not rich black.
        {"CMYK toward no ink",
         ColorSpace::cmyk(),
         {255, 255, 255, 255, 1, 2, 3, 4, 255, 0, 0, 200},
         {0, 0, 0, 0, 1, 2, 3, 4, 128, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RasterImage image(3, 1, c.space, c.pixels, alpha, "blend");
        EXPECT_EQ(PSAlphaFlattener::getTransparentBytes(image).data(), c.expected);
    }
}

TEST(PSImageBlend, IndexedImageIsExpandedToRGBBeforeBlending)
{
    const SmartPtr<ColorSpace> palette = Core::make<IndexedColorSpace>(
        Core::Vector<SmartPtr<Color>>{Core::make<RGBColor>(255, 0, 0), Core::make<RGBColor>(0, 0, 255)});
    // Index 9 lies past the palette and takes its last entry.
    const RasterImage image(3, 1, palette, {0, 1, 9}, {255, 0, 255}, "indexed");
    EXPECT_EQ(PSAlphaFlattener::flattenedKind(ColorSpaceIndexed), ColorSpaceRGB);
    // The alpha bytes leave index 0 red, turn index 1 from blue to white and leave the last pixel
    // blue, at three bytes each.
    EXPECT_EQ(PSAlphaFlattener::getTransparentBytes(image).data(),
              (std::vector<uint8_t>{255, 0, 0, 255, 255, 255, 0, 0, 255}));
}

TEST(PSImageBlend, OneBitSamplesTurnWhereTransparent)
{
    // Ten pixels in two bytes per row: all black, the first and the last transparent.
    std::vector<uint8_t> alpha(10, 255);
    alpha[0] = 0;
    alpha[9] = 0;
    const RasterImage image(10, 1, ColorSpace::oneBit(), {0x00, 0x00}, alpha, "bits");
    // The highest bit is the leftmost pixel and a set bit is white: pixel 0 is 0x80 of the first
    // byte, pixel 9 is 0x40 of the second. The six unused bits stay 0.
    EXPECT_EQ(PSAlphaFlattener::getTransparentBytes(image).data(), (std::vector<uint8_t>{0x80, 0x40}));
}

TEST(PSImageBlend, ShortAlphaIsRefused)
{
    // Two by two pixels need four alpha bytes; three are given.
    const RasterImage image(2, 2, ColorSpace::gray(), {1, 2, 3, 4}, {255, 255, 255}, "short");
    EXPECT_THROW(PSAlphaFlattener::getTransparentBytes(image), Core::InvalidArgumentException);
}
