/*
 * Pins down, character by character, the text made from format templates and by the number writers
 * of Core::NumberFormat. The writers fill a caller's array of maxChars characters and return the
 * end of the text, so the tests build their strings from the two pointers. Tables hold the edge
 * cases; large sweeps then compare a fast writer with a general one, or the float writer with the
 * standard library. The random generators have fixed seeds, so that a failure comes back on the
 * next run.
 */
#include "core/StringFormatStream.h"
#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "core/VariantArray.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>

using Core::String;
using Core::StringFormatStream;

namespace {

// One template with its arguments and the text expected. The arguments are a function because
// their types differ: each lambda applies << itself, so float, double, integers and text all reach
// the stream with their own type.
struct FormatCase {
    const char* name;
    const char* format;
    std::function<void(StringFormatStream&)> arguments;
    const char* expected;
};

// The template is fixed when the stream is built, the arguments follow in index order, and the
// text is asked for last.
std::string formatted(const FormatCase& c)
{
    StringFormatStream stream{String(c.format)};
    c.arguments(stream);
    return stream.getString().toUTF8();
}

} // namespace

TEST(CoreStringFormatStream, FollowsEveryFormatRule)
{
    // The index picks the argument, not the order of use. With "0.###", 0.0625 is exactly 62.5
    // thousandths and goes away from zero to 0.063, while -0.0001 rounds to nothing and loses its
    // sign. The number after X, D or O is a least width: 10 gives 0A, but 1AB stays whole. 255 is
    // 3 * 64 + 7 * 8 + 7, hence 377. Inserted text is not searched for placeholders again, so
    // "{1}" comes out as it went in.
    const FormatCase cases[] = {
        {"argument by index", "{1} {0}",
         [](auto& s) {
             s << "a"
               << "b";
         },
         "b a"},
        {"doubled brace", "/{0}\n{{", [](auto& s) { s << "name"; }, "/name\n{"},
        {"lone closing brace", "} def }", [](auto&) {}, "} def }"},
        {"fixed: trailing zeros dropped", "{0:0.###}", [](auto& s) { s << 2.5f; }, "2.5"},
        {"fixed: whole number has no point", "{0:0.###}", [](auto& s) { s << 3.0; }, "3"},
        {"fixed: three decimals", "{0:0.###}", [](auto& s) { s << 0.123; }, "0.123"},
        {"fixed: rounds", "{0:0.###}", [](auto& s) { s << 0.99609375f; }, "0.996"},
        {"fixed: rounds half away from zero", "{0:0.###}", [](auto& s) { s << 0.0625; }, "0.063"},
        {"fixed: never minus zero", "{0:0.###}", [](auto& s) { s << -0.0001; }, "0"},
        {"fixed: negative zero", "{0:0.###}", [](auto& s) { s << -0.0f; }, "0"},
        {"fixed: negative", "{0:0.###}", [](auto& s) { s << -12.3456; }, "-12.346"},
        {"fixed: integer argument", "{0:0.###}", [](auto& s) { s << 842; }, "842"},
        {"fixed: large value", "{0:0.###}", [](auto& s) { s << 1.0e17; }, "100000000000000000"},
        {"hex upper, two digits", "{0:X02}", [](auto& s) { s << 10; }, "0A"},
        {"hex upper, wider value", "{0:X02}", [](auto& s) { s << 0x1ABu; }, "1AB"},
        {"hex lower", "{0:x}", [](auto& s) { s << 255; }, "ff"},
        {"decimal padded", "{0:D03}", [](auto& s) { s << 7; }, "007"},
        {"octal padded", "{0:O03}", [](auto& s) { s << 8; }, "010"},
        {"octal of a byte", "\\{0:O03}", [](auto& s) { s << static_cast<uint16_t>(255); }, "\\377"},
        {"plain int", "{0}", [](auto& s) { s << -42; }, "-42"},
        {"plain unsigned 64", "{0}", [](auto& s) { s << uint64_t(18446744073709551615ull); }, "18446744073709551615"},
        {"plain float shortest", "{0}", [](auto& s) { s << 0.99609375f; }, "0.99609375"},
        {"plain float keeps precision", "{0}", [](auto& s) { s << 72.0f / 2540.0f; }, "0.028346457"},
        {"plain float whole", "{0}", [](auto& s) { s << 595.0f; }, "595"},
        {"plain float fraction", "{0}", [](auto& s) { s << 842.9f; }, "842.9"},
        {"plain double", "{0}", [](auto& s) { s << 0.1; }, "0.1"},
        {"plain exponent without plus", "{0}", [](auto& s) { s << 1e20f; }, "1e20"},
        {"plain small exponent", "{0}", [](auto& s) { s << 1e-7f; }, "1e-07"},
        {"plain minus zero", "{0}", [](auto& s) { s << -0.0f; }, "0"},
        {"missing argument kept", "{0} {3}", [](auto& s) { s << 1; }, "1 {3}"},
        {"text with braces inside", "{0}", [](auto& s) { s << "{1}"; }, "{1}"},
        {"variant array", "{0}-{1}", [](auto& s) { s << Core::VariantArray().add(5).add(String("x")); }, "5-x"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatted(c), c.expected) << c.name;
}

TEST(CoreStringFormatStream, RefusesNonFiniteNumbers)
{
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const char* format : {"{0}", "{0:0.###}", "{0:X02}"}) {
        for (const double value : values) {
            StringFormatStream asDouble{String(format)};
            // Streaming stands outside the expected throw: taking the argument must succeed, and
            // the refusal comes when the text is asked for.
            asDouble << value;
            EXPECT_THROW(asDouble.getString(), Core::InvalidArgumentException) << format << " " << value;
            StringFormatStream asFloat{String(format)};
            // The conversion keeps NaN and both infinities, so the float argument is tested with
            // the same three values.
            asFloat << static_cast<float>(value);
            EXPECT_THROW(asFloat.getString(), Core::InvalidArgumentException) << format << " " << value;
        }
    }
}

