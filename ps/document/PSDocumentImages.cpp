#include "core/Encoder.h"
#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "document/PSDocument.h"
#include "image/PSImageKey.h"
#include "image/PSImageLayout.h"
#include "image/PSImageResourceWriter.h"
#include "syntax/PSLine.h"

#include <cmath>
#include <string>

namespace Drawing::PS {

// Images of one identifier share a resource only when it can draw them all: of one kind and
// size. Another one keeps its own.
Core::String PSDocument::imageKeyOf(const Image& image, int index, const PSImageLayout& layout) const
{
    const Core::String key = PSImageKey::of(image, index);
    const Image* registered = registry->findImage(key);
    if (!registered)
        return key;
    const PSImageLayout shape(*registered);
    if (shape.getKind() == layout.getKind() && shape.getWidth() == layout.getWidth()
        && shape.getHeight() == layout.getHeight())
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
    const Core::String key = imageKeyOf(*image, index, layout);

    handleRepeatableParams(PrimitivePlacement);
    const PSSaveLevel level(content);
    writeTransform();
    // One user unit per pixel: the caller's transform scales the image.
    PSLine translate;
    translate.shortest(std::trunc(x) + 0.0f).character(' ').shortest(std::trunc(y) + 0.0f).text(" translate");
    writeLn(scriptStream, translate);
    PSLine scale;
    scale.integer(layout.getWidth()).character(' ').integer(layout.getHeight()).text(" scale");
    writeLn(scriptStream, scale);

    registry->addImage(key, image);
    const std::string name = Core::Encoder::convertStringToMultibyte(key);
    PSLine call;
    if (layout.getKind() == ColorSpaceOneBit) {
        call.integer(layout.getWidth()).character(' ').integer(layout.getHeight()).text(" 1 [");
        call.integer(layout.getWidth()).text(" 0 0 ").integer(layout.getHeight()).text(" 0 0]");
        call.text("{Img_").text(name).text("} image");
    } else {
        call.text("Img_").text(name).text(" execform");
    }
    writeLn(scriptStream, call);
}

void PSDocument::writeImageResource(ImageEncodeType encodeType, SmartPtr<Core::IO::Stream> stream)
{
    const PSImageMap& images = registry->getImages();
    if (images.empty())
        return;
    PSImageResourceWriter writer(stream ? stream : outputStream, encodeType);
    writer.writeProcedures();
    for (const auto& [key, image] : images)
        writer.write(key, image);
}

} // namespace Drawing::PS
