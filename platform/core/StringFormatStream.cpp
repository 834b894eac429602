/*
 * Fills the {N} and {N:specifier} placeholders of a template with values collected through
 * operator<<. Values are numbered from 0 in the order they are streamed, and kept as text, a
 * 64-bit integer, a float or a double. Formatting waits until getString scans the template and
 * hands each placeholder that has a value to appendArgument, which chooses the number format from
 * the specifier. getString changes nothing, so more values can be streamed and the text built
 * again.
 */
#include "core/StringFormatStream.h"

#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "core/VariantArray.h"

namespace Core {

namespace {

void appendAscii(std::u16string& out, const char* begin, const char* end)
{
    for (const char* p = begin; p < end; ++p)
        out += static_cast<char16_t>(static_cast<unsigned char>(*p));
}

// Moves `position` past the digits it takes. No digits also gives 0, so callers look at `position`
// to tell the two apart. The limit is tested before each step, so the value stays below 1000000
// and cannot overflow: "1234567" yields 123456 and stops at the 7, which callers then find where
// they expect the number to end.
int parseDigits(std::u16string_view text, size_t& position)
{
    int value = 0;
    while (position < text.size() && text[position] >= u'0' && text[position] <= u'9' && value < 100000)
        value = value * 10 + (text[position++] - u'0');
    return value;
}

// "0.###" and its relatives: the number of '#' after the point is the decimal limit.
bool isFixedPattern(std::u16string_view specifier, int& decimals)
{
    if (specifier.size() < 2 || specifier[0] != u'0' || specifier[1] != u'.')
        return false;
    for (size_t i = 2; i < specifier.size(); ++i) {
        if (specifier[i] != u'#')
            return false;
    }
    // "0.###" has five characters and so allows 3 decimals; "0." alone allows none.
    decimals = static_cast<int>(specifier.size()) - 2;
    return true;
}

// Text must be handled before this call, since the last std::get throws on it. Integers beyond
// 2^53 may be rounded.
double asDouble(const std::variant<String, int64_t, uint64_t, float, double>& argument)
{
    if (auto* f = std::get_if<float>(&argument))
        return *f;
    if (auto* d = std::get_if<double>(&argument))
        return *d;
    if (auto* i = std::get_if<int64_t>(&argument))
        return static_cast<double>(*i);
    return static_cast<double>(std::get<uint64_t>(argument));
}

bool asInteger(const std::variant<String, int64_t, uint64_t, float, double>& argument, uint64_t& magnitude,
               bool& negative)
{
    negative = false;
    if (auto* i = std::get_if<int64_t>(&argument)) {
        negative = *i < 0;
        // Negates in unsigned arithmetic, because the lowest int64_t has no positive counterpart:
        // it becomes 2^63 here, where a signed negation would overflow.
        magnitude = negative ? 0 - static_cast<uint64_t>(*i) : static_cast<uint64_t>(*i);
        return true;
    }
    if (auto* u = std::get_if<uint64_t>(&argument)) {
        magnitude = *u;
        return true;
    }
    return false;
}

} // namespace

StringFormatStream::StringFormatStream(String format) : format(std::move(format)) {}

StringFormatStream& StringFormatStream::operator<<(const String& value)
{
    arguments.emplace_back(value);
    return *this;
}
StringFormatStream& StringFormatStream::operator<<(const std::string& value)
{
    arguments.emplace_back(String(value));
    return *this;
}
StringFormatStream& StringFormatStream::operator<<(const char* value)
{
    // A null pointer is stored as empty text by String's constructor.
    arguments.emplace_back(String(value));
    return *this;
}
StringFormatStream& StringFormatStream::operator<<(int value)
{
    arguments.emplace_back(static_cast<int64_t>(value));
    return *this;
}
StringFormatStream& StringFormatStream::operator<<(unsigned value)
{
    arguments.emplace_back(static_cast<uint64_t>(value));
    return *this;
}
StringFormatStream& StringFormatStream::operator<<(uint16_t value)
{
    arguments.emplace_back(static_cast<uint64_t>(value));
    return *this;
}
StringFormatStream& StringFormatStream::operator<<(uint64_t value)
{
    arguments.emplace_back(value);
    return *this;
}
StringFormatStream& StringFormatStream::operator<<(int64_t value)
{
    arguments.emplace_back(value);
    return *this;
}
StringFormatStream& StringFormatStream::operator<<(float value)
{
    arguments.emplace_back(value);
    return *this;
}
StringFormatStream& StringFormatStream::operator<<(double value)
{
    arguments.emplace_back(value);
    return *this;
}
StringFormatStream& StringFormatStream::operator<<(const VariantArray& values)
{
    // Elements are added one by one, each with a number of its own: after one value already
    // streamed, an array of two fills {1} and {2}.
    for (const auto& value : values) {
        if (auto* i = std::get_if<int>(&value))
            *this << *i;
        else
            *this << std::get<String>(value);
    }
    return *this;
}

void StringFormatStream::appendArgument(std::u16string& out, const Argument& argument,
                                        std::u16string_view specifier) const
{
    // Text ignores its specifier: {0:X} inserts a string as it is.
    if (auto* text = std::get_if<String>(&argument)) {
        out += text->u16();
        return;
    }
    char buffer[NumberFormat::maxChars];
    char* end = buffer;
    int decimals = 0;
    uint64_t magnitude = 0;
    bool negative = false;
    // For a float or double this leaves `magnitude` and `negative` at their initial values; the
    // integer formats below set them from the truncated value. `negative` can be true here only
    // for an int64_t, which is why the std::get<int64_t> below cannot throw.
    const bool isInteger = asInteger(argument, magnitude, negative);
    if (specifier.empty()) {
        if (auto* f = std::get_if<float>(&argument))
            end = NumberFormat::shortest(buffer, *f);
        else if (auto* d = std::get_if<double>(&argument))
            end = NumberFormat::shortest(buffer, *d);
        else if (negative)
            end = NumberFormat::integer(buffer, std::get<int64_t>(argument));
        else
            end = NumberFormat::unsignedInteger(buffer, magnitude);
    } else if (isFixedPattern(specifier, decimals)) {
        // Integer arguments are accepted here too, by way of double.
        end = NumberFormat::fixed(buffer, asDouble(argument), decimals);
    } else {
        // The specifier is not empty here, as the first branch took that case. A letter sets the
        // base and optional digits the width: "X4" gives base 16 and width 4, "X" alone width 0.
        const char16_t kind = specifier[0];
        size_t position = 1;
        const int width = parseDigits(specifier, position);
        int base = 0;
        if (kind == u'X' || kind == u'x')
            base = 16;
        else if (kind == u'D' || kind == u'd')
            base = 10;
        else if (kind == u'O' || kind == u'o')
            base = 8;
        // The position test rejects anything after the width: "D2x" stops at 2 of 3 characters.
        if (base == 0 || position != specifier.size())
            raise(InvalidArgumentException(String("unknown format specifier: ") + String(std::u16string(specifier))),
                  __FILE__, __LINE__);
        if (!isInteger) {
            const double value = asDouble(argument);
            // Has to come before the cast, as converting a NaN or an infinity to an integer is
            // undefined. The cast drops the fraction: -2.7 gives a sign and magnitude 2.
            NumberFormat::requireFinite(value, "an integer format");
            negative = value < 0;
            magnitude = static_cast<uint64_t>(negative ? -value : value);
        }
        // The sign is written apart from the magnitude in every base, so -255 under "X" is a minus
        // and 255 in base 16, not a two's complement pattern.
        if (negative)
            *end++ = '-';
        end = NumberFormat::digits(end, magnitude, base, kind == u'X', width);
    }
    appendAscii(out, buffer, end);
}

String StringFormatStream::getString() const
{
    const std::u16string& text = format.u16();
    std::u16string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'{') {
            out += c;
            continue;
        }
        // Only the opening brace has an escape; a "}" outside a placeholder is copied like any
        // other character.
        if (i + 1 < text.size() && text[i + 1] == u'{') {
            out += u'{';
            ++i;
            continue;
        }
        const size_t close = text.find(u'}', i + 1);
        size_t position = i + 1;
        const int index = parseDigits(text, position);
        const bool hasIndex = position > i + 1;
        // Not a placeholder: the brace alone is copied and the scan goes on behind it, so "{name}"
        // comes out unchanged. Reading text[position] stays in range, because `close` exists by
        // then and the digits stop there at the latest.
        if (close == std::u16string::npos || !hasIndex || (position != close && text[position] != u':')) {
            out += c;
            continue;
        }
        // Without a matching argument the whole placeholder, specifier included, stays visible in
        // the result.
        if (index >= static_cast<int>(arguments.size())) {
            out.append(text, i, close - i + 1);
        } else {
            // In "{0:X4}" the digits end at 2 and the brace closes at 5, so two characters from 3
            // on give "X4". "{0:}" gives an empty specifier, the same as "{0}".
            const std::u16string_view specifier =
                position == close ? std::u16string_view()
                                  : std::u16string_view(text).substr(position + 1, close - position - 1);
            appendArgument(out, arguments[static_cast<size_t>(index)], specifier);
        }
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return String(std::move(out));
}

} // namespace Core
