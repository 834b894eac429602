#include "syntax/PSSyntax.h"

#include "core/NumberFormat.h"

#include <string>

namespace Drawing::PS::PSSyntax {

Core::String escapeName(const Core::String& text)
{
    std::string name;
    name.reserve(static_cast<size_t>(text.length()) + 1);
    if (!text.empty() && text[0] >= u'0' && text[0] <= u'9')
        name.push_back('f');
    for (const char16_t c : text.u16()) {
        if (isNameCharacter(c)) {
            name.push_back(static_cast<char>(c));
            continue;
        }
        name.push_back('#');
        appendHexByte(name, static_cast<uint8_t>(c & 0xFFu), HexCase::lower);
    }
    return Core::String(name);
}

void appendMatrix(PSLine& line, const Matrix& m)
{
    const float elements[6] = {m.getScaleX(), m.getShearY(),     m.getShearX(),
                               m.getScaleY(), m.getTranslateX(), m.getTranslateY()};
    for (const float element : elements)
        Core::NumberFormat::requireFinite(element, "a matrix");
    line.character('[');
    for (size_t i = 0; i < 6; ++i) {
        line.shortest(elements[i]);
        line.character(i + 1 < 6 ? ' ' : ']');
    }
}

} // namespace Drawing::PS::PSSyntax
