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
    // Encoded now, before the first byte of the page: an image that cannot be encoded is refused
    // with the page as it was, and the document need not hold the pixels.
    const Core::String key = PSImageKey::of(*image, index);
    registry->addImage(key, image);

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

ImageEncodeType PSDocument::imageEncodeTypeFor(const PSSettings& settings) noexcept
{
    return settings.languageLevel == 3 ? ImageEncodeType::FlateASCII85 : ImageEncodeType::ASCII85;
}

} // namespace Drawing::PS
