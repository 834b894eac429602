/*
 * Derives resource names by joining the image identifier with what tells the drawings apart and
 * hashing the result, which gives names of even length before escaping, whatever the identifier
 * holds.
 */
#include "image/PSImageKey.h"

#include "core/Encoder.h"
#include "core/Utilities.h"
#include "syntax/PSSyntax.h"

#include <string>

namespace Drawing::PS {

namespace {

Core::String nameOf(const Core::String& text)
{
    const std::string bytes = Core::Encoder::convertStringToUTF8(text);
    Core::MD5MessageDigest digest;
    digest.update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Base64 text can contain "/", which would begin a new name in PostScript, so it is escaped.
    return PSSyntax::escapeName(Core::Encoder::encodeBase64(digest.digest()));
}

} // namespace

Core::String PSImageKey::of(const Image& image, int index)
{
    // The underscore keeps pairs apart: "a1" with 2 and "a" with 12 would otherwise both read
    // "a12".
    return nameOf(image.getIdentifier() + Core::String("_" + std::to_string(index)));
}

Core::String PSImageKey::ofShape(const Image& image, int index, int kind, int width, int height)
{
    const std::string shape = "_" + std::to_string(index) + "_" + std::to_string(kind) + "_" + std::to_string(width)
                              + "x" + std::to_string(height);
    return nameOf(image.getIdentifier() + Core::String(shape));
}

} // namespace Drawing::PS
