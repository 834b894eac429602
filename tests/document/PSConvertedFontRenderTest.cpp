/*
 * Checks that text drawn by PSDocument leaves the same ink as the same glyphs placed one by one.
 * documentPage() makes the page under test, while cffReference() or trueTypeReference() writes a
 * second PostScript page from the same font program by glyph id. Both pages go through
 * renderedPage() and are compared by expectSamePixels(). The two routes share originX(), originY
 * and fontSize, so changing one of these moves both pages together and cannot by itself make them
 * differ.
 */
#include "drawing/ResourceManagerImpl.h"
#include "drawing/SolidColorBrush.h"
#include "fonts/ConvertedFontFixtures.h"
#include "fonts/FontProgram.h"
#include "fonts/PSFoFi.h"
#include "fonts/PSFontTestDoubles.h"
#include "fonts/SfntDirectory.h"
#include "fonts/TTFToType42.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

constexpr float pageWidth = 420;
constexpr float pageHeight = 70;
constexpr float fontSize = 26;

// One font and the text to draw with it. The name is printed in failure traces and nothing else,
// so the font form it announces is not asserted.
struct RenderCase {
    const char* name;
    const char* family;
    // Handed over as the document's own program; null for the system's font of the family.
    const char* handedOverFile;
    // Reaches handOver() alone, so it has no effect while handedOverFile is null.
    bool twoByte;
    // documentPage() cuts this by UTF-16 code unit, so a character outside the Basic Multilingual
    // Plane would be torn into two halves.
    std::u16string text;
};

const RenderCase renderCases[] = {
    {"Nimbus Sans (name-keyed CFF: Type 1)", "Nimbus Sans", nullptr, false, u"AVfiWg\u00e9\u0416"},
    {"Noto Sans CJK (CID-keyed CFF in a collection: Type 0, CIDFontType 0)", "Noto Sans CJK SC", nullptr, false,
     u"\u4e2d\u6587\u5b57\u6f22\u3042"},
    {"handed-over CFF, two bytes (Type 0, CIDFontType 0)", "Handed Nimbus", kvpsTest::nimbusSansFile, true,
     u"AVfiWg\u00e9\u0416"},
    {"handed-over TrueType, one byte (Type 42)", "Handed DejaVu", kvpsTest::dejaVuSansFile, false,
     u"Hag\u00e9\u03a9\u0416"},
    {"handed-over TrueType, two bytes (Type 0, CIDFontType 2)", "Handed DejaVu", kvpsTest::dejaVuSansFile, true,
     u"Hag\u00e9\u03a9\u0416"},
    {"handed-over TrueType without glyph names (post format 3), one byte", "Handed Droid", kvpsTest::droidFallbackFile,
     false, u"\u4e2d\u6587\u5b57\u3042"},
};

// Every character is drawn on its own, at origins that fall between pixels.
float originX(size_t index)
{
    // The longest text has 8 characters, so the last origin is 12.3 + 47.7 * 7 = 346.2, which
    // leaves 73.8 units of the 420 wide page for a glyph set at size 26.
    return 12.3f + 47.7f * static_cast<float>(index);
}
constexpr float originY = 47.6f;

std::string documentPage(const RenderCase& c, int level)
{
    PSSettings settings;
    settings.languageLevel = level;
    return kvpsTest::pageBytes(settings, SizeF(pageWidth, pageHeight), [&](PSDocument& document) {
        // The program is registered under the same family name that setFont() asks for below, so
        // this has to come first.
        if (c.handedOverFile != nullptr)
            kvpsTest::handOver(document, kvpsTest::fileBytes(c.handedOverFile), c.family, c.twoByte);
        document.setTransform(Matrix());
        document.setStroke(nullptr);
        // Matches the 0 setgray of the reference pages; another colour could fall on the other
        // side of the threshold in inked().
        document.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 0))));
        document.setFont(kvpsTest::font(c.family, fontSize));
        // One call per character keeps neighbours such as f and i from being kerned or joined,
        // which the separately placed reference glyphs would not follow.
        for (size_t i = 0; i < c.text.size(); ++i)
            document.drawText(Core::String(c.text.substr(i, 1)), 1, originX(i), originY, 0, false);
    });
}

