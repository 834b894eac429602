#include "fonts/PSCFFBlueZones.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/ConvertedFontFixtures.h"
#include "fonts/PSFontTestDoubles.h"
#include "support/Ghostscript.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

// A DICT operand in its one-byte form (-107 to 107).
char small(int value)
{
    return static_cast<char>(value + 139);
}

std::string zones(int count, char op)
{
    std::string dict;
    for (int i = 0; i < count; ++i)
        dict += small(i % 2 ? 10 : -10);
    return dict + op;
}

// The default width entry of the fixtures' own Private DICTs follows the zones.
const std::string width = {'\x8b', '\x14'};

} // namespace

// Counts the converter reads (it drops values past 14 or 10) that come out odd are turned into a
// reserved operator, in the Top DICT's Private DICT and in an FDArray font's; the rest of the
// program is left as it is.
TEST(PSCFFBlueZones, OddCountsBecomeAReservedOperatorAndTheRestStays)
{
    using Make = std::function<Core::ByteArray(const std::string&)>;
    const Make nameKeyed = [](const std::string& dict) { return kvpsTest::nameKeyedCff("N", {}, dict); };
    const Make cidKeyed = [](const std::string& dict) { return kvpsTest::cidKeyedCff(1, dict); };
    const struct {
        const char* name;
        std::string privateDict;
        std::string expected;
    } cases[] = {
        {"BlueValues in pairs", zones(2, 6) + width, zones(2, 6) + width},
        {"one BlueValue", zones(1, 6) + width, zones(1, 22) + width},
        {"an odd OtherBlues after paired BlueValues", zones(4, 6) + zones(3, 7) + width,
         zones(4, 6) + zones(3, 22) + width},
        {"an odd FamilyBlues", zones(5, 8) + width, zones(5, 22) + width},
        {"an odd FamilyOtherBlues", zones(9, 9) + width, zones(9, 22) + width},
        {"15 BlueValues, of which the converter reads 14", zones(15, 6) + width, zones(15, 6) + width},
        {"13 BlueValues", zones(13, 6) + width, zones(13, 22) + width},
        {"11 OtherBlues, of which the converter reads 10", zones(11, 7) + width, zones(11, 7) + width},
        {"an odd count of another operator (StdHW)", zones(1, 10) + width, zones(1, 10) + width},
        {"after bytes the converter reads as operators of their own (255, reserved 24)",
         "\xff\x18" + zones(1, 6) + width, "\xff\x18" + zones(1, 22) + width},
        {"a second value whose running sum leaves an int: one read",
         "\x1d\x7f\xff\xff\xff\x1d\x7f\xff\xff\xff\x06" + width,
         "\x1d\x7f\xff\xff\xff\x1d\x7f\xff\xff\xff\x16" + width},
        {"two reals", "\x1e\x1f\x1e\x2a\x5f\x06" + width, "\x1e\x1f\x1e\x2a\x5f\x06" + width},
        // BlueFuzz, an escaped operator: both its bytes become reserved ones.
        {"a BlueFuzz of 1", std::string{small(1)} + "\x0c\x0b" + width, std::string{small(1)} + "\x0c\x0b" + width},
        {"a BlueFuzz of 1999", "\x1c\x07\xcf\x0c\x0b" + width, "\x1c\x07\xcf\x0c\x0b" + width},
        {"a negative BlueFuzz", std::string{small(-104)} + "\x0c\x0b" + width,
         std::string{small(-104)} + "\x16\x16" + width},
        {"a BlueFuzz of 2000", "\x1c\x07\xd0\x0c\x0b" + width, "\x1c\x07\xd0\x16\x16" + width},
        {"another escaped operator (BlueScale) stays", std::string{small(-104)} + "\x0c\x09" + width,
         std::string{small(-104)} + "\x0c\x09" + width},
    };
    for (const auto& [kind, make] : {std::pair{"name-keyed", nameKeyed}, std::pair{"CID-keyed", cidKeyed}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.name);
            EXPECT_EQ(PSCFFBlueZones::withSoundBlues(make(c.privateDict)).view(), make(c.expected).view());
        }
    }
    const Core::ByteArray truncated(kvpsTest::nameKeyedCff("N", {}, zones(1, 6)).view().substr(0, 40));
    EXPECT_EQ(PSCFFBlueZones::withSoundBlues(truncated).view(), truncated.view()) << "a damaged program stays";
}

// Regression (fuzzed embedded CFF fonts): the converter wrote "/BlueValues [-100]", or
// "/BlueFuzz -104", and the interpreter refused the font and the job (rangecheck in definefont or
// in the CIDFont's definition). Such a program draws its glyph in every form.
TEST(PSCFFBlueZones, ProgramWithBrokenBluesDrawsItsGlyphs)
{
    const std::string odd = zones(1, 6) + width;
    const std::string negativeFuzz = std::string{small(-104)} + "\x0c\x0b" + width;
    for (const auto& [kind, program] :
         {std::pair{"name-keyed, odd zones", kvpsTest::nameKeyedCff("N", {}, odd)},
          std::pair{"CID-keyed, odd zones", kvpsTest::cidKeyedCff(1, odd)},
          std::pair{"name-keyed, negative fuzz", kvpsTest::nameKeyedCff("N", {}, negativeFuzz)},
          std::pair{"CID-keyed, negative fuzz", kvpsTest::cidKeyedCff(1, negativeFuzz)}}) {
        for (const int level : {2, 3}) {
            for (const bool twoByte : {false, true}) {
                SCOPED_TRACE(std::string(kind) + " at level " + std::to_string(level)
                             + (twoByte ? ", two-byte" : ", one-byte"));
                const std::string document = kvpsTest::handedOverGlyphDocument(program, level, twoByte);
                const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
                ASSERT_EQ(pages.size(), 1u);
                EXPECT_TRUE(pages.front().hasInk(25, 45, 30, 30));
            }
        }
    }
}
