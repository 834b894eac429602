#include "core/NumberFormat.h"

#include "core/Exception.h"
#include "core/ShortestDecimal.h"

#include <array>
#include <bit>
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

void writeTwoDigits(char* out, uint32_t value)
{
    std::memcpy(out, twoDigitTable.data() + 2 * value, 2);
}

// For 0 to 999: its three digits, leading zeros kept, in the low three bytes (the first digit
// lowest); in the top byte, the count of its digits without the leading zeros (low four bits) and
// the length it adds as the fraction of a fixed3 text, point included, without the trailing
// zeros (high four bits).
constexpr auto threeDigitTable = [] {
    std::array<uint32_t, 1000> table{};
    for (uint32_t i = 0; i < 1000; ++i) {
        const uint32_t digits = i >= 100 ? 3 : i >= 10 ? 2 : 1;
        const uint32_t asFraction = i == 0 ? 0 : i % 100 == 0 ? 2 : i % 10 == 0 ? 3 : 4;
        table[i] = ('0' + i / 100) | ('0' + i / 10 % 10) << 8 | ('0' + i % 10) << 16 | (digits | asFraction << 4) << 24;
    }
    return table;
}();

constexpr auto wholePowersOfTen = [] {
    std::array<uint64_t, 20> table{};
    uint64_t power = 1;
    for (uint64_t& entry : table) {
        entry = power;
        power *= 10;
    }
    return table;
}();

// The count of decimal digits of `value`, at least 1: log10 from the bit length (1233 / 4096 is
// just above log10 2), then one comparison.
template <class Unsigned>
int digitCount(Unsigned value)
{
    const Unsigned odd = value | 1u;
    const auto guess = static_cast<size_t>((static_cast<unsigned>(std::bit_width(odd)) * 1233u) >> 12);
    return static_cast<int>(guess) + (odd >= wholePowersOfTen[guess] ? 1 : 0);
}

// The decimal digits of `value`, exactly `count` of them, written from the back two at a time.
// Shortest digits are 32-bit: their divisions are the cheaper ones.
template <class Unsigned>
char* writeDigits(char* out, Unsigned value, int count)
{
    char* const end = out + count;
    char* at = end;
    for (; value >= 100; value /= 100) {
        at -= 2;
        writeTwoDigits(at, static_cast<uint32_t>(value % 100));
    }
    if (value >= 10)
        writeTwoDigits(at - 2, static_cast<uint32_t>(value));
    else
        at[-1] = static_cast<char>('0' + value);
    return end;
}

