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
        pairs[2 * byte + 1] = hexDigit(byte);
    }
    return pairs;
}();

// Writes the two digits of every byte at `text`, which has room for them; returns the end.
char* writeHexPairs(char* text, std::string_view bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        *text++ = hexPairs[2u * byte];
        *text++ = hexPairs[2u * byte + 1];
    }
    return text;
}

} // namespace

void appendHexLines(std::string& out, std::string_view bytes)
{
    constexpr size_t lineBytes = 32;
    const size_t n = bytes.size();
    const size_t lines = (n + lineBytes - 1) / lineBytes;
    const size_t at = out.size();
    out.resize(at + 2 * n + lines);
    char* text = out.data() + at;
    for (size_t i = 0; i < n; i += lineBytes) {
        text = writeHexPairs(text, bytes.substr(i, lineBytes));
        *text++ = '\n';
    }
}

void appendSfntsStrings(std::string& out, std::string_view bytes)
{
    constexpr size_t lineBytes = 32;
    const size_t n = bytes.size();
    out.reserve(out.size() + n * 2 + n / lineBytes + 16);
    out.push_back('<');
    for (size_t i = 0; i < n; i += lineBytes) {
        const std::string_view line = bytes.substr(i, lineBytes);
        const size_t at = out.size();
        out.resize(at + 2 * line.size());
        writeHexPairs(out.data() + at, line);
        if (i % sfntsStringBytes == sfntsStringBytes - lineBytes)
            out += ">\n<";
        else if (i + lineBytes < n)
            out.push_back('\n');
    }
    for (size_t padding = (4 - n % 4) % 4; padding > 0; --padding)
        out += "00";
    out += "00>\n";
}

namespace {

// Base-85 text of a string's bytes, on lines as appendSfntsStrings85 keeps them.
class Base85Lines {
public:
    explicit Base85Lines(std::string& out) : out(out) {}

    void append(std::string_view bytes)
    {
        for (size_t i = 0; i < bytes.size(); i += 4) {
            const size_t count = std::min<size_t>(4, bytes.size() - i);
            uint32_t group = 0;
            for (size_t k = 0; k < 4; ++k)
                group = group << 8 | (k < count ? static_cast<uint8_t>(bytes[i + k]) : 0u);
            // "z" stands for a whole group of zero bytes only.
            if (count == 4 && group == 0) {
                put('z');
                continue;
            }
            char digits[5];
            for (int k = 4; k >= 0; --k, group /= 85)
                digits[k] = static_cast<char>('!' + group % 85);
            for (size_t k = 0; k <= count; ++k)
                put(digits[k]);
        }
    }
    void put(char c)
    {
        // A line of "%" characters still ends within the 255 characters of a structured line.
        if ((column >= 80 && c != '%') || column >= 200) {
            out.push_back('\n');
            column = 0;
        }
        out.push_back(c);
        ++column;
    }

private:
    std::string& out;
    size_t column = 0;
};

} // namespace

void appendSfntsStrings85(std::string& out, std::string_view bytes)
{
    for (size_t at = 0;; at += sfntsStringBytes) {
        out += "<~";
        Base85Lines lines(out);
        if (bytes.size() - at >= sfntsStringBytes) {
            lines.append(bytes.substr(at, sfntsStringBytes));
            out += "~>\n";
            continue;
        }
        // Zero bytes up to a multiple of four and one more, as in the hexadecimal strings.
        std::string last(bytes.substr(at));
        last.append((4 - last.size() % 4) % 4 + 1, '\0');
        lines.append(last);
        out += "~>\n";
        return;
    }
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