std::string pageStart()
{
    char line[160];
    std::snprintf(line, sizeof line, "%%!PS\n<< /PageSize [%g %g] >> setpagedevice\n", pageWidth, pageHeight);
    return line;
}

std::string placedGlyph(const char* selectFont, size_t index, const std::string& show)
{
    char line[200];
    // The reference pages flip the y axis so that origins count from the top: 47.6 lands 70 - 47.6
    // = 22.4 above the bottom edge. The -1 in the font matrix flips the glyphs back upright.
    std::snprintf(line, sizeof line, "%s %g scalefont [1 0 0 -1 0 0] makefont setfont %g %g moveto ", selectFont,
                  fontSize, originX(index), originY);
    return line + show + "\n";
}

// Keeps the table bytes together with the parser made from a pointer into them. Members are
// destroyed in reverse order, so cff goes before data does.
struct Converter {
    std::string data;
    std::unique_ptr<FoFiType1C> cff;
};

Converter cffConverter(const Fonts::FontProgram& program)
{
    Converter converter;
    const std::string font(program.getFontData().view());
    const auto directory = Fonts::SfntDirectory::read(font);
    const Fonts::SfntTable* table = directory ? directory->findIgnoringCase("CFF ") : nullptr;
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the empty converter makes cffReference() return an empty page.
    EXPECT_NE(table, nullptr);
    if (table == nullptr)
        return converter;
    converter.data = font.substr(table->offset, table->length);
    converter.cff.reset(FoFiType1C::make(reinterpret_cast<const unsigned char*>(converter.data.data()),
                                         static_cast<int>(converter.data.size())));
    return converter;
}

// The whole CFF font as the converter writes it by its own names or CIDs, each glyph shown on
// its own with glyphshow or through Identity-H by its CID.
std::string cffReference(const Fonts::FontProgram& program, const std::vector<int>& glyphs)
{
    const Converter converter = cffConverter(program);
    if (!converter.cff)
        return {};
    FoFiType1C& cff = *converter.cff;
    std::string ps = pageStart() + "0 " + std::to_string(pageHeight) + " translate 1 -1 scale 0 setgray\n";
    int count = 0;
    // A null map means the font is name-keyed, and its glyphs are then shown by name. Otherwise
    // the array gives the glyph id for each CID and is released with gfree.
    std::unique_ptr<int, void (*)(void*)> cidMap(cff.getCIDToGIDMap(&count), gfree);
    // The converter appends to ps through this, so the font definition lands ahead of the glyphs
    // that select it.
    PSFoFi::Output output(ps);
    if (!cidMap) {
        cff.convertToType1("R", nullptr, true, PSFoFi::Output::append, &output);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const std::unique_ptr<GooString> name(cff.getGlyphName(glyphs[i]));
            ps += placedGlyph("/R findfont", i, "/" + std::string(name->c_str()) + " glyphshow");
        }
        return ps + "showpage\n";
    }
    cff.convertToCIDType0("R", nullptr, 0, PSFoFi::Output::append, &output);
    ps += "/RF /Identity-H [/R /CIDFont findresource] composefont pop\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        int cid = 0;
        // Inverts the map by linear search and takes the first CID that leads to the glyph. CID
        // 300, for instance, is then shown as <012C>, the two-byte code that Identity-H passes
        // through unchanged.
        while (cid < count && cidMap.get()[cid] != glyphs[i])
            ++cid;
        char hex[16];
        std::snprintf(hex, sizeof hex, "<%04X> show", cid);
        ps += placedGlyph("/RF findfont", i, hex);
    }
    return ps + "showpage\n";
}

