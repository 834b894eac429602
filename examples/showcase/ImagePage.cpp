// The image page: a photo-like RGB image, greyscale, CMYK and indexed images, an image with an
// alpha channel over a coloured background, a one-bit image, and one image placed three times
// (written once).

#include "ShowcasePages.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Drawing;

namespace Showcase {

namespace {

uint8_t clampByte(double value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

SmartPtr<Image> image(int width, int height, SmartPtr<ColorSpace> space, std::vector<uint8_t> pixels,
                      const char* identifier, std::vector<uint8_t> alpha = {})
{
    return Core::make<RasterImage>(width, height, std::move(space), std::move(pixels), std::move(alpha),
                                   Core::String(identifier));
}

// A sunset over hills: a sky gradient, a sun disc and two ridges with a little grain.
SmartPtr<Image> landscape()
{
    constexpr int width = 240;
    constexpr int height = 160;
    std::vector<uint8_t> pixels(width * height * 3);
    uint32_t grain = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grain = grain * 1103515245u + 12345u;
            const double noise = static_cast<double>(grain >> 27) - 16.0;
            const double t = y / double(height);
            double r = 250 - 60 * t;
            double g = 120 + 90 * t;
            double b = 90 + 150 * t;
            if (std::hypot(x - 170.0, y - 70.0) < 22) {
                r = 255;
                g = 225;
                b = 120;
            }
            const double farRidge = 95 + 12 * std::sin(x / 23.0);
            const double nearRidge = 120 + 10 * std::sin(x / 15.0 + 1.3);
            if (y > nearRidge) {
                r = 40 + noise;
                g = 100 + noise + 30 * (y - nearRidge) / 40;
                b = 40 + noise;
            } else if (y > farRidge) {
                r = 90 + noise / 2;
                g = 90 + noise / 2;
                b = 130 + noise / 2;
            }
            uint8_t* pixel = &pixels[(y * width + x) * 3];
            pixel[0] = clampByte(r);
            pixel[1] = clampByte(g);
            pixel[2] = clampByte(b);
        }
    }
    return image(width, height, ColorSpace::rgb(), std::move(pixels), "showcase-landscape");
}

// Concentric rings fading outwards.
SmartPtr<Image> greyRings()
{
    constexpr int side = 120;
    std::vector<uint8_t> pixels(side * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double r = std::hypot(x - 60.0, y - 60.0);
            pixels[y * side + x] = clampByte(128 + 127 * std::cos(r / 4.0) * std::exp(-r / 90.0));
        }
    }
    return image(side, side, ColorSpace::gray(), std::move(pixels), "showcase-rings");
}

// Cyan across, magenta down, and a black band along the bottom.
SmartPtr<Image> cmykRamps()
{
    constexpr int side = 120;
    std::vector<uint8_t> pixels(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* pixel = &pixels[(y * side + x) * 4];
            pixel[0] = clampByte(x * 255.0 / (side - 1));
            pixel[1] = clampByte(y * 255.0 / (side - 1));
            pixel[2] = y < 20 ? 255 : 0;
            pixel[3] = y >= 100 ? clampByte((x - 0.0) * 2.2) : 0;
        }
    }
    return image(side, side, ColorSpace::cmyk(), std::move(pixels), "showcase-cmyk");
}