TEST(CoreStringFormatStream, ShortestFloatsReadBackExactly)
{
    std::mt19937 generator(1234);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        float value;
        // Random bits instead of random values reach all exponents alike, tiny and huge numbers
        // included; a uniform range of values would hardly produce a small one.
        const uint32_t pattern = bits(generator);
        std::memcpy(&value, &pattern, sizeof value);
        // Patterns whose exponent bits are all ones are infinities or NaN, about one in 256, and
        // have no text to read back.
        if (!std::isfinite(value))
            continue;
        StringFormatStream stream{String("{0}")};
        stream << value;
        const std::string text = stream.getString().toUTF8();
        ASSERT_EQ(text.find('+'), std::string::npos) << text;
        // Read back as a float and compared for equality with no tolerance, since the shortest
        // text must still name the very same float.
        const float back = std::strtof(text.c_str(), nullptr);
        ASSERT_EQ(back, value == 0 ? 0.0f : value) << text;
    }
}

// A value whose fixed form does not fit the buffer comes out in the shortest general form, which
// PostScript reads (found by fuzzing: the fallback was never taken and the text was garbage).
TEST(CoreNumberFormat, FixedBeyondTheBufferFallsBackToTheShortestForm)
{
    // In fixed form 1.5e173 needs 174 digits before the point, 1e70 needs 71 and 2.5e300 needs
    // 301. The cases also vary the number of decimals, which must not show in the fallback.
    const struct {
        double value;
        int decimals;
        const char* expected;
    } table[] = {
        {-1.5e173, 8, "-1.5e173"},
        {1e70, 3, "1e70"},
        {-2.5e300, 0, "-2.5e300"},
    };
    for (const auto& c : table) {
        char out[Core::NumberFormat::maxChars];
        // The string is built from the start of the array and the returned end, so no terminating
        // zero is relied on.
        EXPECT_EQ(std::string(out, Core::NumberFormat::fixed(out, c.value, c.decimals)), c.expected) << c.value;
    }
}

