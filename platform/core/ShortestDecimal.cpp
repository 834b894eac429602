#include "core/ShortestDecimal.h"

#include <array>
#include <cstddef>

namespace Core::NumberFormat {

namespace {

using Wide = unsigned __int128;

constexpr int mantissaBits = 23;
constexpr int exponentBias = 127;
// Precision of the tables of powers of five and of their inverses, in bits: enough for every
// product below to be exact in the digits that matter (the bounds of the algorithm's proof).
constexpr int powerBits = 61;
constexpr int inverseBits = 59;
// Binary exponents run from -151 to 102: the largest decimal exponents the tables meet.
constexpr int inverseCount = 31;
constexpr int powerCount = 48;

// The bit length of 5^e, ceil(log2(5^e)), and 1 for e = 0; exact for 0 <= e <= 3528.
constexpr int pow5Bits(int e)
{
    return static_cast<int>((static_cast<uint32_t>(e) * 1217359u) >> 19) + 1;
}
// floor(log10(2^e)), exact for 0 <= e <= 1650.
constexpr int log10Pow2(int e)
{
    return static_cast<int>((static_cast<uint32_t>(e) * 78913u) >> 18);
}
// floor(log10(5^e)), exact for 0 <= e <= 2620.
constexpr int log10Pow5(int e)
{
    return static_cast<int>((static_cast<uint32_t>(e) * 732923u) >> 20);
}

constexpr Wide pow5(int e)
{
    Wide power = 1;
    for (; e > 0; --e)
        power *= 5;
    return power;
}

// floor(2^(pow5Bits(q) - 1 + inverseBits) / 5^q) + 1. The dividend reaches 2^128, one past the
// wide type: floor((2^128 - 1) / 5^q) has the same top bits whenever 5^q does not divide 2^128.
constexpr auto inversePowers = [] {
    std::array<uint64_t, inverseCount> table{};
    for (int q = 0; q < inverseCount; ++q) {
        const int shift = pow5Bits(q) - 1 + inverseBits;
        const Wide quotient = q == 0 ? Wide{1} << shift : (~Wide{0} / pow5(q)) >> (128 - shift);
        table[static_cast<size_t>(q)] = static_cast<uint64_t>(quotient) + 1;
    }
    return table;
}();

// The top powerBits bits of 5^i.
constexpr auto powers = [] {
    std::array<uint64_t, powerCount> table{};
    for (int i = 0; i < powerCount; ++i) {
        const int excess = pow5Bits(i) - powerBits;
        const Wide power = pow5(i);
        table[static_cast<size_t>(i)] = static_cast<uint64_t>(excess >= 0 ? power >> excess : power << -excess);
    }
    return table;
}();

uint32_t mulShift(uint32_t m, uint64_t factor, int shift)
{
    return static_cast<uint32_t>((Wide{m} * factor) >> shift);
}

// m * 2^-j / 5^q and m * 5^i * 2^-j, truncated.
uint32_t divideByPow5(uint32_t m, int q, int j)
{
    return mulShift(m, inversePowers[static_cast<size_t>(q)], j);
}
uint32_t multiplyByPow5(uint32_t m, int i, int j)
{
    return mulShift(m, powers[static_cast<size_t>(i)], j);
}

bool multipleOfPow5(uint32_t value, int p)
{
    int count = 0;
    for (; value % 5 == 0; value /= 5)
        ++count;
    return count >= p;
}
bool multipleOfPow2(uint32_t value, int p)
{
    return (value & ((1u << p) - 1)) == 0;
}

} // namespace

Decimal shortestDecimal(uint32_t bits)
{
    const uint32_t ieeeMantissa = bits & ((1u << mantissaBits) - 1);
    const auto ieeeExponent = static_cast<int>((bits >> mantissaBits) & 0xFF);
    // The value is m2 * 2^e2 / 4: two more bits below the mantissa give room for the interval's
    // ends, halfway to the neighbours.
    const int e2 = (ieeeExponent == 0 ? 1 : ieeeExponent) - exponentBias - mantissaBits - 2;
    const uint32_t m2 = ieeeExponent == 0 ? ieeeMantissa : (1u << mantissaBits) | ieeeMantissa;
    // Round to even: an even mantissa owns the ends of its interval.
    const bool acceptBounds = (m2 & 1) == 0;
    const uint32_t mv = 4 * m2;
    const uint32_t mp = 4 * m2 + 2;
    // At a power of two the neighbour below is half as far away.
    const uint32_t mmShift = ieeeMantissa != 0 || ieeeExponent <= 1 ? 1 : 0;
    const uint32_t mm = 4 * m2 - 1 - mmShift;

    // The value and the interval's ends in a decimal power base: vr, vp, vm times 10^e10.
    uint32_t vr = 0;
    uint32_t vp = 0;
    uint32_t vm = 0;
    int e10 = 0;
    bool vmIsTrailingZeros = false;
    bool vrIsTrailingZeros = false;
    uint32_t lastRemovedDigit = 0;
    if (e2 >= 0) {
        const int q = log10Pow2(e2);
        e10 = q;
        const int k = inverseBits + pow5Bits(q) - 1;
        const int i = -e2 + q + k;
        vr = divideByPow5(mv, q, i);
        vp = divideByPow5(mp, q, i);
        vm = divideByPow5(mm, q, i);
        // The loop below may remove no digit, yet the rounding needs the first one removed.
        if (q != 0 && (vp - 1) / 10 <= vm / 10) {
            const int l = inverseBits + pow5Bits(q - 1) - 1;
            lastRemovedDigit = divideByPow5(mv, q - 1, -e2 + q - 1 + l) % 10;
        }
        // Only one of mp, mv and mm can be a multiple of 5, if any.
        if (q <= 9) {
            if (mv % 5 == 0)
                vrIsTrailingZeros = multipleOfPow5(mv, q);
            else if (acceptBounds)
                vmIsTrailingZeros = multipleOfPow5(mm, q);
            else if (multipleOfPow5(mp, q))
                --vp;
        }
    } else {
        const int q = log10Pow5(-e2);
        e10 = q + e2;
        const int i = -e2 - q;
        const int k = pow5Bits(i) - powerBits;
        const int j = q - k;
        vr = multiplyByPow5(mv, i, j);
        vp = multiplyByPow5(mp, i, j);
        vm = multiplyByPow5(mm, i, j);
        if (q != 0 && (vp - 1) / 10 <= vm / 10) {
            const int l = q - 1 - (pow5Bits(i + 1) - powerBits);
            lastRemovedDigit = multiplyByPow5(mv, i + 1, l) % 10;
        }
        if (q <= 1) {
            // mv = 4 * m2 has at least two trailing zero bits, mp = mv + 2 one, mm one only when
            // mmShift is 1.
            vrIsTrailingZeros = true;
            if (acceptBounds)
                vmIsTrailingZeros = mmShift == 1;
            else
                --vp;
        } else if (q < 31) {
            vrIsTrailingZeros = multipleOfPow2(mv, q - 1);
        }
    }

    // Remove digits while the interval still holds a shorter decimal.
    int removed = 0;
    uint32_t output = 0;
    if (vmIsTrailingZeros || vrIsTrailingZeros) {
        // Rare: an end is exactly a decimal, or the value is exactly halfway.
        while (vp / 10 > vm / 10) {
            vmIsTrailingZeros &= vm % 10 == 0;
            vrIsTrailingZeros &= lastRemovedDigit == 0;
            lastRemovedDigit = vr % 10;
            vr /= 10;
            vp /= 10;
            vm /= 10;
            ++removed;
        }
        if (vmIsTrailingZeros) {
            while (vm % 10 == 0) {
                vrIsTrailingZeros &= lastRemovedDigit == 0;
                lastRemovedDigit = vr % 10;
                vr /= 10;
                vp /= 10;
                vm /= 10;
                ++removed;
            }
        }
        // Exactly ...50...0 rounds to even.
        if (vrIsTrailingZeros && lastRemovedDigit == 5 && vr % 2 == 0)
            lastRemovedDigit = 4;
        output = vr + ((vr == vm && (!acceptBounds || !vmIsTrailingZeros)) || lastRemovedDigit >= 5 ? 1 : 0);
    } else {
        while (vp / 10 > vm / 10) {
            lastRemovedDigit = vr % 10;
            vr /= 10;
            vp /= 10;
            vm /= 10;
            ++removed;
        }
        // vr + 1 when vr is outside the interval or the removed digits round up.
        output = vr + (vr == vm || lastRemovedDigit >= 5 ? 1 : 0);
    }
    return {output, e10 + removed};
}

} // namespace Core::NumberFormat
