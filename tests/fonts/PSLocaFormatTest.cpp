#include "fonts/PSLocaFormat.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/PSFontTestDoubles.h"
#include "fonts/TinyTrueType.h"
#include "support/Ghostscript.h"

#include <gtest/gtest.h>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::TinyTrueType;

namespace {

// A square from (100, 0) to (500, 400) in font units, one contour of four points.
const std::string squareGlyph(
    "\x00\x01\x00\x64\x00\x00\x01\xf4\x01\x90\x00\x03\x00\x00\x01\x01\x01\x01"
    "\x00\x64\x01\x90\x00\x00\xfe\x70\x00\x00\x00\x00\x01\x90\x00\x00",
    34);

// The tiny font with its two glyphs, loca in the size given, head's field set to `field`.
std::string fontWithField(int field, bool longLoca)
{
    TinyTrueType font = TinyTrueType::withGlyphs({"", squareGlyph, squareGlyph, squareGlyph, "", ""}, longLoca);
    // A maxp of version 1.0: interpreters read its 32 bytes.
    std::string maxp;
    kvpsTest::putBigEndian(maxp, 0x00010000, 4);
    kvpsTest::putBigEndian(maxp, 6, 2);
    maxp.append(26, '\0');
    font.tables["maxp"] = maxp;
    kvpsTest::setBigEndian(font.tables["head"], 50, static_cast<uint16_t>(field), 2);
    return font.bytes();
}

int fieldOf(const Core::ByteArray& font)
{
    return static_cast<int16_t>(kvpsTest::tableField(font.view(), "head", 50, 2));
}

} // namespace

// 0 and 1 say the size; any other value is settled by loca's length, in the data handed to the
// converters too.
TEST(PSLocaFormat, OtherValuesThanZeroAndOneAreSettledByTheLengthOfLoca)
{
    const struct {
        int field;
        bool longLoca;
        bool settled;
        int after;
    } cases[] = {
        {0, false, false, 0}, {1, true, false, 1},  {8, false, true, 0},
        {8, true, true, 1},   {-3, false, true, 0}, {0x0200, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + (c.longLoca ? ", long loca" : ", short loca"));
        Core::ByteArray font{std::string_view(fontWithField(c.field, c.longLoca))};
        EXPECT_EQ(PSLocaFormat::settle(font), c.settled);
        EXPECT_EQ(fieldOf(font), c.after);
        // Six glyphs: 7 offsets, of 2 or 4 bytes.
        EXPECT_EQ(PSLocaFormat::isLong(c.field, c.longLoca ? 28 : 14, 6), c.after == 1);
    }
    Core::ByteArray notAFont{std::string_view("not a font")};
    EXPECT_FALSE(PSLocaFormat::settle(notAFont));
}

// A handed-over TrueType font whose head says 8 (its loca short) drew nothing and broke the job:
// the definition failed with rangecheck. Its square now shows, one-byte and two-byte, at both
// levels.
TEST(PSLocaFormat, HandedOverFontWithADamagedFieldDrawsItsGlyphs)
{
    const std::string program = fontWithField(8, false);
    for (const int level : {2, 3}) {
        for (const bool twoByte : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(level) + (twoByte ? ", two-byte" : ", one-byte"));
            PSSettings settings;
            settings.languageLevel = level;
            const std::string document = kvpsTest::fontDocumentBytes(
                settings, SmartPtr<ResourceManager>(new ResourceManagerImpl), [&](kvpsTest::FontTestDocument& target) {
                    target.getResourceManager()->addEmbeddedFont(Core::ByteArray(std::string_view(program)),
                                                                 Core::String("Damaged"), false, false, twoByte);
                    target.startPage(SizeF(100, 100));
                    target.setFont(kvpsTest::font("Damaged", 100));
                    target.drawGlyphs({1}, {PointF(10, 80)});
                    target.endPage();
                });
            const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_TRUE(pages.front().hasInk(25, 45, 30, 30));
            EXPECT_FALSE(pages.front().hasInk(0, 0, 15, 15));
        }
    }
}
