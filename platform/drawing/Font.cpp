#include "drawing/Font.h"

#include "core/Exception.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Drawing {

Font::Font(Core::String family, bool bold, bool italic, float size)
    : family(std::move(family)), size(size), style(italic ? FontStyleItalic : FontStyleRegular),
      weight(bold ? FontWeightBold : FontWeightRegular)
{
    if (!(std::isfinite(size) && size >= 0))
        Core::raise(Core::InvalidArgumentException("font size must be finite and not negative"), __FILE__, __LINE__);
}

Core::String Font::getHashKey() const
{
    char sizeText[32];
    // -0 asks for the same size as 0.
    const float keySize = size == 0 ? 0.0f : size;
    const auto written = std::to_chars(sizeText, sizeText + sizeof sizeText, keySize);
    std::string key = "|";
    key.append(sizeText, written.ptr);
    key += '|' + std::to_string(style) + '|' + std::to_string(weight);
    return family + Core::String(key);
}

} // namespace Drawing
