/*
 * Checks a font request and builds both of its lookup keys once, in the constructor, from a shared
 * style and weight suffix.
 */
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
    const std::string styleAndWeight = '|' + std::to_string(style) + '|' + std::to_string(weight);
    // The parameter family has been moved from, so the member is named explicitly.
    faceKey = this->family + Core::String(styleAndWeight);
    char sizeText[32];
    // -0 asks for the same size as 0.
    const float keySize = size == 0 ? 0.0f : size;
    const auto written = std::to_chars(sizeText, sizeText + sizeof sizeText, keySize);
    // to_chars adds no terminator, hence the end pointer. Bold "Sans" at 12 gives "Sans|12|0|4".
    hashKey = this->family + Core::String('|' + std::string(sizeText, written.ptr) + styleAndWeight);
}

} // namespace Drawing
