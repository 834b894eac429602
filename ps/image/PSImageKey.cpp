#include "image/PSImageKey.h"

#include "core/Encoder.h"
#include "core/Utilities.h"
#include "syntax/PSSyntax.h"

#include <string>

namespace Drawing::PS {

Core::String PSImageKey::of(const Image& image, int index)
{
    const Core::String text = image.getIdentifier() + Core::String("_" + std::to_string(index));
    const std::string bytes = Core::Encoder::convertStringToUTF8(text);
    Core::MD5MessageDigest digest;
    digest.update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return PSSyntax::escapeName(Core::Encoder::encodeBase64(digest.digest()));
}

} // namespace Drawing::PS
