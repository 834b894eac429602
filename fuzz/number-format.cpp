// The number writer: every float and double either is refused (non-finite) or is written in a
// form that reads back as the same value (shortest) or within half a unit of the last decimal
// (fixed).
#include "FuzzOracle.h"
#include "core/Exception.h"
#include "core/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

template <class Number>
void checkShortest(Number value)
{
    char buffer[Core::NumberFormat::maxChars];
    try {
        char* end = Core::NumberFormat::shortest(buffer, value);
        if (!std::isfinite(value))
            kvpsFuzz::fail("a non-finite value was written");
        const std::string text(buffer, end);
        const Number read = static_cast<Number>(std::strtod(text.c_str(), nullptr));
        if (text.find_first_not_of("0123456789.-e") != std::string::npos)
            kvpsFuzz::fail("shortest wrote a character PostScript does not read in a number");
        if (read != value && !(read == 0 && value == 0))
            kvpsFuzz::fail("shortest does not read back as the same value");
    } catch (const Core::InvalidArgumentException&) {
        if (std::isfinite(value))
            kvpsFuzz::fail("a finite value was refused");
    }
}

void checkFixed(double value, int decimals)
{
    char buffer[Core::NumberFormat::maxChars];
    try {
        char* end = Core::NumberFormat::fixed(buffer, value, decimals);
        const std::string text(buffer, end);
        if (text == "-0" || text.back() == '.')
            kvpsFuzz::fail("fixed wrote -0 or a bare point");
        if (std::fabs(value) < 1e15) {
            // The writer rounds value * 10^decimals, a double: half a unit of the last decimal,
            // and the rounding of that product (an ulp of it), on top of reading the text back.
            const double unit = std::pow(10.0, -decimals);
            const double scaled = std::fabs(value) / unit;
            const double read = std::strtod(text.c_str(), nullptr);
            const double allowed = (0.5 + 2 * scaled * 0x1p-52) * unit + std::fabs(value) * 0x1p-52;
            if (std::fabs(read - value) > allowed)
                kvpsFuzz::fail("fixed is further from the value than half its last decimal");
        }
    } catch (const Core::InvalidArgumentException&) {
        if (std::isfinite(value))
            kvpsFuzz::fail("a finite value was refused");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= sizeof(float)) {
        float value;
        std::memcpy(&value, data, sizeof value);
        checkShortest(value);
    }
    if (size >= sizeof(double) + 1) {
        double value;
        std::memcpy(&value, data + 1, sizeof value);
        checkShortest(value);
        checkFixed(value, data[0] % 10);
    }
    return 0;
}
