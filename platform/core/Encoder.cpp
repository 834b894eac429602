/*
 * Converts text between UTF-8 and UTF-16 and writes bytes as Base64. The String functions are thin
 * wrappers around the two UTF converters, which decode one code point at a time and hand it to an
 * append helper for the other form. Malformed input never raises an error here: it is replaced and
 * decoding goes on, except that a UTF-8 sequence cut off by the end of the text finishes the
 * conversion.
 */
#include "core/Encoder.h"

#include <algorithm>

namespace Core {

namespace {

constexpr char16_t replacement = 0xFFFD;

// Picks the shortest form for the code point: U+0416 takes two bytes, 0xC0 | 0x10 and 0x80 | 0x16,
// giving D0 96. Callers replace lone surrogates beforehand, as they are not tested here.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Codes from 0x10000 up become a surrogate pair: U+1F600 leaves 0xF600, whose upper ten bits give
// D83D and lower ten DE00.
void appendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

} // namespace

std::u16string Encoder::utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input, since no UTF-8 sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    // A leading stretch of ASCII, all of most text, widens in one piece rather than a unit at a time.
    const auto* ascii = std::find_if(p, end, [](unsigned char c) { return c >= 0x80; });
    out.append(p, ascii);
    p = ascii;
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++p;
            continue;
        }
        int trailing = 0;
        char32_t code = 0;
        // The smallest code that needs this sequence length. It exposes overlong forms: C0 80
        // decodes to 0, below 0x80, and is refused.
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            trailing = 1, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            trailing = 2, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            trailing = 3, code = lead & 0x07, minimum = 0x10000;
        } else {
            out += replacement;
            ++p;
            continue;
        }
        // The lead byte and all its trailing bytes must lie before the end, or the loop below
        // would read past the text.
        if (end - p <= trailing) {
            out += replacement;
            break;
        }
        bool valid = true;
        for (int i = 1; i <= trailing; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += replacement;
            // Skips only the lead byte, so good characters after it survive: E2 41 42 gives
            // U+FFFD, A, B.
            ++p;
            continue;
        }
        appendUtf16(out, code);
        p += trailing + 1;
    }
    return out;
}

std::string Encoder::utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code < 0x80) {
            out += static_cast<char>(code);
            continue;
        }
        // Joins a high surrogate with the low one that follows: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = U+1F600. The extra increment consumes the second unit.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = replacement;
        }
        appendUtf8(out, code);
    }
    return out;
}

std::string Encoder::convertStringToMultibyte(const String& text)
{
    return utf16ToUtf8(text.u16());
}

std::string Encoder::convertStringToUTF8(const String& text)
{
    return utf16ToUtf8(text.u16());
}

String Encoder::convertMultibyteToString(std::string_view bytes)
{
    return String(utf8ToUtf16(bytes));
}

String Encoder::encodeBase64(const uint8_t* data, size_t size)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::u16string out;
    // Four characters for each started group of three bytes: 4 bytes give 6 / 3 * 4 = 8.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t group = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += static_cast<char16_t>(alphabet[group >> 18]);
        out += static_cast<char16_t>(alphabet[(group >> 12) & 63]);
        out += static_cast<char16_t>(alphabet[(group >> 6) & 63]);
        out += static_cast<char16_t>(alphabet[group & 63]);
    }
    // One or two bytes are left. Missing bits count as zero and "=" fills the group to four
    // characters: the single byte 4D becomes TQ==.
    if (i < size) {
        const bool two = i + 1 < size;
        const uint32_t group = (uint32_t(data[i]) << 16) | (two ? uint32_t(data[i + 1]) << 8 : 0);
        out += static_cast<char16_t>(alphabet[group >> 18]);
        out += static_cast<char16_t>(alphabet[(group >> 12) & 63]);
        out += two ? static_cast<char16_t>(alphabet[(group >> 6) & 63]) : u'=';
        out += u'=';
    }
    return String(std::move(out));
}

} // namespace Core
