/*
 * Text is kept as UTF-16 code units, and lengths, positions and comparisons count those units, so
 * a character above U+FFFF takes two positions. Narrow text passes through Encoder on its way in
 * and out, wide text through fromWide on its way in. For numbered messages, loadString fetches the
 * template and a StringFormatStream fills in the arguments.
 */
#include "core/String.h"

#include "core/Encoder.h"
#include "core/Messages.h"
#include "core/StringFormatStream.h"
#include "core/VariantArray.h"

#include <algorithm>
#include <cwchar>

namespace Core {

namespace {

std::u16string fromWide(const wchar_t* text, size_t count)
{
    std::u16string result;
    result.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const auto unit = static_cast<char32_t>(text[i]);
        // Two-byte wide characters are UTF-16 units already, so surrogate pairs are copied through
        // unchanged.
        if constexpr (sizeof(wchar_t) == 2) {
            result += static_cast<char16_t>(unit);
        } else if (unit >= 0x10000 && unit <= 0x10FFFF) {
            // Splits the 20-bit offset into a surrogate pair: U+1F600 gives 0xF600, whose upper
            // ten bits 0x3D make 0xD83D and lower ten 0x200 make 0xDE00.
            const char32_t offset = unit - 0x10000;
            result += static_cast<char16_t>(0xD800 + (offset >> 10));
            result += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        } else {
            // Values past the Unicode range become the replacement character; a negative wchar_t
            // turns into a huge unsigned value and ends up here too.
            result += static_cast<char16_t>(unit > 0x10FFFF ? 0xFFFD : unit);
        }
    }
    return result;
}

// Folds ASCII and Latin-1 only, whatever the locale; other letters, such as Greek or Cyrillic,
// come back unchanged. One unit maps to one unit, so the length of a text is kept.
char16_t lowerCase(char16_t c) noexcept
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    // Latin-1 capitals, except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 32);
    return c;
}

} // namespace

// A null pointer becomes empty text, since a string_view must not be built from null.
String::String(const char* text) : String(std::string_view(text ? text : "")) {}
String::String(const std::string& text) : String(std::string_view(text)) {}
String::String(std::string_view text) : units(Encoder::utf8ToUtf16(text)) {}
String::String(const wchar_t* text) : units(text ? fromWide(text, std::wcslen(text)) : std::u16string()) {}
String::String(const std::wstring& text) : units(fromWide(text.data(), text.size())) {}
String::String(const char16_t* text) : units(text ? text : u"") {}

int String::compare(const String& other) const noexcept
{
    return units.compare(other.units);
}

int String::compareNoCase(const String& other) const noexcept
{
    const size_t common = std::min(units.size(), other.units.size());
    for (size_t i = 0; i < common; ++i) {
        const char16_t a = lowerCase(units[i]);
        const char16_t b = lowerCase(other.units[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // With the common part equal, the shorter text sorts first: "AB" against "abc" gives -1.
    if (units.size() == other.units.size())
        return 0;
    return units.size() < other.units.size() ? -1 : 1;
}

int String::find(const String& what, int from) const noexcept
{
    // A start equal to the length is allowed: an empty `what` is found there, anything else is
    // absent.
    if (from < 0 || from > length())
        return -1;
    const size_t at = units.find(what.units, static_cast<size_t>(from));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int String::find(char16_t what, int from) const noexcept
{
    if (from < 0 || from > length())
        return -1;
    const size_t at = units.find(what, static_cast<size_t>(from));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int String::rFind(const String& what, int from) const noexcept
{
    // Any negative start means the end, as npos makes rfind begin at the last possible place.
    const size_t start = from < 0 ? std::u16string::npos : static_cast<size_t>(from);
    const size_t at = units.rfind(what.units, start);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

String String::subString(int first, int last) const
{
    if (first < 0)
        first = 0;
    // Bounds are clamped, not rejected: 3..10 of "abcde" becomes 3..4 and gives "de". For empty
    // text `last` drops below zero, and the result is empty.
    if (last >= length())
        last = length() - 1;
    if (last < first)
        return String();
    return String(units.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1)));
}

String String::toLower() const
{
    std::u16string result(units);
    std::transform(result.begin(), result.end(), result.begin(), lowerCase);
    return String(std::move(result));
}

bool String::startsWith(const String& prefix) const noexcept
{
    return units.starts_with(prefix.units);
}

String& String::replaceAll(const String& what, const String& with)
{
    // An empty pattern matches at every position without moving on, so the loop below would not
    // end.
    if (what.empty())
        return *this;
    // Built apart from `units`, which stays intact until the end, so `what` or `with` may be this
    // very string. Inserted text is not searched again: "a" to "aa" turns "aba" into "aabaa".
    std::u16string result;
    size_t position = 0;
    for (size_t at; (at = units.find(what.units, position)) != std::u16string::npos;
         position = at + what.units.size()) {
        result.append(units, position, at - position);
        result += with.units;
    }
    result.append(units, position, std::u16string::npos);
    units = std::move(result);
    return *this;
}

Vector<String> String::split(const String& separators) const
{
    Vector<String> pieces;
    size_t start = 0;
    while (start < units.size()) {
        // When no separator is left, npos is cut to the size, so the rest becomes the last piece
        // and the loop ends. "a,,b" split at "," gives "a" and "b"; the middle range 2..2 is
        // empty.
        const size_t end = std::min(units.find_first_of(separators.units, start), units.size());
        // Filled in place: moving a short std::u16string in makes g++ 12 warn falsely
        // (-Wmaybe-uninitialized on its unused capacity field).
        if (end > start)
            pieces.emplace_back().units.assign(units, start, end - start);
        start = end + 1;
    }
    return pieces;
}

std::string String::toUTF8() const
{
    return Encoder::utf16ToUtf8(units);
}

String String::loadString(int number)
{
    return String(Messages::text(number));
}

String String::formatS(int number)
{
    return formatS(number, VariantArray());
}

String String::formatS(int number, const VariantArray& arguments)
{
    StringFormatStream format(loadString(number));
    format << arguments;
    return format.getString();
}

} // namespace Core
