#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

// Locale-free number writers shared by the formatter and the PostScript emitters. Each writes
// into a caller's buffer of at least NumberFormat::maxChars bytes and returns the end of what it
// wrote. Non-finite values are refused with InvalidArgumentException: they would make the
// PostScript program fail.
namespace Core::NumberFormat {

constexpr size_t maxChars = 64;

// Fixed point with at most `maxDecimals` fraction digits (0 to 9), rounded half away from zero,
// no trailing zeros, no bare point, never "-0".
char* fixed(char* out, double value, int maxDecimals);
// "{N:0.###}": fixed(out, value, 3), the same text by a faster path, for every coordinate.
char* fixed3(char* out, double value);
// Shortest decimal that reads back as the same value, in a form PostScript reads as a number.
char* shortest(char* out, float value);
char* shortest(char* out, double value);
char* integer(char* out, int64_t value);
char* unsignedInteger(char* out, uint64_t value);
// Digits in base 8, 10 or 16 (upper or lower case), left-padded with zeros to `minDigits`.
char* digits(char* out, uint64_t value, int base, bool upperCase, int minDigits);

[[noreturn]] void raiseNonFinite(const char* what);
// Throws InvalidArgumentException naming `what` when `value` is NaN or infinite. Inline: every
// coordinate passes here.
inline void requireFinite(double value, const char* what)
{
    if (!std::isfinite(value))
        raiseNonFinite(what);
}

} // namespace Core::NumberFormat
