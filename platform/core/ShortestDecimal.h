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
// ties to an even last digit; no trailing zeros in `digits`. The search of the Schubfach
// algorithm (Giulietti, 2020): the value and its interval scaled by one 64-bit power of ten, three
// products and a choice among at most four candidates, no loop over candidate lengths.
Decimal shortestDecimal(uint32_t bits);

} // namespace Core::NumberFormat
