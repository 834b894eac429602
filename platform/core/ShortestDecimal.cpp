#include "core/ShortestDecimal.h"

#include <array>
#include <cstddef>

namespace Core::NumberFormat {

namespace {

using Wide = unsigned __int128;

constexpr int mantissaBits = 23;
// The value is c * 2^q with q = ieeeExponent - exponentOffset (1 - exponentOffset below normal).
constexpr int exponentOffset = 127 + mantissaBits;
// The decimal scales 10^k the search meets: k = floor(log10(2^q)) for q from -149 to 104.
constexpr int smallestScale = -45;
constexpr int largestScale = 31;

// floor(log10(2^q)), and floor(log10(3/4 * 2^q)) for the interval below a power of two, which
// is half as wide; exact for |q| <= 1700.
constexpr int floorLog10Pow2(int q, bool narrowBelow)
{
    return (q * 1262611 - (narrowBelow ? 524031 : 0)) >> 22;
}
// floor(log2(10^e)), exact for |e| <= 1233.
constexpr int floorLog2Pow10(int e)
{
    return (e * 1741647) >> 19;
}

constexpr Wide pow5(int e)
{
    Wide power = 1;
    for (; e > 0; --e)
        power *= 5;
    return power;
}

constexpr int bitLength(Wide value)
{
    int length = 0;
    for (; value != 0; value >>= 1)
        ++length;
    return length;
}

// 10^e scaled into [2^63, 2^64) and rounded up: floor(10^e * 2^(63 - floorLog2Pow10(e))) + 1.
// For e >= 0 these are the top bits of 5^e; for e < 0, 2^(63 + bitLength(5^-e)) / 5^-e, a
// dividend past 128 bits taken in two steps of long division.
constexpr uint64_t scaledPow10(int e)
{
    if (e >= 0) {
        const Wide power = pow5(e);
        const int excess = bitLength(power) - 64;
        return static_cast<uint64_t>(excess >= 0 ? power >> excess : power << -excess) + 1;
    }
    const Wide divisor = pow5(-e);
    const int shift = 63 + bitLength(divisor);
    if (shift <= 127)
        return static_cast<uint64_t>((Wide{1} << shift) / divisor) + 1;
    const Wide head = Wide{1} << 127;
    const int rest = shift - 127;
    const Wide quotient = (head / divisor) << rest | ((head % divisor) << rest) / divisor;
    return static_cast<uint64_t>(quotient) + 1;
}

constexpr auto scaledPowers = [] {
    std::array<uint64_t, largestScale - smallestScale + 1> table{};
    for (int k = smallestScale; k <= largestScale; ++k)
        table[static_cast<size_t>(k - smallestScale)] = scaledPow10(-k);
    return table;
}();

// floor(g * x / 2^64), made odd when the part cut off is more than the error of g allows for:
// odd marks "not exact", so that comparisons with the interval's ends stay right.
uint32_t roundToOdd(uint64_t g, uint32_t x)
{
    const Wide product = Wide{g} * x;
    const auto whole = static_cast<uint32_t>(product >> 64);
    const auto cutOff = static_cast<uint32_t>(product >> 32);
    return whole | (cutOff > 1 ? 1 : 0);
}

Decimal withoutTrailingZeros(uint32_t digits, int exponent)
{
    while (digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    return {digits, exponent};
}

} // namespace

Decimal shortestDecimal(uint32_t bits)
{
    const uint32_t ieeeMantissa = bits & ((1u << mantissaBits) - 1);
    const auto ieeeExponent = static_cast<int>((bits >> mantissaBits) & 0xFF);
    const uint32_t c = ieeeExponent == 0 ? ieeeMantissa : (1u << mantissaBits) | ieeeMantissa;
    const int q = (ieeeExponent == 0 ? 1 : ieeeExponent) - exponentOffset;
    // Round to even: an even mantissa owns the ends of its interval.
    const bool acceptBounds = (c & 1) == 0;
    // At a power of two the neighbour below is half as far away.
    const bool narrowBelow = ieeeMantissa == 0 && ieeeExponent > 1;

    // The value and the interval's ends, halfway to the neighbours, in quarters of 2^q.
    const uint32_t value4 = 4 * c;
    const uint32_t lower4 = 4 * c - (narrowBelow ? 1 : 2);
    const uint32_t upper4 = 4 * c + 2;

    // Scaled by 10^-k, the interval is at least one unit and less than ten wide: it holds one
    // or two numbers of the scale 10^k and at most one of the scale 10^(k + 1).
    const int k = floorLog10Pow2(q, narrowBelow);
    const uint64_t g = scaledPowers[static_cast<size_t>(k - smallestScale)];
    const int h = q + floorLog2Pow10(-k) + 1;
    const uint32_t scaledValue = roundToOdd(g, value4 << h);
    const uint32_t lower = roundToOdd(g, lower4 << h) + (acceptBounds ? 0 : 1);
    const uint32_t upper = roundToOdd(g, upper4 << h) - (acceptBounds ? 0 : 1);

    // The value's digits at the scale 10^k, truncated; still four times too large.
    const uint32_t s = scaledValue / 4;
    if (s >= 10) {
        // One digit fewer: the multiples of ten below and above, when exactly one is inside.
        const uint32_t tens = s / 10;
        const bool belowInside = lower <= 40 * tens;
        const bool aboveInside = 40 * tens + 40 <= upper;
        if (belowInside != aboveInside)
            return withoutTrailingZeros(tens + (aboveInside ? 1 : 0), k + 1);
    }
    const bool belowInside = lower <= 4 * s;
    const bool aboveInside = 4 * s + 4 <= upper;
    if (belowInside != aboveInside)
        return withoutTrailingZeros(s + (aboveInside ? 1 : 0), k);
    // Both inside: the nearer, ties to the even one.
    const uint32_t middle = 4 * s + 2;
    const bool roundUp = scaledValue > middle || (scaledValue == middle && (s & 1) != 0);
    return withoutTrailingZeros(s + (roundUp ? 1 : 0), k);
}

} // namespace Core::NumberFormat