// fixed3 is a faster path to the text of fixed(value, 3): the same text for the edges of its
// rounding (halves either side of zero, just below halves, the integer limit of the fast path)
// and for random values across the magnitudes coordinates take.
TEST(CoreNumberFormat, Fixed3WritesWhatTheGeneralFixedWrites)
{
    // Each writer gets an array of its own, so that neither result can hide what the other left
    // out.
    const auto both = [](double value) {
        char fast[Core::NumberFormat::maxChars];
        char general[Core::NumberFormat::maxChars];
        return std::make_pair(std::string(fast, Core::NumberFormat::fixed3(fast, value)),
                              std::string(general, Core::NumberFormat::fixed(general, value, 3)));
    };
    // 0.0625 is exactly 62.5 thousandths and must go to 63, while 0.00049999999999999 lies just
    // under half a thousandth and must vanish. In thousandths, 8.999e12 and 9.1e12 lie on either
    // side of 2^53, about 9.007e15, up to which a double holds every whole number. 999.9995
    // carries through all its digits to 1000.
    const struct {
        double value;
        const char* expected;
    } table[] = {
        {0.0005, "0.001"},
        {-0.0005, "-0.001"},
        {0.00049999999999999, "0"},
        {0.0625, "0.063"},
        {-0.0625, "-0.063"},
        {1.0005, "1.001"},
        {2.5, "2.5"},
        {0.05, "0.05"},
        {0.1, "0.1"},
        {-0.0001, "0"},
        {-0.0, "0"},
        {999.9995, "1000"},
        {123456.789, "123456.789"},
        {8.999e12, "8999000000000"},
        {9.1e12, "9100000000000"},
        {1e17, "100000000000000000"},
        {-12.3456, "-12.346"},
        {842, "842"},
        {0.996, "0.996"},
        {10.01, "10.01"},
        // The digit counts of the whole part below 1000 and where rounding carries across them.
        {9.9996, "10"},
        {99.9996, "100"},
        {100.0004, "100"},
        {999.9994, "999.999"},
        {-999.999, "-999.999"},
        {-0.0004, "0"},
        {0.5, "0.5"},
        {7.25, "7.25"},
    };
    for (const auto& c : table) {
        const auto [fast, general] = both(c.value);
        EXPECT_EQ(fast, c.expected) << c.value;
        // Both writers are held to the expected text, so an error they had in common would show
        // here, though not in the comparisons further down.
        EXPECT_EQ(general, c.expected) << c.value;
    }
    std::mt19937_64 generator(77);
    std::uniform_real_distribution<double> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-6, 14);
    for (int i = 0; i < 200000; ++i) {
        // The power of ten is drawn separately, so magnitudes from about 1e-6 to 1e14 get equal
        // shares; one uniform range would give almost only large numbers.
        const double value = mantissa(generator) * std::pow(10.0, exponent(generator));
        // Odd rounds pass the value through float, so half of the inputs are doubles with no more
        // than 24 significant bits, as float coordinates are once widened.
        const auto [fast, general] = both(i % 2 ? static_cast<double>(static_cast<float>(value)) : value);
        ASSERT_EQ(fast, general) << value;
    }
    // Every thousandth below 1000 either side of zero, the range most coordinates are in.
    for (int thousandths = 0; thousandths < 1000000; ++thousandths) {
        // The minus applies to the integer, so for 0 both values are plain zero; negative zero is
        // covered by the table above.
        for (const double value : {thousandths / 1000.0, -thousandths / 1000.0}) {
            const auto [fast, general] = both(value);
            ASSERT_EQ(fast, general) << value;
        }
    }
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        char out[Core::NumberFormat::maxChars];
        EXPECT_THROW(Core::NumberFormat::fixed3(out, bad), Core::InvalidArgumentException);
    }
}

