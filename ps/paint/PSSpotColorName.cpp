#include "paint/PSSpotColorName.h"

#include <algorithm>

namespace Drawing::PS {

namespace {

bool isPlainCharacter(unsigned char c)
{
    if (c < 0x21 || c > 0x7E)
        return false;
    switch (c) {
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
        return false;
    default:
        return true;
    }
}

// A string literal that reads back as exactly `bytes`: the three characters with a meaning
// inside a string are escaped, and every byte outside printable ASCII is written in octal, so
// no line end or encoding of the file can change it.
void appendStringLiteral(std::string& out, const std::string& bytes)
{
    static constexpr char octal[] = "01234567";
    out += '(';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte > 0x7E) {
            out += '\\';
            out += octal[byte >> 6];
            out += octal[(byte >> 3) & 7];
            out += octal[byte & 7];
        } else {
            out += c;
        }
    }
    out += ')';
}

} // namespace

bool PSSpotColorName::isPlainName(const std::string& name)
{
    return !name.empty()
        && std::ranges::all_of(name, [](char c) { return isPlainCharacter(static_cast<unsigned char>(c)); });
}

std::string PSSpotColorName::token(const Core::String& colorName)
{
    const std::string bytes = colorName.toUTF8();
    std::string out;
    if (isPlainName(bytes)) {
        out.reserve(bytes.size() + 1);
        out += '/';
        out += bytes;
        return out;
    }
    appendStringLiteral(out, bytes);
    out += " cvn";
    return out;
}

} // namespace Drawing::PS
