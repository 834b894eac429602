#pragma once

#include <cstdint>

namespace Core::NumberFormat {

// A decimal `digits` x 10^`exponent`.
struct Decimal {
    uint32_t digits;
    int exponent;
};

// The decimal with the fewest digits that reads back as the single-precision value whose IEEE
// bits are `bits` (sign ignored; finite and non-zero); of several such, the nearest to the value,
// ties to an even last digit. The interval arithmetic of the Ryu algorithm (Adams, PLDI 2018):
// exact 32 x 64-bit products with precomputed powers of five, no loop over candidate lengths.
Decimal shortestDecimal(uint32_t bits);

} // namespace Core::NumberFormat