// The digits of a whole number; those below 1000, as most coordinates are, without a loop.
char* writeWhole(char* out, uint64_t value)
{
    if (value >= 1000)
        return writeDigits(out, value, digitCount(value));
    const auto small = static_cast<uint32_t>(value);
    if (small < 10) {
        *out = static_cast<char>('0' + small);
        return out + 1;
    }
    if (small < 100) {
        writeTwoDigits(out, small);
        return out + 2;
    }
    *out = static_cast<char>('0' + small / 100);
    writeTwoDigits(out + 1, small % 100);
    return out + 3;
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

// The three digits of a table entry, first digit first, in four bytes at `at`: the fourth is
// spare, for the next store to overwrite.
void storeThreeDigits(char* at, uint32_t entry)
{
    if constexpr (std::endian::native == std::endian::big)
        entry = __builtin_bswap32(entry);
    std::memcpy(at, &entry, 4);
}

// The `length` digits (at most 9) of `value` with a point after the first `integerDigits` (1 to
// length - 1) of them: all nine digits, leading zeros included, in three stores, then two copies
// of eight bytes, the second one byte on to open the gap for the point. No loop, no branch on
// the digits; the copies reach at most 18 bytes past `out`.
char* writeWithPoint(char* out, uint32_t value, int length, int integerDigits)
{
    char nine[16]{};
    storeThreeDigits(nine, threeDigitTable[value / 1000000]);
    storeThreeDigits(nine + 3, threeDigitTable[value / 1000 % 1000]);
    storeThreeDigits(nine + 6, threeDigitTable[value % 1000]);
    const char* const digits = nine + 9 - length;
    std::memcpy(out, digits, 8);
    std::memcpy(out + integerDigits + 1, digits + integerDigits, 8);
    out[integerDigits] = '.';
    return out + length + 1;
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

// The text std::to_chars gives a float without a format, less the exponent's '+': the fixed form
// when it is no longer than the scientific one ("%f" or "%e" with the shortest digits), a whole
// number in fixed form exact, as "%.0f" writes it.
char* writeShortest(char* out, Decimal decimal, uint32_t bits)
{
    const int length = digitCount(decimal.digits);
    const int exponent = decimal.exponent;
    // A float's decimal exponent stays within two digits: "e+XX".
    const int scientificLength = length + (length > 1 ? 1 : 0) + 4;
    const int fixedLength = exponent >= 0 ? length + exponent : -exponent < length ? length + 1 : 2 - exponent;
    if (fixedLength <= scientificLength) {
        if (exponent >= 0) {
            // A float from 2^24 up is a whole number whose low digits the shortest form leaves out.
            const int shift = static_cast<int>((bits >> 23) & 0xFF) - 150;
            const uint64_t mantissa = (bits & 0x7FFFFF) | 0x800000;
            const uint64_t whole = shift >= 0 ? mantissa << shift : mantissa >> -shift;
            return writeWhole(out, whole);
        }
        const int integerDigits = length + exponent;
        if (integerDigits > 0)
            return writeWithPoint(out, decimal.digits, length, integerDigits);
        *out++ = '0';
        *out++ = '.';
        std::memset(out, '0', static_cast<size_t>(-integerDigits));
        return writeDigits(out - integerDigits, decimal.digits, length);
    }
    // d.ddde[-]XX
    writeDigits(out + 1, decimal.digits, length);
    out[0] = out[1];
    if (length > 1) {
        out[1] = '.';
        out += length + 1;
    } else {
        out += 1;
    }
    *out++ = 'e';
    int scientificExponent = exponent + length - 1;
    if (scientificExponent < 0) {
        *out++ = '-';
        scientificExponent = -scientificExponent;
    }
    writeTwoDigits(out, static_cast<uint32_t>(scientificExponent));
    return out + 2;
}

// fixed3 of a magnitude below 1000, as most coordinates are, given in thousandths: the whole
// part's three digits, the point and three fraction digits are laid out in one eight-byte word,
// whose leading zeros are shifted away and which is stored at once; the length then leaves out
// the fraction's trailing zeros. No branch depends on the digits. "-0" is never written: zero
// has no sign.
char* writeBelowThousand(char* out, uint32_t thousandths, bool negative)
{
    *out = '-';
    out += negative && thousandths != 0 ? 1 : 0;
    const uint32_t whole = threeDigitTable[thousandths / 1000];
    const uint32_t fraction = threeDigitTable[thousandths % 1000];
    const uint64_t word = (whole & 0xFFFFFF) | uint64_t{'.'} << 24 | uint64_t{fraction & 0xFFFFFF} << 32;
    const uint32_t wholeDigits = whole >> 24 & 0xF;
    // The text's first character in the lowest byte.
    uint64_t text = word >> (8 * (3 - wholeDigits));
    if constexpr (std::endian::native == std::endian::big)
        text = __builtin_bswap64(text);
    std::memcpy(out, &text, sizeof text);
    return out + wholeDigits + (fraction >> 28);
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

void raiseNonFinite(const char* what)
{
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
    // Half away from zero, as llround, on the magnitude: the truncation and its remainder are
    // exact below 2^53, and the rounding is an addition rather than a branch that random
    // coordinates would mispredict half the time.
    // Signed conversions: one instruction each way, where unsigned ones take several.
    const double absolute = std::fabs(scaled);
    const auto truncated = static_cast<int64_t>(absolute);
    const auto magnitude =
        static_cast<uint64_t>(truncated) + (absolute - static_cast<double>(truncated) >= 0.5 ? 1 : 0);
    if (magnitude < 1000000)
        return writeBelowThousand(out, static_cast<uint32_t>(magnitude), scaled < 0);
    if (scaled < 0)
        *out++ = '-';
    out = writeWhole(out, magnitude / 1000);
    const auto fraction = static_cast<unsigned>(magnitude % 1000);
    if (fraction == 0)
        return out;
    // All three fraction digits go into the buffer; the end then leaves out the trailing zeros.
    out[0] = '.';
    out[1] = static_cast<char>('0' + fraction / 100);
    const unsigned lastTwo = fraction % 100;
    writeTwoDigits(out + 2, lastTwo);
    const int digits = lastTwo == 0 ? 1 : lastTwo % 10 == 0 ? 2 : 3;
    return out + 1 + digits;
}

char* shortest(char* out, float value)
{
    requireFinite(value, "a number to write");
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits & 0x7FFFFFFF) == 0) {
        *out = '0';
        return out + 1;
    }
    if (bits >> 31)
        *out++ = '-';
    return writeShortest(out, shortestDecimal(bits), bits);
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
