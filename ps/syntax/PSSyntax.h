#pragma once

#include "core/String.h"
#include "drawing/Matrix.h"
#include "syntax/PSLine.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

// The small PostScript writers, each the only one of its kind: hexadecimal digits, names, string
// literals, octal escapes, font data strings, hexadecimal lines, name literals, matrices and comment text. The template
// writers append to anything with push_back(char): a PSLine or a std::string.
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
    // "\o", "\oo" or "\ooo", as few digits as the code needs: for an escape followed by no
    // octal digit.
    fewest,
};

// A few characters in one piece: a std::string checks its room once instead of per character.
template <class Out>
void appendPiece(Out& out, std::string_view piece)
{
    if constexpr (requires { out.append(piece); })
        out.append(piece);
    else
        out.text(piece);
}

template <class Out>
void appendOctalEscape(Out& out, uint8_t byte, OctalDigits digits = OctalDigits::three)
{
    const int count = digits == OctalDigits::three || byte >= 64  ? 3
                      : digits == OctalDigits::fewest && byte < 8 ? 1
                                                                  : 2;
    const char octal[3] = {static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
                           static_cast<char>('0' + (byte & 7))};
    char escape[4] = {'\\'};
    for (int i = 0; i < count; ++i)
        escape[1 + i] = octal[3 - count + i];
    appendPiece(out, std::string_view(escape, static_cast<size_t>(count) + 1));
}

// Characters of a string literal on one line before it continues on the next: with what comes
// before and after it on its line (a key, an operator), the line stays within the 255 characters
// that document-structure readers take.
inline constexpr size_t stringLineCharacters = 200;

// One byte inside a string literal: "(", ")" and "\" escaped, a byte outside printable ASCII in
// octal. Returns how many characters it wrote.
template <class Out>
size_t appendStringByte(Out& out, uint8_t byte)
{
    const auto c = static_cast<char>(byte);
    if (c == '(' || c == ')' || c == '\\') {
        out.push_back('\\');
        out.push_back(c);
        return 2;
    }
    if (byte < 0x20 || byte > 0x7E) {
        appendOctalEscape(out, byte);
        return 4;
    }
    out.push_back(c);
    return 1;
}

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
        if (c == '%' && column == 0) {
            appendOctalEscape(out, byte);
            column += 4;
        } else {
            column += appendStringByte(out, byte);
        }
    }
    out.push_back(')');
}

// Every byte as its two upper-case digits, 32 bytes (64 digits) a line, each full line and then
// the shorter rest (if any) followed by LF: the layout of an eexec section in hexadecimal. The
// digits come from a table of digit pairs and the text is appended in one piece, not a character
// at a time.
void appendHexLines(std::string& out, std::string_view bytes);

// A name literal that reads back as exactly `name`: "/name" when every byte is a regular
// character, else the string and "cvn" ("(a b) cvn"), so that no glyph name can end the token
// early or break the array it stands in. An empty name is "() cvn".
template <class Out>
void appendNameLiteral(Out& out, std::string_view name)
{
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return isNameCharacter(static_cast<unsigned char>(c));
    });
    if (plain) {
        out.push_back('/');
        for (const char c : name)
            out.push_back(c);
        return;
    }
    appendString(out, name);
    for (const char c : std::string_view(" cvn"))
        out.push_back(c);
}

// The most bytes of font data one string of a Type 42 /sfnts array holds: below the 65,535-byte
// string limit of level 2 interpreters, and a multiple of 32 (one line) and of 4 (a table
// offset stays word aligned).
inline constexpr size_t sfntsStringBytes = 65504;

// One block of font data as /sfnts strings: "<", 32 bytes a line in upper-case hexadecimal, a
// new string after every sfntsStringBytes bytes, zero bytes up to a multiple of four, then one
// zero byte more and ">" LF. The extra byte makes the last string's length odd, which tells the
// interpreter to drop it; the split strings have even lengths and are taken whole.
void appendSfntsStrings(std::string& out, std::string_view bytes);
// The same strings in base 85 ("<~" to "~>", level 2 syntax): five characters for four bytes
// instead of eight, for compact output. Lines end after 80 characters where the next does not
// start with "%" (a line of nothing else ends after 200), so that no line reads as a comment to a
// document-structure reader.
void appendSfntsStrings85(std::string& out, std::string_view bytes);

// "[a b c d e f]", each element the shortest decimal of its float; a non-finite element raises
// InvalidArgumentException before anything is appended.
void appendMatrix(PSLine& line, const Matrix& m);

// The most characters of outside text a DSC comment line carries: with its keyword the line
// stays within the 255 characters that document-structure readers take.
inline constexpr size_t commentTextCharacters = 200;

// Text for a DSC comment line: printable ASCII is kept, every other byte (line ends above all,
// which would end the comment) becomes "?", and text past commentTextCharacters is left out.
template <class Out>
void appendCommentText(Out& out, std::string_view text)
{
    for (const char c : text.substr(0, std::min(text.size(), commentTextCharacters))) {
        const auto byte = static_cast<uint8_t>(c);
        out.push_back(byte < 0x20 || byte > 0x7E ? '?' : c);
    }
}

} // namespace Drawing::PS::PSSyntax
