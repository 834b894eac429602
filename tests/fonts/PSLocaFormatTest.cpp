#include "fonts/PSLocaFormat.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/PSFontTestDoubles.h"
#include "fonts/TinyTrueType.h"
#include "support/Ghostscript.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::TinyTrueType;

namespace {

// A square from (100, 0) to (500, 400) in font units, one contour of four points.
const std::string squareGlyph(
    "\x00\x01\x00\x64\x00\x00\x01\xf4\x01\x90\x00\x03\x00\x00\x01\x01\x01\x01"
    "\x00\x64\x01\x90\x00\x00\xfe\x70\x00\x00\x00\x00\x01\x90\x00\x00",
    34);

// The tiny font with its two glyphs, loca in the size given, head's field set to `field`, then
// `edit` made.
std::string fontWithField(int field, bool longLoca, const std::function<void(TinyTrueType&)>& edit = {})
{
    TinyTrueType font = TinyTrueType::withGlyphs({"", squareGlyph, squareGlyph, squareGlyph, "", ""}, longLoca);
    // A maxp of version 1.0: interpreters read its 32 bytes.
    std::string maxp;
    kvpsTest::putBigEndian(maxp, 0x00010000, 4);
    kvpsTest::putBigEndian(maxp, 6, 2);
    maxp.append(26, '\0');
    font.tables["maxp"] = maxp;
    kvpsTest::setBigEndian(font.tables["head"], 50, static_cast<uint16_t>(field), 2);
    if (edit)
        edit(font);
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

// Handed-over TrueType fonts with a damaged loca drew nothing and broke the job: a head that
// says 8 (its loca short); a long loca with an offset of 2^31 or more, which the converter reads
// as a negative int and turned into a glyf of 2 GB in the directory it wrote; a maxp counting
// more glyphs than loca holds, so that the converter read the next table as offsets (all found
// by fuzzing; rangecheck in definefont in each). Their square now shows, one-byte and two-byte,
// at both levels.
TEST(PSLocaFormat, HandedOverFontWithADamagedLocaDrawsItsGlyphs)
{
    const std::string negativeOffset = fontWithField(
        1, true, [](TinyTrueType& font) { kvpsTest::setBigEndian(font.tables["loca"], 5 * 4, 0x82910000u, 4); });
    Core::ByteArray healthy{std::string_view(fontWithField(1, true))};
    EXPECT_FALSE(PSLocaFormat::clampOffsets(healthy)) << "offsets inside glyf stay";
    Core::ByteArray clamped{std::string_view(negativeOffset)};
    EXPECT_TRUE(PSLocaFormat::clampOffsets(clamped));
    EXPECT_EQ(kvpsTest::tableField(clamped.view(), "loca", 5 * 4, 4),
              kvpsTest::tableField(clamped.view(), "loca", 6 * 4, 4))
        << "the offset is glyf's end, as the last one is";
    // What follows loca in the file: more offsets to a converter that takes maxp's count.
    const std::string countBeyondLoca = fontWithField(1, true, [](TinyTrueType& font) {
        kvpsTest::setBigEndian(font.tables["maxp"], 4, 6000, 2);
        font.tables["zzzz"] = std::string(1024, '\x80');
    });
    Core::ByteArray fitted{std::string_view(countBeyondLoca)};
    EXPECT_TRUE(PSLocaFormat::fitGlyphCount(fitted));
    EXPECT_EQ(kvpsTest::tableField(fitted.view(), "maxp", 4, 2), 6u) << "the seven offsets loca holds";
    EXPECT_FALSE(PSLocaFormat::fitGlyphCount(healthy));
    for (const auto& [name, program] :
         {std::pair{"head says 8", fontWithField(8, false)}, std::pair{"an offset of 0x82910000", negativeOffset},
          std::pair{"maxp counting 6000 glyphs", countBeyondLoca}}) {
        for (const int level : {2, 3}) {
            for (const bool twoByte : {false, true}) {
                SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level)
                             + (twoByte ? ", two-byte" : ", one-byte"));
                const std::string document =
                    kvpsTest::handedOverGlyphDocument(Core::ByteArray(std::string_view(program)), level, twoByte);
                const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
                ASSERT_EQ(pages.size(), 1u);
                EXPECT_TRUE(pages.front().hasInk(25, 45, 30, 30));
                EXPECT_FALSE(pages.front().hasInk(0, 0, 15, 15));
            }
        }
    }
}

// A handed-over TrueType font whose maxp or head is cut short: the converter read the count of
// glyphs from the next table and wrote a loca of tens of thousands of offsets beside a maxp of
// one byte, and the interpreter refused the font and the job (rangecheck in definefont; found by
// fuzzing). Such a font is now refused with a core exception where it is drawn, and the document
// stays whole.
TEST(PSLocaFormat, FontWhoseCountsAreCutShortIsRefusedWhereItIsDrawn)
{
    // The table after it starts with what a reader past maxp's end takes for 25,000 glyphs.
    const std::string shortMaxp = fontWithField(1, true, [](TinyTrueType& font) {
        font.tables["maxp"] = std::string(1, '\0');
        font.tables["maxq"] = std::string("\x61\xa8\0\0", 4);
    });
    const std::string shortHead = fontWithField(1, true, [](TinyTrueType& font) { font.tables["head"].resize(40); });
    const std::string withoutMaxp = fontWithField(1, true, [](TinyTrueType& font) { font.tables.erase("maxp"); });
    const struct {
        const char* name;
        const std::string& font;
        bool holds;
    } cases[] = {
        {"healthy", fontWithField(1, true), true},
        {"a maxp of one byte", shortMaxp, false},
        {"a head of 40 bytes", shortHead, false},
        {"no maxp", withoutMaxp, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PSLocaFormat::holdsItsCounts(Core::ByteArray(std::string_view(c.font))), c.holds) << c.name;
    EXPECT_FALSE(PSLocaFormat::holdsItsCounts(Core::ByteArray(std::string_view("not a font"))));

    for (const int level : {2, 3}) {
        for (const bool twoByte : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(level) + (twoByte ? ", two-byte" : ", one-byte"));
            Drawing::PS::PSSettings settings;
            settings.languageLevel = level;
            const std::string document = kvpsTest::fontDocumentBytes(
                settings, SmartPtr<Drawing::ResourceManager>(new Drawing::ResourceManagerImpl),
                [&](kvpsTest::FontTestDocument& target) {
                    target.startPage(Drawing::SizeF(100, 100));
                    target.setFill(new SolidColorBrush(new RGBColor(0, 0, 0)));
                    target.drawRectangle(60, 40, 20, 20, 0, 0);
                    // FreeType may already refuse the font when it is handed over.
                    try {
                        target.getResourceManager()->addEmbeddedFont(Core::ByteArray(std::string_view(shortMaxp)),
                                                                     Core::String("Handed"), false, false, twoByte);
                        target.setFont(kvpsTest::font("Handed", 100));
                        EXPECT_THROW(target.drawGlyphs({1}, {Drawing::PointF(10, 80)}), Core::Exception);
                    } catch (const Core::Exception&) {}
                    target.endPage();
                });
            const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_TRUE(pages.front().hasInk(60, 40, 20, 20)) << "what came before the refused call is kept";
        }
    }
}
