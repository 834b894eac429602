/*
 * Spells a colour name as a PostScript token without changing its bytes, and refuses names over
 * the length limit. token() does not check the length itself, so requireWritable() has to come
 * first.
 */
#include "paint/PSSpotColorName.h"

#include "core/Exception.h"
#include "syntax/PSSyntax.h"

#include <algorithm>

namespace Drawing::PS::PSSpotColorName {

namespace {

// True when "/" followed by the UTF-8 bytes of `name` reads back as that one name.
bool isPlainName(const std::string& name)
{
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return PSSyntax::isNameCharacter(static_cast<unsigned char>(c));
    });
}

} // namespace

void requireWritable(const Core::String& colorName)
{
    if (colorName.toUTF8().size() > maxNameBytes)
        Core::raise(Core::InvalidArgumentException("a spot colour name longer than 1023 bytes"), __FILE__, __LINE__);
}

std::string token(const Core::String& colorName)
{
    const std::string bytes = colorName.toUTF8();
    std::string out;
    if (isPlainName(bytes)) {
        out.reserve(bytes.size() + 1);
        out += '/';
        out += bytes;
        return out;
    }
    // An empty name lands here too, because isPlainName tests for it before all_of, which would
    // accept it.
    PSSyntax::appendString(out, bytes);
    out += " cvn";
    return out;
}

} // namespace Drawing::PS::PSSpotColorName