// The float writer has its own shortest-digit search: its text must be what the standard
// library's shortest form gives, less the exponent's '+' (which PostScript does not read), for
// the values where the two forms and the rounding meet their edges, and for random bit patterns
// of every exponent. (Every one of the 2^32 patterns was compared once when it was written.)
TEST(CoreNumberFormat, ShortestFloatIsTheStandardLibrarysShortestForm)
{
    // Brings the library's text to the rules of our writer before comparing: the exponent's "+"
    // goes, and negative zero, which to_chars writes as "-0", becomes "0".
    const auto standard = [](float value) {
        char out[Core::NumberFormat::maxChars];
        std::string text(out, std::to_chars(out, out + sizeof out, value).ptr);
        if (const size_t plus = text.find('+'); plus != std::string::npos)
            text.erase(plus, 1);
        return text == "-0" ? std::string("0") : text;
    };
    const auto ours = [](float value) {
        char out[Core::NumberFormat::maxChars];
        return std::string(out, Core::NumberFormat::shortest(out, value));
    };
    // The shorter of the two forms wins, with the exponent's "+" still counted, and a tie goes to
    // the fixed form. 0.001 and 1e-03 both take five characters, so it stays fixed; 0.0001 takes
    // six against five for 1e-04. 100000 loses to 1e+05, but 120000 beats 1.2e+05. 16777217 has no
    // float of its own and becomes 16777216 before the writer sees it.
    const struct {
        float value;
        const char* expected;
    } table[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {-1.5f, "-1.5"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {123.456f, "123.456"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {1e-5f, "1e-05"},
        {1.25e-5f, "1.25e-05"},
        {1234.5f, "1234.5"},
        {12345.0f, "12345"},
        {100000.0f, "1e05"},
        {120000.0f, "120000"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {16777217.0f, "16777216"},
        // A whole number in fixed form is exact, not its shortest digits padded with zeros.
        {123456792.0f, "123456792"},
        {3e10f, "3e10"},
        {1e20f, "1e20"},
        {FLT_MAX, "3.4028235e38"},
        {-FLT_MAX, "-3.4028235e38"},
        {FLT_MIN, "1.1754944e-38"},
        {FLT_TRUE_MIN, "1e-45"},
        {std::nextafter(FLT_MIN, 0.0f), "1.1754942e-38"},
        {std::nextafter(1.0f, 2.0f), "1.0000001"},
        {std::nextafter(1.0f, 0.0f), "0.99999994"},
        {8388607.5f, "8388607.5"},
        {33554432.0f, "33554432"},
        {9.999999e9f, "9999998976"},
    };
    for (const auto& c : table) {
        EXPECT_EQ(ours(c.value), c.expected) << c.expected;
        // Comparing with the library as well checks the table itself: a wrong expected text cannot
        // agree with both.
        EXPECT_EQ(ours(c.value), standard(c.value)) << c.expected;
    }
    std::mt19937 generator(20261224);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 1000000; ++i) {
        const uint32_t pattern = bits(generator);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value))
            continue;
        // Stops at the first difference instead of reporting up to a million, and prints the bit
        // pattern in hexadecimal so that the exact float can be rebuilt.
        ASSERT_EQ(ours(value), standard(value)) << std::hex << pattern;
    }
    // Every power of two and its neighbours: the interval below a power of two is half as wide.
    for (int exponent = -149; exponent <= 127; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        for (const float value : {power, std::nextafter(power, 0.0f), std::nextafter(power, FLT_MAX)})
            ASSERT_EQ(ours(value), standard(value)) << exponent;
    }
    // Small whole numbers and decimals with few digits, as coordinates often are.
    for (int n = -100000; n <= 100000; ++n) {
        // Gives every whole number up to 100000 and every thousandth up to 100, on both sides of
        // zero.
        for (const float value : {static_cast<float>(n), static_cast<float>(n) / 1000.0f})
            ASSERT_EQ(ours(value), standard(value)) << n;
    }
}

// The exponent's '+' is dropped wherever it stands: two and three exponent digits.
TEST(CoreNumberFormat, ShortestDropsThePlusOfEveryExponent)
{
    // The parameter's type chooses the writer: a literal with "f" goes to the float one, a literal
    // without it to the double one. Three exponent digits can only come from a double, since
    // floats end near 3.4e38.
    const auto text = [](auto value) {
        char out[Core::NumberFormat::maxChars];
        return std::string(out, Core::NumberFormat::shortest(out, value));
    };
    EXPECT_EQ(text(1e20f), "1e20");
    EXPECT_EQ(text(-2.5e30f), "-2.5e30");
    EXPECT_EQ(text(1e-5f), "1e-05");
    EXPECT_EQ(text(100000.0f), "1e05");
    EXPECT_EQ(text(123456.0f), "123456");
    EXPECT_EQ(text(1e100), "1e100");
    EXPECT_EQ(text(-1.5e300), "-1.5e300");
    // Only a plus is dropped; the minus of a negative exponent carries meaning and must stay.
    EXPECT_EQ(text(1e-100), "1e-100");
    EXPECT_EQ(text(-0.0f), "0");
}