// A 16 x 16 piece of pixel art in four palette colours.
SmartPtr<Image> pixelHeart()
{
    static const char* const rows[16] = {
        "................", "..XXX......XXX..", ".XOOOX....XOOOX.", "XOO*OOX..XOOOOOX",
        "XO**OOOXXOOOOOOX", "XOOOOOOOOOOOOOOX", "XOOOOOOOOOOOOOOX", ".XOOOOOOOOOOOOX.",
        "..XOOOOOOOOOOX..", "...XOOOOOOOOX...", "....XOOOOOOX....", ".....XOOOOX.....",
        "......XOOX......", ".......XX.......", "................", "................"};
    std::vector<uint8_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char c = rows[y][x];
            pixels[y * 16 + x] = c == 'X' ? 1 : c == 'O' ? 2 : c == '*' ? 3 : 0;
        }
    }
    const SmartPtr<ColorSpace> palette = Core::make<IndexedColorSpace>(
        Core::Vector<SmartPtr<Color>>{Core::make<RGBColor>(235, 240, 250), Core::make<RGBColor>(60, 20, 40),
                                      Core::make<RGBColor>(220, 30, 60), Core::make<RGBColor>(255, 200, 210)});
    return image(16, 16, palette, std::move(pixels), "showcase-heart");
}

// An orange disc whose edge fades out.
SmartPtr<Image> softDisc()
{
    constexpr int side = 120;
    std::vector<uint8_t> pixels(side * side * 3);
    std::vector<uint8_t> alpha(side * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* pixel = &pixels[(y * side + x) * 3];
            pixel[0] = 250;
            pixel[1] = clampByte(140 + y / 2.0);
            pixel[2] = 30;
            const double r = std::hypot(x - 60.0, y - 60.0);
            alpha[y * side + x] = clampByte((58 - r) * 255.0 / 30.0);
        }
    }
    return image(side, side, ColorSpace::rgb(), std::move(pixels), "showcase-disc", std::move(alpha));
}

// A one-bit target: rings and a cross, eight pixels per byte.
SmartPtr<Image> oneBitTarget()
{
    constexpr int side = 64;
    std::vector<uint8_t> pixels(side / 8 * side, 0xFF);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double r = std::hypot(x - 31.5, y - 31.5);
            const bool ink = (static_cast<int>(r) / 5) % 2 == 0 || x == 31 || x == 32 || y == 31 || y == 32;
            if (ink && r < 31)
                pixels[y * (side / 8) + x / 8] &= static_cast<uint8_t>(~(0x80u >> (x % 8)));
        }
    }
    return image(side, side, ColorSpace::oneBit(), std::move(pixels), "showcase-target");
}

// A small tile of four colours.
SmartPtr<Image> tile()
{
    constexpr int side = 32;
    std::vector<uint8_t> pixels(side * side * 3);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            uint8_t* pixel = &pixels[(y * side + x) * 3];
            const bool right = x >= side / 2;
            const bool lower = y >= side / 2;
            pixel[0] = right ? 30 : 230;
            pixel[1] = lower ? 170 : 60;
            pixel[2] = right != lower ? 220 : 40;
        }
    }
    return image(side, side, ColorSpace::rgb(), std::move(pixels), "showcase-tile");
}

// Draws `picture` with its top left corner at (x, y), `scale` points per pixel.
void place(PS::PSDocument& document, const SmartPtr<Image>& picture, float x, float y, float scale)
{
    document.setTransform(Matrix(scale, 0, 0, scale, x, y));
    document.drawImage(picture, 0, 0, 0, 0, 0);
}

} // namespace

void drawImagePage(PS::PSDocument& document)
{
    place(document, landscape(), 40, 50, 1.5f);
    place(document, greyRings(), 420, 50, 1.1f);

    place(document, cmykRamps(), 40, 330, 1.2f);
    place(document, pixelHeart(), 230, 330, 9);

    // PostScript paints opaque samples only: the disc is flattened over paper, so its square
    // covers the background it is drawn on.
    document.setTransform(Matrix());
    document.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(40, 90, 170))));
    document.drawRectangle(405, 320, 150, 160, 0, 0);
    place(document, softDisc(), 420, 340, 1.0f);

    place(document, oneBitTarget(), 40, 540, 2.5f);

    const SmartPtr<Image> repeated = tile();
    place(document, repeated, 250, 560, 2);
    place(document, repeated, 340, 580, 3);
    place(document, repeated, 460, 600, 1.5f);
    document.setTransform(Matrix());
}

} // namespace Showcase