// The same glyphs of a TrueType program by the library's own Type 42 writer.
std::string trueTypeReference(const Fonts::FontProgram& program, const std::vector<int>& glyphs)
{
    // The set drops repeated glyph ids, while the loop below still places one glyph per character.
    std::string ps = pageStart() + TTFToType42(program, std::set<int>(glyphs.begin(), glyphs.end())).fontText("R");
    ps += "0 " + std::to_string(pageHeight) + " translate 1 -1 scale 0 setgray\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        char select[32];
        char show[32];
        // Splits the glyph id into a font number and a character name: glyph 300 is /c2C in /R_01,
        // as 300 / 256 = 1 and 300 % 256 = 44.
        std::snprintf(select, sizeof select, "/R_%02X findfont", glyphs[i] / 256);
        std::snprintf(show, sizeof show, "/c%02X glyphshow", glyphs[i] % 256);
        ps += placedGlyph(select, i, show);
    }
    return ps + "showpage\n";
}

bool inked(const kvpsTest::Rgb& pixel)
{
    // Equivalent to a mean channel value below 128, which turns antialiased edges into a yes or
    // no.
    return pixel.r + pixel.g + pixel.b < 3 * 128;
}

void expectSamePixels(const kvpsTest::Raster& drawn, const kvpsTest::Raster& reference)
{
    ASSERT_EQ(drawn.width, reference.width);
    ASSERT_EQ(drawn.height, reference.height);
    int ink = 0;
    int differing = 0;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            const bool expected = inked(reference.pixel(x, y));
            ink += expected;
            differing += inked(drawn.pixel(x, y)) != expected;
        }
    }
    // Without a minimum of ink, two blank pages would pass as equal.
    EXPECT_GT(ink, 200);
    // Counts missing and surplus ink alike and allows 2 percent of the reference's ink, rounded
    // down: 1000 inked pixels tolerate 20 differences.
    EXPECT_LE(differing, ink / 50) << differing << " of " << ink;
}

} // namespace

// Every form that text reaches shows the program's glyphs at their origins, as the glyphs of the
// whole program shown one by one through another route do, without error or substitution.
TEST(PSConvertedFontRender, TextShowsTheProgramsGlyphs)
{
    for (const RenderCase& c : renderCases) {
        for (const int level : {2, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", level " + std::to_string(level));
            SmartPtr<Fonts::FontProgram> program;
            std::vector<int> glyphs;
            const std::string ps = documentPage(c, level);
            // The program the document drew with: the same bytes give the same glyph ids.
            SmartPtr<ResourceManagerImpl> resources(new ResourceManagerImpl);
            // A throwaway document without an output stream is enough to load the handed-over
            // bytes, since nothing is drawn or ended on it.
            program = c.handedOverFile != nullptr
                          ? kvpsTest::handOver(*SmartPtr<PSDocument>(new PSDocument(nullptr, PSSettings())),
                                               kvpsTest::fileBytes(c.handedOverFile), c.family, c.twoByte)
                          : resources->getFont(kvpsTest::font(c.family, fontSize));
            const SmartPtr<Core::RefVector<int>> ids = program->getGlyphIds(Core::String(c.text), false);
            glyphs.assign(ids->begin(), ids->end());
            // The reference pages address glyphs by id, so a character the font lacks has to stop
            // the test here.
            ASSERT_EQ(std::count(glyphs.begin(), glyphs.end(), Fonts::NoGlyph), 0);
            const std::string reference = program->getFontType() == Fonts::FontType::CFF
                                              ? cffReference(*program, glyphs)
                                              : trueTypeReference(*program, glyphs);
            EXPECT_EQ(ps.find("Helvetica"), std::string::npos) << "no substitute";
            const kvpsTest::Raster drawn = kvpsTest::renderedPage(ps);
            const kvpsTest::Raster expected = kvpsTest::renderedPage(reference);
            expectSamePixels(drawn, expected);
        }
    }
}
