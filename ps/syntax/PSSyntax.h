#pragma once

#include "core/String.h"
#include "drawing/Matrix.h"
#include "syntax/PSLine.h"

#include <cstdint>
#include <string_view>

// The small PostScript writers, each the only one of its kind: hexadecimal digits, names, string
// literals, octal escapes, matrices and comment text. The template writers append to anything
// with push_back(char): a PSLine or a std::string.
namespace Drawing::PS::PSSyntax {

enum class HexCase { upper, lower };

// Digits for both cases in one table: upper case first, then lower case.
inline constexpr char hexDigits[] = "0123456789ABCDEF0123456789abcdef";

constexpr char hexDigit(unsigned nibble, HexCase letters = HexCase::upper) noexcept
{
    return hexDigits[(nibble & 0xFu) + (letters == HexCase::lower ? 16u : 0u)];
}

// Two digits, high nibble first.
template <class Out>
void appendHexByte(Out& out, uint8_t byte, HexCase letters = HexCase::upper)
{
    out.push_back(hexDigit(byte >> 4, letters));
    out.push_back(hexDigit(byte, letters));
}

// "<" two upper-case digits a byte ">", on one line.
template <class Out>
void appendHexString(Out& out, std::string_view bytes)
{
    out.push_back('<');
    for (const char c : bytes)
        appendHexByte(out, static_cast<uint8_t>(c));
    out.push_back('>');
}

// A regular character: one that can stand in a name token. White space, controls, anything past
// "~" and the ten delimiters ( ) < > [ ] { } / % cannot.
constexpr bool isNameCharacter(char32_t c) noexcept
{
    if (c < 0x21 || c > 0x7E)
        return false;
    switch (c) {
    case U'(':
    case U')':
    case U'<':
    case U'>':
    case U'[':
    case U']':
    case U'{':
    case U'}':
    case U'/':
    case U'%':
        return false;
    default:
        return true;
    }
}

// The PostScript name written for a resource named after outside text: a leading digit gains an
// "f" (the token would otherwise read as a number); every unit that is no regular character
// becomes "#hh" of its low byte, in lower case.
Core::String escapeName(const Core::String& text);

enum class OctalDigits {
    // "\ooo": safe whatever follows.
    three,
    // "\oo" for codes below 64, "\ooo" above: one byte shorter, for escapes that are followed
    // only by another escape or the end of the string.
    dropLeadingZero,
};

template <class Out>
void appendOctalEscape(Out& out, uint8_t byte, OctalDigits digits = OctalDigits::three)
{
    out.push_back('\\');
    if (digits == OctalDigits::three || byte >= 64)
        out.push_back(static_cast<char>('0' + (byte >> 6)));
    out.push_back(static_cast<char>('0' + ((byte >> 3) & 7)));
    out.push_back(static_cast<char>('0' + (byte & 7)));
}

// Characters of a string literal on one line before it continues on the next: with what comes
// before and after it on its line (a key, an operator), the line stays within the 255 characters
// that document-structure readers take.
inline constexpr size_t stringLineCharacters = 200;

// A string literal that reads back as exactly `bytes`: "(", ")" and "\" are escaped, and every
// byte outside printable ASCII is written in octal, so that no line-end conversion or encoding of
// the file can change it (a raw CR inside a string reads back as LF), and no caller text can end
// a line. A long literal continues on further lines after "\" and a line feed, which the
// interpreter drops; a "%" that would start such a line is written in octal, so that no line of
// the literal reads as a comment to a document-structure reader (a print tool taking pages out).
template <class Out>
void appendString(Out& out, std::string_view bytes)
{
    out.push_back('(');
    size_t column = 1;
    for (const char c : bytes) {
        if (column >= stringLineCharacters) {
            out.push_back('\\');
            out.push_back('\n');
            column = 0;
        }
        const auto byte = static_cast<uint8_t>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
            column += 2;
        } else if (byte < 0x20 || byte > 0x7E || (c == '%' && column == 0)) {
            appendOctalEscape(out, byte);
            column += 4;
        } else {
            out.push_back(c);
            ++column;
        }
    }
    out.push_back(')');
}

// "[a b c d e f]", each element the shortest decimal of its float; a non-finite element raises
// InvalidArgumentException before anything is appended.
void appendMatrix(PSLine& line, const Matrix& m);

// Text for a DSC comment line: printable ASCII is kept, every other byte (line ends above all,
// which would end the comment) becomes "?".
template <class Out>
void appendCommentText(Out& out, std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        out.push_back(byte < 0x20 || byte > 0x7E ? '?' : c);
    }
}

} // namespace Drawing::PS::PSSyntax
