#include "fonts/PSCFFNotdef.h"
#include "core/Exception.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/ConvertedFontFixtures.h"
#include "fonts/PSFontTestDoubles.h"
#include "support/Ghostscript.h"

#include <gtest/gtest.h>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

// The CharStrings INDEX of kvpsTest::nameKeyedCff: two entries (.notdef's endchar, the square).
const std::string charStringsIndex("\x00\x02\x01\x01\x02\x12", 6);

// The fixture with its CharStrings INDEX's offsets replaced by `offsets`.
std::string withCharStringOffsets(const std::string& offsets)
{
    std::string cff(kvpsTest::nameKeyedCff("N").view());
    const size_t at = cff.find(charStringsIndex);
    EXPECT_NE(at, std::string::npos);
    cff.replace(at + 3, 3, offsets);
    return cff;
}

} // namespace

TEST(PSCFFNotdef, GlyphZeroIsReadAsTheConverterReadsIt)
{
    const std::string valid(kvpsTest::nameKeyedCff("N").view());
    const struct {
        const char* name;
        std::string cff;
        bool readable;
    } cases[] = {
        {"the fixture", valid, true},
        {"a byte before the header", " " + valid, true},
        {"glyph 0 ending before it starts", withCharStringOffsets(std::string("\x03\x02\x12", 3)), false},
        {"glyph 0 at offset 0", withCharStringOffsets(std::string("\x00\x00\x12", 3)), false},
        {"glyph 0 empty", withCharStringOffsets(std::string("\x01\x01\x12", 3)), true},
        {"the INDEX running past the data", withCharStringOffsets(std::string("\x01\x02\xff", 3)), false},
        {"cut before the CharStrings", valid.substr(0, valid.find(charStringsIndex) + 2), false},
        {"no program", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PSCFFNotdef::readable(c.cff), c.readable);
    }
}

// The converter writes no .notdef for such a program, and an interpreter refuses the font and the
// job with it: the program is refused when its glyphs are drawn, before anything of them is
// written, and the document goes on.
TEST(PSCFFNotdef, ProgramWhoseNotdefIsUnreadableIsRefusedAndTheDocumentGoesOn)
{
    const std::string damaged = withCharStringOffsets(std::string("\x03\x02\x12", 3));
    for (const int level : {2, 3}) {
        for (const bool twoByte : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(level) + (twoByte ? ", two-byte" : ", one-byte"));
            PSSettings settings;
            settings.languageLevel = level;
            int refusals = 0;
            const std::string document = kvpsTest::fontDocumentBytes(
                settings, SmartPtr<ResourceManager>(new ResourceManagerImpl), [&](kvpsTest::FontTestDocument& target) {
                    target.getResourceManager()->addEmbeddedFont(Core::ByteArray(std::string_view(damaged)),
                                                                 Core::String("Damaged"), false, false, twoByte);
                    target.startPage(SizeF(100, 100));
                    target.setFont(kvpsTest::font("Damaged", 40));
                    try {
                        target.drawGlyphs({1}, {PointF(10, 80)});
                    } catch (const Core::Exception& refused) {
                        EXPECT_EQ(refused.getCode(), 41002);
                        ++refusals;
                    }
                    target.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 0))));
                    // The test document draws in PostScript's own space: this square is at the foot.
                    target.drawRectangle(60, 10, 20, 20, 0, 0);
                    target.endPage();
                });
            EXPECT_EQ(refusals, 1);
            EXPECT_EQ(document.find("%%BeginResource: font"), std::string::npos);
            const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_TRUE(pages.front().hasInk(62, 72, 16, 16));
        }
    }
}
