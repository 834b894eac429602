// The real-documents page: an even-odd star clip over stripes, a stencil mask in a spot colour
// over a gradient, a thick zig-zag in each line join, spot tints, a line of glyphs placed by id
// and a JPEG photograph.

#include "ShowcasePages.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include <jpeglib.h>

using namespace Drawing;

namespace Showcase {

namespace {

SmartPtr<Color> brandInk(float tint = 1.0f)
{
    return SmartPtr<Color>(new SpotColor(Core::String("Brand Violet"), ColorSubstitute::fromRGB(110, 40, 160), tint));
}

// Stripes seen through a five-pointed star whose middle the even-odd rule leaves out.
void starClip(PS::PSDocument& document)
{
    SmartPtr<Path> star(new Path);
    for (int i = 0; i < 5; ++i) {
        const double angle = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        const float x = 150 + 110 * static_cast<float>(std::cos(angle));
        const float y = 160 + 110 * static_cast<float>(std::sin(angle));
        if (i == 0)
            star->moveTo(x, y);
        else
            star->lineTo(x, y);
    }
    star->close();
    star->setFillMode(FillModeEvenOdd);
    document.setClip({star});
    document.setStroke(nullptr);
    for (int i = 0; i < 15; ++i) {
        if (i % 2 == 0)
            document.setFill(
                solid(new RGBColor(static_cast<uint8_t>(250 - 12 * i), static_cast<uint8_t>(60 + 10 * i), 40)));
        else
            document.setFill(solid(new GrayScaleColor(240)));
        document.drawRectangle(40 + 15.0f * i, 50, 15, 220, 0, 0);
    }
    document.setClip({});
}

// A one-bit ring of 64 by 64 samples, set inside the ring.
SmartPtr<Image> ring()
{
    const int side = 64;
    std::vector<uint8_t> samples(static_cast<size_t>(side / 8) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double distance = std::hypot(x - 31.5, y - 31.5);
            if ((distance > 12 && distance < 20) || (distance > 26 && distance < 31))
                samples[static_cast<size_t>(y) * (side / 8) + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return Core::make<RasterImage>(side, side, ColorSpace::oneBit(), std::move(samples), Core::String("showcase-ring"));
}

// The ring painted in a spot colour over a gradient, and a gradient painted through it.
void stencils(PS::PSDocument& document)
{
    document.setStroke(nullptr);
    document.setFill(
        SmartPtr<Brush>(new LinearGradientBrush(320, 0, 560, 0,
                                                {StopPoint{0, SmartPtr<Color>(new RGBColor(255, 220, 80))},
                                                 StopPoint{1, SmartPtr<Color>(new RGBColor(60, 170, 230))}})));
    document.drawRectangle(320, 50, 240, 110, 0, 0);
    document.setTransform(Matrix(1.5f, 0, 0, 1.5f, 340, 57));
    document.setFill(SmartPtr<Brush>(new SolidColorBrush(brandInk())));
    document.drawImageMask(ring(), 0, 0, true, 0);
    document.setTransform(Matrix(1.5f, 0, 0, 1.5f, 450, 57));
    document.setFill(
        SmartPtr<Brush>(new LinearGradientBrush(0, 0, 0, 64,
                                                {StopPoint{0, SmartPtr<Color>(new RGBColor(200, 0, 60))},
                                                 StopPoint{1, SmartPtr<Color>(new RGBColor(20, 20, 120))}})));
    document.drawImageMask(ring(), 0, 0, false, 0);
    document.setTransform(Matrix());
}

// A thick zig-zag in each join: miter, round, bevel.
void joins(PS::PSDocument& document)
{
    document.setFill(nullptr);
    const int kinds[] = {LineJoinMiter, LineJoinRound, LineJoinBevel};
    for (int k = 0; k < 3; ++k) {
        SmartPtr<Stroke> stroke(new Stroke);
        stroke->setThickness(14);
        stroke->setLineJoin(kinds[k]);
        stroke->setBrush(solid(new GrayScaleColor(static_cast<uint8_t>(40 + 60 * k))));
        document.setStroke(stroke);
        SmartPtr<Path> zigzag(new Path);
        const float top = 330 + 70.0f * static_cast<float>(k);
        zigzag->moveTo(330, top + 40);
        for (int i = 1; i <= 6; ++i)
            zigzag->lineTo(330 + 36.0f * static_cast<float>(i), i % 2 == 1 ? top : top + 40);
        document.drawPath(zigzag);
    }
}

// One ink at three tints: a printer with the plate inks it at a quarter, half and full.
void tints(PS::PSDocument& document)
{
    document.setStroke(nullptr);
    const float values[] = {0.25f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        document.setFill(SmartPtr<Brush>(new SolidColorBrush(brandInk(values[i]))));
        document.drawRectangle(40 + 85.0f * static_cast<float>(i), 330, 75, 75, 0, 0);
    }
}

// A photograph-like picture of 240 by 160 pixels, JPEG-encoded by libjpeg.
std::vector<uint8_t> photographJpeg(int width, int height)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A sky fading to the horizon, a sun and rolling hills.
            const double hill = 105 + 14 * std::sin(x / 23.0) + 6 * std::sin(x / 7.0);
            const bool sun = std::hypot(x - 170.0, y - 45.0) < 22;
            uint8_t r = static_cast<uint8_t>(90 + y / 2), g = static_cast<uint8_t>(150 + y / 3), b = 235;
            if (sun) {
                r = 255;
                g = 210;
                b = 90;
            } else if (y > hill) {
                r = static_cast<uint8_t>(40 + (x * 3) % 30);
                g = static_cast<uint8_t>(150 - (y - hill) / 2);
                b = 50;
            }
            pixels.insert(pixels.end(), {r, g, b});
        }
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels.data() + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(width) * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

// Glyphs by id, each at an origin of its own as a document renderer places them: the advances
// spread a little wider, the line riding on a wave. The program is the document's own, as a
// document carries it: DejaVu Sans cut down to the line's glyphs under their own ids, handed over
// under the family name the document gives it, with two-byte codes.
void glyphLine(PS::PSDocument& document)
{
    const Core::String family("Document Sans");
    const Core::String text(u"Glyphs by id: \u03a9\u03bc\u03ad\u03b3\u03b1 \u041f\u0440\u0438\u0432\u0435\u0442");
    const SmartPtr<Fonts::FontProgram> system =
        document.getResourceManager()->getFont(SmartPtr<Font>(new Font(Core::String("DejaVu Sans"), false, false, 16)));
    const SmartPtr<Core::RefVector<int>> systemIds = system->getGlyphIds(text, false);
    const SmartPtr<Fonts::FontProgram> program = document.getResourceManager()->addEmbeddedFont(
        system->subset(std::vector<int>(systemIds->begin(), systemIds->end())), family, false, false, true);
    const float scale = 16.0f / static_cast<float>(program->getMetrics().unitsPerEm);
    std::vector<uint32_t> glyphs;
    std::vector<PointF> origins;
    float pen = 40;
    const SmartPtr<Core::RefVector<int>> ids = program->getGlyphIds(text, false);
    for (size_t i = 0; i < ids->size(); ++i) {
        const int glyph = (*ids)[i];
        glyphs.push_back(static_cast<uint32_t>(glyph));
        origins.push_back(PointF(pen, 470 + 6 * std::sin(static_cast<float>(i) * 0.5f)));
        pen += program->getGlyphAdvance(glyph) * scale + 1.5f;
    }
    document.setStroke(nullptr);
    document.setFill(solid(new RGBColor(30, 60, 120)));
    document.setFont(SmartPtr<Font>(new Font(family, false, false, 16)));
    document.drawGlyphs(glyphs, origins);
}

void photograph(PS::PSDocument& document)
{
    const SmartPtr<Image> photo = Core::make<JpegImage>(photographJpeg(240, 160), Core::String("showcase-photo"));
    document.setTransform(Matrix(2, 0, 0, 2, 40, 560));
    document.drawImage(photo, 0, 0, 0, 0, 0);
    document.setTransform(Matrix());
}

} // namespace

void drawRealDocumentPage(PS::PSDocument& document)
{
    document.setTransform(Matrix());
    starClip(document);
    stencils(document);
    joins(document);
    tints(document);
    glyphLine(document);
    photograph(document);
}

} // namespace Showcase
