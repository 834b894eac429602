// Images: decoded samples placed over poppler's unit square; stencils painted in the fill; the
// one-bit masks of masked images as clip outlines.

#include "DrawingOutputDev.h"

#include "GfxColorConverter.h"
#include "GfxPathConverter.h"
#include "ImageDecoder.h"
#include "MaskOutline.h"
#include "ObjectBounds.h"
#include "Warnings.h"

#include "drawing/Brush.h"
#include "drawing/ColorSpace.h"
#include "drawing/IOutputContext.h"
#include "drawing/JpegImage.h"
#include "drawing/Path.h"
#include "drawing/RasterImage.h"
#include "drawing/Stroke.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a Matrix of its own at global scope.
using Drawing::Matrix;

namespace {

std::string hashOf(const std::vector<uint8_t>& bytes)
{
    return std::to_string(
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

bool warnUnlessDecodable(Warnings& warnings, int width, int height)
{
    if (ImageDecoder::isDecodable(width, height))
        return true;
    warnings.warn("image of unusable size skipped", std::to_string(width) + "x" + std::to_string(height));
    return false;
}

} // namespace

DrawingOutputDev::ExtraClip::ExtraClip(DrawingOutputDev& device, SmartPtr<Path> pagePath)
    : device(device), active(pagePath != nullptr)
{
    if (!active)
        return;
    device.flushGlyphRun();
    device.clips.push_back({std::move(pagePath), ClipRule::NonZero});
    device.clipChanged = true;
}

DrawingOutputDev::ExtraClip::~ExtraClip()
{
    if (!active)
        return;
    device.flushGlyphRun();
    device.clips.pop_back();
    device.clipChanged = true;
}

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
Matrix DrawingOutputDev::pixelsToSheet(const GfxState& state, int width, int height) const
{
    const Matrix pixelsToUnitSquare(1.0f / static_cast<float>(width), 0, 0, -1.0f / static_cast<float>(height), 0, 1);
    return compose(pixelsToUnitSquare, userToSheet(state));
}

void DrawingOutputDev::drawInUnitSquare(GfxState* state, const SmartPtr<Image>& image)
{
    const PixelSize size = image->getPixelSize();
    applyClip();
    target->setTransform(pixelsToSheet(*state, size.width, size.height));
    target->drawImage(image, 0, 0, static_cast<float>(size.width), static_cast<float>(size.height), 0);
}

// A DCT-encoded opaque image without mask goes to the library as its JPEG bytes; others are
// decoded to samples. A one-bit mask clips the image to its outline; a graded one, and the
// opacity, become alpha, which the library flattens over white: drawn here only on blank paper.
void DrawingOutputDev::drawRaster(GfxState* state, Object* ref, Stream* stream, int width, int height,
                                  GfxImageColorMap& colorMap, const ImageMask* mask)
{
    const double opacity = state->getFillOpacity();
    if (!mask && opacity >= 1) {
        if (const SmartPtr<Image> jpeg = jpegOf(ref, stream, width, height, colorMap)) {
            drawInUnitSquare(state, jpeg);
            return;
        }
    }
    DecodedPixels pixels = ImageDecoder::decodePixels(stream, width, height, colorMap);
    std::string identifier = imageIdentifier(ref, pixels.samples, width, height);
    SmartPtr<Path> outline;
    std::vector<uint8_t> alpha;
    if (mask && isOneBitCoverage(mask->coverage)) {
        outline = maskOutline(mask->coverage, mask->width, mask->height);
        if (!outline)
            return;
        outline->transform(pixelsToSheet(*state, mask->width, mask->height));
    } else if (mask) {
        // A mask finer than the image keeps its own resolution: the image's pixels are repeated.
        const int alphaWidth = std::max(width, mask->width);
        const int alphaHeight = std::max(height, mask->height);
        if (ImageDecoder::isDecodable(alphaWidth, alphaHeight)) {
            pixels.samples = ImageDecoder::resample(pixels.samples, width, height, alphaWidth, alphaHeight,
                                                    pixels.space->getComponentCount());
            width = alphaWidth;
            height = alphaHeight;
        }
        alpha = ImageDecoder::resample(mask->coverage, mask->width, mask->height, width, height);
    }
    if (opacity < 1) {
        if (alpha.empty())
            alpha.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 255);
        for (uint8_t& level : alpha)
            level = static_cast<uint8_t>(std::lround(level * opacity));
    }
    // The library holds one resource per identifier: with alpha it is another image.
    if (!alpha.empty())
        identifier += "-alpha-" + hashOf(alpha);
    const ExtraClip maskClip(*this, outline);
    drawInUnitSquare(state, Core::make<RasterImage>(width, height, pixels.space, std::move(pixels.samples),
                                                    std::move(alpha), Core::String(identifier)));
}

SmartPtr<Image> DrawingOutputDev::jpegOf(Object* ref, Stream* stream, int width, int height,
                                         GfxImageColorMap& colorMap) const
{
    if (stream->getKind() != strDCT || colorMap.getBits() != 8)
        return nullptr;
    GfxColorSpace* space = colorMap.getColorSpace();
    const GfxColorSpaceMode mode = space->getMode() == csICCBased
                                       ? static_cast<GfxICCBasedColorSpace*>(space)->getAlt()->getMode()
                                       : space->getMode();
    if (mode != csDeviceGray && mode != csDeviceRGB && mode != csDeviceCMYK)
        return nullptr;
    Stream* encoded = stream->getNextStream();
    if (!encoded)
        return nullptr;
    std::vector<uint8_t> bytes;
    encoded->reset();
    for (int c; (c = encoded->getChar()) != EOF;)
        bytes.push_back(static_cast<uint8_t>(c));
    encoded->close();
    // The PDF's Decode applies to the samples as the JPEG decoder gives them, as PostScript's does.
    std::vector<float> decode;
    for (int component = 0; component < colorMap.getNumPixelComps(); ++component) {
        decode.push_back(static_cast<float>(colorMap.getDecodeLow(component)));
        decode.push_back(static_cast<float>(colorMap.getDecodeHigh(component)));
    }
    try {
        SmartPtr<Image> jpeg =
            Core::make<JpegImage>(bytes, Core::String(imageIdentifier(ref, bytes, width, height)), std::move(decode));
        const PixelSize size = jpeg->getPixelSize();
        if (size.width == width && size.height == height
            && jpeg->getColorSpace()->getComponentCount() == colorMap.getNumPixelComps())
            return jpeg;
    } catch (const Core::InvalidArgumentException&) {
        // Data the JPEG reader refuses are decoded by poppler instead, as far as it can.
    }
    return nullptr;
}

DrawingOutputDev::Coverage DrawingOutputDev::imageCoverage(const GfxState& state, bool graded)
{
    Coverage coverage;
    coverage.box = unitSquareBounds(state);
    coverage.opacity = state.getFillOpacity();
    coverage.graded = graded;
    return coverage;
}

// A stencil paints the current fill through its set (or, inverted, unset) samples; what is below
// stays visible elsewhere.
void DrawingOutputDev::drawStencil(GfxState* state, Object* ref, Stream* stream, int width, int height, bool invert)
{
    std::vector<uint8_t> bits = ImageDecoder::decodeStencilBits(stream, width, height);
    const SmartPtr<Brush> brush = fillBrush(state);
    if (!brush)
        return;
    const std::string identifier = imageIdentifier(ref, bits, width, height) + "-stencil";
    applyClip();
    target->setTransform(pixelsToSheet(*state, width, height));
    target->setFill(brush);
    target->setStroke(nullptr);
    // A sample of 0 paints unless the decode array turns the polarity round (`invert`).
    target->drawImageMask(Core::make<RasterImage>(width, height, Drawing::ColorSpace::oneBit(), std::move(bits),
                                                  Core::String(identifier)),
                          0, 0, invert, 0);
}

void DrawingOutputDev::drawImageMask(GfxState* state, Object* ref, Stream* stream, int width, int height, bool invert,
                                     bool, bool)
{
    if (!warnUnlessDecodable(warnings, width, height))
        return;
    Coverage coverage;
    coverage.box = unitSquareBounds(*state);
    coverage.opacity = state->getFillOpacity();
    coverage.opaqueWhite = GfxColorConverter::isWhite(state->getFillColorSpace(), *state->getFillColor());
    if (drawsNow(state, coverage))
        drawObject([&] { drawStencil(state, ref, stream, width, height, invert); });
}

void DrawingOutputDev::setSoftMaskFromImageMask(GfxState* state, Object*, Stream* stream, int width, int height,
                                                bool invert, bool, double*)
{
    // Nothing covered clips to nothing: an empty path in the clip list.
    SmartPtr<Path> outline(new Path);
    if (ImageDecoder::isDecodable(width, height)) {
        if (SmartPtr<Path> covered =
                maskOutline(ImageDecoder::decodeStencil(stream, width, height, invert), width, height)) {
            covered->transform(pixelsToSheet(*state, width, height));
            outline = covered;
        }
    }
    flushGlyphRun();
    clips.push_back({outline, ClipRule::NonZero});
    clipChanged = true;
}

void DrawingOutputDev::unsetSoftMaskFromImageMask(GfxState* state, double*)
{
    // poppler fills the pattern over the unit square it leaves as the current path, and a path
    // outlives a restore: the next path would start with that square.
    state->clearPath();
    if (clips.empty())
        return;
    flushGlyphRun();
    clips.pop_back();
    clipChanged = true;
}

void DrawingOutputDev::drawImage(GfxState* state, Object* ref, Stream* stream, int width, int height,
                                 GfxImageColorMap* colorMap, bool, const int* maskColors, bool)
{
    if (!warnUnlessDecodable(warnings, width, height) || !drawsNow(state, imageCoverage(*state, false)))
        return;
    drawObject([&] {
        if (!maskColors) {
            drawRaster(state, ref, stream, width, height, *colorMap, nullptr);
            return;
        }
        // The key is read in a first pass; the decoder resets the stream for the samples.
        const ImageMask mask{ImageDecoder::colorKeyCoverage(stream, width, height, *colorMap, maskColors), width,
                             height};
        drawRaster(state, ref, stream, width, height, *colorMap, &mask);
    });
}

void DrawingOutputDev::drawMaskedImage(GfxState* state, Object* ref, Stream* stream, int width, int height,
                                       GfxImageColorMap* colorMap, bool, Stream* maskStream, int maskWidth,
                                       int maskHeight, bool maskInvert, bool)
{
    if (!warnUnlessDecodable(warnings, width, height) || !warnUnlessDecodable(warnings, maskWidth, maskHeight)
        || !drawsNow(state, imageCoverage(*state, false)))
        return;
    drawObject([&] {
        const ImageMask mask{ImageDecoder::decodeStencil(maskStream, maskWidth, maskHeight, maskInvert), maskWidth,
                             maskHeight};
        drawRaster(state, ref, stream, width, height, *colorMap, &mask);
    });
}

void DrawingOutputDev::drawSoftMaskedImage(GfxState* state, Object* ref, Stream* stream, int width, int height,
                                           GfxImageColorMap* colorMap, bool, Stream* maskStream, int maskWidth,
                                           int maskHeight, GfxImageColorMap* maskColorMap, bool)
{
    if (!warnUnlessDecodable(warnings, width, height) || !warnUnlessDecodable(warnings, maskWidth, maskHeight)
        || !drawsNow(state, imageCoverage(*state, true)))
        return;
    drawObject([&] {
        const ImageMask mask{ImageDecoder::decodeSoftMask(maskStream, maskWidth, maskHeight, *maskColorMap), maskWidth,
                             maskHeight};
        drawRaster(state, ref, stream, width, height, *colorMap, &mask);
    });
}

} // namespace Pdf2Ps
