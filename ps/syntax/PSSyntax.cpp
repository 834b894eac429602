/*
 * Spells names, binary data and matrices as PostScript text. The two block writers append to the
 * caller's string and take their digits from one table built at compile time, at the cost of a
 * lookup per digit. A matrix goes into a PSLine instead, and escapeName returns a new string.
 */
#include "syntax/PSSyntax.h"

#include "core/NumberFormat.h"

#include <algorithm>
#include <array>
#include <string>

namespace Drawing::PS::PSSyntax {

Core::String escapeName(const Core::String& text)
{
    std::string name;
    name.reserve(static_cast<size_t>(text.length()) + 1);
    // A leading digit gets an "f" before it: "12" becomes "f12", which cannot be read as a number.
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

namespace {

// The two digits of every byte value, in byte order: "000102...FF".
constexpr std::array<char, 512> hexPairs = [] {
    std::array<char, 512> pairs{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = hexDigit(byte >> 4);
        // The whole byte is passed, so hexDigit has to look at the low four bits alone.
        pairs[2 * byte + 1] = hexDigit(byte);
    }
    return pairs;
}();

// Writes the byte's two digits at `at`; returns where the next character goes.
char* putHexPair(char* at, uint8_t byte)
{
    at[0] = hexPairs[2u * byte];
    at[1] = hexPairs[2u * byte + 1];
    return at + 2;
}

} // namespace

void appendHexLines(std::string& out, std::string_view bytes)
{
    constexpr size_t lineBytes = 32;
    const size_t n = bytes.size();
    // Rounded up: 33 bytes make 2 lines, so 66 digits and 2 line ends. The size must be exact, as
    // the loop writes through a raw pointer.
    const size_t lines = (n + lineBytes - 1) / lineBytes;
    const size_t at = out.size();
    out.resize(at + 2 * n + lines);
    char* text = out.data() + at;
    for (size_t i = 0; i < n; ++i) {
        text = putHexPair(text, static_cast<uint8_t>(bytes[i]));
        if (i % lineBytes == lineBytes - 1 || i + 1 == n)
            *text++ = '\n';
    }
}

void appendSfntsStrings(std::string& out, std::string_view bytes)
{
    constexpr size_t lineBytes = 32;
    const size_t n = bytes.size();
    out.reserve(out.size() + n * 2 + n / lineBytes + 16);
    out.push_back('<');
    // A line's digits go out in one append: font programs are the largest blocks a file holds.
    std::array<char, 2 * lineBytes> digits{};
    for (size_t i = 0; i < n; i += lineBytes) {
        const size_t end = std::min(i + lineBytes, n);
        char* digit = digits.data();
        for (size_t k = i; k < end; ++k)
            digit = putHexPair(digit, static_cast<uint8_t>(bytes[k]));
        out.append(digits.data(), 2 * (end - i));
        // Data that ends exactly at a string's end leaves a new string holding just the closing
        // 00.
        if (i % sfntsStringBytes == sfntsStringBytes - lineBytes)
            out += ">\n<";
        else if (i + lineBytes < n)
            out.push_back('\n');
    }
    // Fills up to a multiple of four: 5 bytes get 3 zero bytes, while the outer modulo gives 8
    // bytes none.
    for (size_t padding = (4 - n % 4) % 4; padding > 0; --padding)
        out += "00";
    out += "00>\n";
}

void appendMatrix(PSLine& line, const Matrix& m)
{
    const float elements[6] = {m.getScaleX(), m.getShearY(),     m.getShearX(),
                               m.getScaleY(), m.getTranslateX(), m.getTranslateY()};
    // All six are checked before the bracket goes out, so a refused element leaves no half matrix
    // in the line.
    for (const float element : elements)
        Core::NumberFormat::requireFinite(element, "a matrix");
    line.character('[');
    for (size_t i = 0; i < 6; ++i) {
        line.shortest(elements[i]);
        line.character(i + 1 < 6 ? ' ' : ']');
    }
}

} // namespace Drawing::PS::PSSyntax
