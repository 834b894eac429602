// Images: decoded samples placed over poppler's unit square, masks as alpha.

#include "DrawingOutputDev.h"

#include "GfxColorConverter.h"
#include "GfxPathConverter.h"
#include "ImageDecoder.h"
#include "Warnings.h"

#include "drawing/CMYKColor.h"
#include "drawing/Color.h"
#include "drawing/ColorSpace.h"
#include "drawing/GrayScaleColor.h"
#include "drawing/IOutputContext.h"
#include "drawing/RGBColor.h"
#include "drawing/RasterImage.h"

#include <functional>
#include <string_view>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a ColorSpace and a Matrix of its own at global scope.
using Drawing::ColorSpace;
using Drawing::Matrix;

namespace {

// The samples of one pixel of `color` in the space the library can draw it in.
DecodedPixels solidPixel(const Color& color)
{
    switch (color.getColorSpaceKind()) {
    case ColorSpaceGray:
        return {ColorSpace::gray(), {static_cast<const GrayScaleColor&>(color).getG()}};
    case ColorSpaceCMYK: {
        const auto& cmyk = static_cast<const CMYKColor&>(color);
        const auto byte = [](double ink) { return static_cast<uint8_t>(ink * 255 + 0.5); };
        return {ColorSpace::cmyk(), {byte(cmyk.getC()), byte(cmyk.getM()), byte(cmyk.getY()), byte(cmyk.getK())}};
    }
    default: {
        const SmartPtr<RGBColor> rgb = color.toRGB();
        return {ColorSpace::rgb(), {rgb->getR(), rgb->getG(), rgb->getB()}};
    }
    }
}

std::string hashOf(const std::vector<uint8_t>& bytes)
{
    return std::to_string(
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

} // namespace

std::string DrawingOutputDev::imageIdentifier(Object* ref, const std::vector<uint8_t>& samples, int width,
                                              int height) const
{
    // An image object keeps one resource however often it is drawn; an inline image is known by
    // its content.
    if (ref && ref->isRef())
        return "pdf-object-" + std::to_string(ref->getRefNum()) + "-" + std::to_string(ref->getRefGen());
    return "pdf-inline-" + std::to_string(width) + "x" + std::to_string(height) + "-" + hashOf(samples);
}

// Poppler's image space is the unit square, row 0 at its top (y = 1). The drawing library puts
// one user unit per pixel, row 0 at the smaller y: pixel (i, j) goes to (i / w, 1 - j / h).
void DrawingOutputDev::drawInUnitSquare(GfxState* state, const SmartPtr<Image>& image)
{
    const PixelSize size = image->getPixelSize();
    const Matrix pixelsToUnitSquare(1.0f / static_cast<float>(size.width), 0, 0,
                                    -1.0f / static_cast<float>(size.height), 0, 1);
    applyClip();
    target->setTransform(compose(pixelsToUnitSquare, userToSheet(*state)));
    target->drawImage(image, 0, 0, static_cast<float>(size.width), static_cast<float>(size.height), 0);
}

void DrawingOutputDev::drawRaster(GfxState* state, Object* ref, Stream* stream, int width, int height,
                                  GfxImageColorMap& colorMap, std::vector<uint8_t> alpha)
{
    DecodedPixels pixels = ImageDecoder::decodePixels(stream, width, height, colorMap);
    // The drawing library holds one identifier per content: with a mask it is another image.
    std::string identifier = imageIdentifier(ref, pixels.samples, width, height);
    if (!alpha.empty())
        identifier += "-masked-" + hashOf(alpha);
    drawInUnitSquare(state, Core::make<RasterImage>(width, height, pixels.space, std::move(pixels.samples),
                                                    std::move(alpha), Core::String(identifier)));
}

// The stencil mask plugs in here once the library paints one-bit masks in the current fill.
// Until then the mask becomes the alpha of an image of the fill colour: the same pixels for a
// solid fill; a pattern fill through a mask is drawn in the pattern space's fallback colour.
void DrawingOutputDev::drawStencil(GfxState* state, Stream* stream, int width, int height, bool invert)
{
    const SmartPtr<Color> color = GfxColorConverter::convert(state->getFillColorSpace(), *state->getFillColor());
    if (!color) {
        warnings.warn("stencil mask without a solid fill skipped", "");
        return;
    }
    std::vector<uint8_t> coverage = ImageDecoder::decodeStencil(stream, width, height, invert);
    const DecodedPixels pixel = solidPixel(*color);
    std::vector<uint8_t> samples;
    samples.reserve(coverage.size() * pixel.samples.size());
    for (size_t index = 0; index < coverage.size(); ++index)
        samples.insert(samples.end(), pixel.samples.begin(), pixel.samples.end());
    const std::string identifier =
        imageIdentifier(nullptr, coverage, width, height) + "-stencil-" + hashOf(pixel.samples);
    drawInUnitSquare(state, Core::make<RasterImage>(width, height, pixel.space, std::move(samples), std::move(coverage),
                                                    Core::String(identifier)));
}

void DrawingOutputDev::drawImageMask(GfxState* state, Object*, Stream* stream, int width, int height, bool invert, bool,
                                     bool)
{
    if (!ImageDecoder::isDecodable(width, height)) {
        warnings.warn("image of unusable size skipped", std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    drawObject([&] { drawStencil(state, stream, width, height, invert); });
}

// JPEG pass-through plugs in here: a DCT-encoded stream would go to the library as it is.
// Until then every image is decoded to samples.
void DrawingOutputDev::drawImage(GfxState* state, Object* ref, Stream* stream, int width, int height,
                                 GfxImageColorMap* colorMap, bool, const int* maskColors, bool)
{
    if (!ImageDecoder::isDecodable(width, height)) {
        warnings.warn("image of unusable size skipped", std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    drawObject([&] {
        std::vector<uint8_t> alpha;
        // The key is read in a first pass; the decoder resets the stream for the samples.
        if (maskColors)
            alpha = ImageDecoder::colorKeyCoverage(stream, width, height, *colorMap, maskColors);
        drawRaster(state, ref, stream, width, height, *colorMap, std::move(alpha));
    });
}

void DrawingOutputDev::drawMaskedImage(GfxState* state, Object* ref, Stream* stream, int width, int height,
                                       GfxImageColorMap* colorMap, bool, Stream* maskStream, int maskWidth,
                                       int maskHeight, bool maskInvert, bool)
{
    if (!ImageDecoder::isDecodable(width, height) || !ImageDecoder::isDecodable(maskWidth, maskHeight)) {
        warnings.warn("image of unusable size skipped", std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    drawObject([&] {
        std::vector<uint8_t> alpha =
            ImageDecoder::resample(ImageDecoder::decodeStencil(maskStream, maskWidth, maskHeight, maskInvert),
                                   maskWidth, maskHeight, width, height);
        drawRaster(state, ref, stream, width, height, *colorMap, std::move(alpha));
    });
}

void DrawingOutputDev::drawSoftMaskedImage(GfxState* state, Object* ref, Stream* stream, int width, int height,
                                           GfxImageColorMap* colorMap, bool, Stream* maskStream, int maskWidth,
                                           int maskHeight, GfxImageColorMap* maskColorMap, bool)
{
    if (!ImageDecoder::isDecodable(width, height) || !ImageDecoder::isDecodable(maskWidth, maskHeight)) {
        warnings.warn("image of unusable size skipped", std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    drawObject([&] {
        std::vector<uint8_t> alpha =
            ImageDecoder::resample(ImageDecoder::decodeSoftMask(maskStream, maskWidth, maskHeight, *maskColorMap),
                                   maskWidth, maskHeight, width, height);
        drawRaster(state, ref, stream, width, height, *colorMap, std::move(alpha));
    });
}

} // namespace Pdf2Ps
