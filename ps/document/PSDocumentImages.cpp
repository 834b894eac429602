#include "core/Encoder.h"
#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "document/PSDocument.h"
#include "image/PSImageKey.h"
#include "image/PSImageLayout.h"
#include "syntax/PSLine.h"

#include <cmath>
#include <string>

namespace Drawing::PS {

// Images of one identifier share a resource only when it can draw them all: of one kind and
// size. Another one keeps its own.
Core::String PSDocument::imageKeyOf(const Image& image, int index, const PSImageLayout& layout) const
{
    const Core::String key = PSImageKey::of(image, index);
    const PSImageShape* registered = registry->findImageShape(key);
    if (!registered || *registered == PSImageShape{layout.getKind(), layout.getWidth(), layout.getHeight()})
        return key;
    return PSImageKey::ofShape(image, index, layout.getKind(), layout.getWidth(), layout.getHeight());
}

void PSDocument::drawImage(SmartPtr<Image> image, float x, float y, float width, float height, int index)
{
    if (!image)
        Core::throwNullPointer("the image to draw");
    Core::NumberFormat::requireFinite(x, "the image position");
    Core::NumberFormat::requireFinite(y, "the image position");
    // The size does not enter the output, but a non-finite one is a caller's fault all the same.
    Core::NumberFormat::requireFinite(width, "the image size");
    Core::NumberFormat::requireFinite(height, "the image size");
    const PSImageLayout layout(*image);
    // An image without pixels has nothing to paint, and a zero-sized image is an error in
    // PostScript.
    if (layout.isEmpty())
        return;
    checkPrimitive(PrimitivePlacement);
    const std::string name = registerImage(image, index, layout);

    handleRepeatableParams(PrimitivePlacement);
    std::optional<PSSaveLevel> level;
    openFrame(level, PrimitivePlacement);
    placeImage(layout, x, y);
    PSLine call;
    if (layout.getKind() == ColorSpaceOneBit) {
        call.integer(layout.getWidth()).character(' ').integer(layout.getHeight()).text(" 1 [");
        call.integer(layout.getWidth()).text(" 0 0 ").integer(layout.getHeight()).text(" 0 0]");
        call.text("{").text(name).text("} image");
    } else {
        call.text(name).text(" execform");
    }
    writeLn(scriptStream, call);
}

void PSDocument::drawImageMask(SmartPtr<Image> mask, float x, float y, bool paintsSetSamples, int variant)
{
    if (!mask)
        Core::throwNullPointer("the stencil mask to draw");
    Core::NumberFormat::requireFinite(x, "the stencil mask position");
    Core::NumberFormat::requireFinite(y, "the stencil mask position");
    const PSImageLayout layout(*mask);
    if (layout.getKind() != ColorSpaceOneBit)
        Core::raise(Core::InvalidArgumentException("a stencil mask is a one-bit image"), __FILE__, __LINE__);
    const SmartPtr<Brush>& fill = graphicsState->getFill();
    // Opacity is not expressed otherwise: a fully transparent fill paints nothing.
    if (layout.isEmpty() || !fill || fill->getOpacity() == 0)
        return;
    checkPrimitive(PrimitivePlacement);
    const std::string name = registerImage(mask, variant, layout);

    handleRepeatableParams(PrimitivePlacement);
    std::optional<PSSaveLevel> level;
    openFrame(level, PrimitivePlacement);
    // A solid colour is in force at page level. Other paint becomes the current colour here, in
    // user space as for a filled shape, before the placement scales the space to the pixels.
    if (fill->getBrushType() != BrushTypeSolid)
        writeBrush(fill);
    placeImage(layout, x, y);
    PSLine call;
    call.integer(layout.getWidth()).character(' ').integer(layout.getHeight()).character(' ');
    call.text(paintsSetSamples ? "true [" : "false [");
    call.integer(layout.getWidth()).text(" 0 0 ").integer(layout.getHeight()).text(" 0 0]");
    call.text("{").text(name).text("} imagemask");
    writeLn(scriptStream, call);
}

// Encoded now, before the first byte of the page: an image that cannot be encoded is refused
// with the page as it was, and the document need not hold the pixels.
std::string PSDocument::registerImage(const SmartPtr<Image>& image, int variant, const PSImageLayout& layout)
{
    const Core::String key = imageKeyOf(*image, variant, layout);
    registry->addImage(key, image);
    return "Img_" + Core::Encoder::convertStringToMultibyte(key);
}

void PSDocument::placeImage(const PSImageLayout& layout, float x, float y)
{
    // One user unit per pixel: the caller's transform scales the image.
    PSLine translate;
    translate.shortest(std::trunc(x) + 0.0f).character(' ').shortest(std::trunc(y) + 0.0f).text(" translate");
    writeLn(scriptStream, translate);
    PSLine scale;
    scale.integer(layout.getWidth()).character(' ').integer(layout.getHeight()).text(" scale");
    writeLn(scriptStream, scale);
}

ImageEncodeType PSDocument::imageEncodeTypeFor(const PSSettings& settings) noexcept
{
    return settings.languageLevel == 3 ? ImageEncodeType::FlateASCII85 : ImageEncodeType::ASCII85;
}

} // namespace Drawing::PS
