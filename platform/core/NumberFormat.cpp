#include "core/NumberFormat.h"

#include "core/Exception.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

namespace Core::NumberFormat {

namespace {

constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
// Beyond this a scaled value no longer fits exactly in the integer path.
constexpr double largestScaled = 9.0e15;

char* writeUnsigned(char* out, uint64_t value)
{
    return std::to_chars(out, out + maxChars, value).ptr;
}

// "00" to "99": two digits per step.
constexpr auto twoDigitTable = [] {
    std::array<char, 200> table{};
    for (int i = 0; i < 100; ++i) {
        table[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        table[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return table;
}();

void writeTwoDigits(char* out, uint64_t value)
{
    std::memcpy(out, twoDigitTable.data() + 2 * value, 2);
}

// Decimal digits of `value`, written from the back of a scratch buffer two at a time.
char* writeDecimal(char* out, uint64_t value)
{
    char scratch[20];
    char* begin = scratch + sizeof scratch;
    for (; value >= 100; value /= 100) {
        begin -= 2;
        writeTwoDigits(begin, value % 100);
    }
    if (value >= 10) {
        begin -= 2;
        writeTwoDigits(begin, value);
    } else {
        *--begin = static_cast<char>('0' + value);
    }
    const auto count = static_cast<size_t>(scratch + sizeof scratch - begin);
    std::memcpy(out, begin, count);
    return out + count;
}

// Removes trailing fraction zeros and a bare point from [begin, end).
char* trimFraction(char* begin, char* end)
{
    char* point = static_cast<char*>(std::memchr(begin, '.', static_cast<size_t>(end - begin)));
    if (!point)
        return end;
    while (end > point + 1 && end[-1] == '0')
        --end;
    if (end == point + 1)
        --end;
    return end;
}

// PostScript reads "1e20" and "1e-05"; drop the '+' of the exponent and normalise "-0".
char* cleanShortest(char* out, char* end)
{
    if (end - out == 2 && out[0] == '-' && out[1] == '0') {
        out[0] = '0';
        return out + 1;
    }
    // An exponent has two or three digits, so its sign stands third or fourth from the end.
    char* plus = end - out >= 4 && end[-3] == '+' ? end - 3 : end - out >= 5 && end[-4] == '+' ? end - 4 : nullptr;
    if (plus) {
        std::memmove(plus, plus + 1, static_cast<size_t>(end - plus - 1));
        --end;
    }
    return end;
}

char* fixedLarge(char* out, double value, int maxDecimals)
{
    const std::to_chars_result fixedForm =
        std::to_chars(out, out + maxChars, value, std::chars_format::fixed, maxDecimals);
    if (fixedForm.ec != std::errc()) {
        // Larger than the buffer in fixed form: the shortest general form is still a PostScript
        // number.
        return cleanShortest(out, std::to_chars(out, out + maxChars, value).ptr);
    }
    return trimFraction(out, fixedForm.ptr);
}

} // namespace

void requireFinite(double value, const char* what)
{
    if (!std::isfinite(value))
        raise(InvalidArgumentException(String("non-finite number given for ") + String(what)), __FILE__, __LINE__);
}

char* fixed(char* out, double value, int maxDecimals)
{
    requireFinite(value, "a number to write");
    if (maxDecimals < 0)
        maxDecimals = 0;
    if (maxDecimals > 9)
        maxDecimals = 9;
    const double scaled = value * powersOfTen[maxDecimals];
    if (!(std::fabs(scaled) < largestScaled))
        return fixedLarge(out, value, maxDecimals);

    const long long rounded = std::llround(scaled);
    if (rounded == 0) {
        *out = '0';
        return out + 1;
    }
    uint64_t magnitude = rounded < 0 ? static_cast<uint64_t>(-rounded) : static_cast<uint64_t>(rounded);
    if (rounded < 0)
        *out++ = '-';
    const auto divisor = static_cast<uint64_t>(powersOfTen[maxDecimals]);
    out = writeUnsigned(out, magnitude / divisor);
    uint64_t fraction = magnitude % divisor;
    if (fraction == 0)
        return out;
    int width = maxDecimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --width;
    }
    *out++ = '.';
    char* fractionEnd = out + width;
    for (char* p = fractionEnd; p > out; fraction /= 10)
        *--p = static_cast<char>('0' + fraction % 10);
    return fractionEnd;
}

char* fixed3(char* out, double value)
{
    const double scaled = value * 1000.0;
    // NaN, infinities and values past the exact integer range take the general path, which
    // refuses the first two.
    if (!(std::fabs(scaled) < largestScaled))
        return fixed(out, value, 3);
    // Half away from zero, as llround: the truncation and its remainder are exact below 2^53.
    auto rounded = static_cast<int64_t>(scaled);
    const double remainder = scaled - static_cast<double>(rounded);
    if (remainder >= 0.5)
        ++rounded;
    else if (remainder <= -0.5)
        --rounded;
    if (rounded == 0) {
        *out = '0';
        return out + 1;
    }
    if (rounded < 0)
        *out++ = '-';
    const uint64_t magnitude = rounded < 0 ? static_cast<uint64_t>(-rounded) : static_cast<uint64_t>(rounded);
    out = writeDecimal(out, magnitude / 1000);
    const auto fraction = static_cast<unsigned>(magnitude % 1000);
    if (fraction == 0)
        return out;
    *out++ = '.';
    *out++ = static_cast<char>('0' + fraction / 100);
    if (fraction % 100 == 0)
        return out;
    if (fraction % 10 == 0) {
        *out++ = static_cast<char>('0' + fraction / 10 % 10);
        return out;
    }
    writeTwoDigits(out, fraction % 100);
    return out + 2;
}

char* shortest(char* out, float value)
{
    requireFinite(value, "a number to write");
    return cleanShortest(out, std::to_chars(out, out + maxChars, value).ptr);
}

char* shortest(char* out, double value)
{
    requireFinite(value, "a number to write");
    return cleanShortest(out, std::to_chars(out, out + maxChars, value).ptr);
}

char* integer(char* out, int64_t value)
{
    return std::to_chars(out, out + maxChars, value).ptr;
}

char* unsignedInteger(char* out, uint64_t value)
{
    return writeUnsigned(out, value);
}

char* digits(char* out, uint64_t value, int base, bool upperCase, int minDigits)
{
    char scratch[maxChars];
    char* end = std::to_chars(scratch, scratch + sizeof scratch, value, base).ptr;
    const int count = static_cast<int>(end - scratch);
    for (int pad = count; pad < minDigits && pad < 32; ++pad)
        *out++ = '0';
    for (const char* p = scratch; p < end; ++p)
        *out++ = upperCase && *p >= 'a' ? static_cast<char>(*p - 32) : *p;
    return out;
}

} // namespace Core::NumberFormat
