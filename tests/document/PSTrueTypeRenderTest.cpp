/*
 * Draws sample text through the PostScript document code, lets Ghostscript render it and judges
 * the pixels. For filled text, a reference page is built apart from that code: glyph positions are
 * computed from the font program, and each glyph is then shown singly by name from a Type 42 font.
 * Both pages share one size, origin and resolution, so they can be compared pixel by pixel at
 * language levels 2 and 3, with and without kerning. Stroked and gradient text has no reference
 * page and is only checked for leaving enough ink.
 */
#include "drawing/LinearGradientBrush.h"
#include "drawing/ResourceManagerImpl.h"
#include "drawing/SolidColorBrush.h"
#include "fonts/FontProgram.h"
#include "fonts/PSFontTestDoubles.h"
#include "fonts/TTFToType42.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

constexpr float pageWidth = 500;
constexpr float pageHeight = 80;
constexpr float fontSize = 24;
constexpr float originX = 20;
constexpr float originY = 50;

struct TextCase {
    const char* name;
    const char* family;
    std::u16string text;
    // Used on both sides of the comparison: it reverses the walk in placeGlyphs and is passed to
    // drawText by documentPage.
    bool rightToLeft = false;
};

// ShapedTextTakesEveryPaint picks entries 4, 5 and 0 by index, so a new case belongs at the end.
const TextCase textCases[] = {
    {"Liberation Sans: ids above 255, a composite, kerned pairs", "Liberation Sans",
     u"AVAWAy To \u00c4 \u03a9\u03bc\u03ad\u03b3\u03b1 \u041f\u0440\u0438\u0432\u0435\u0442"},
    {"Liberation Serif", "Liberation Serif", u"Yo! WAVE \u00c4rger \u0416"},
    {"DejaVu Sans Greek", "DejaVu Sans", u"\u0391\u03b8\u03ae\u03bd\u03b1 Tv"},
    {"Droid CJK", "Droid Sans Fallback", u"\u4e2d\u6587\u5b57\u6f22"},
    {"Devanagari, shaped left to right", "Lohit Devanagari", u"\u0928\u092e\u0938\u094d\u0924\u0947"},
    {"Arabic, shaped right to left", "DejaVu Sans", u"\u0645\u0631\u062d\u0628\u0627", true},
};

struct PlacedGlyph {
    int glyph;
    float x;
    float y;
};

// Where the font library puts every glyph of the text, worked out here from the program alone:
// nominal advances and kerning pairs, or shaped positions walked in visual order.
std::vector<PlacedGlyph> placeGlyphs(const Fonts::FontProgram& program, const TextCase& c, bool kerning)
{
    const Core::String text(c.text);
    // Font units to page units: with 2048 units per em the scale is 24 / 2048, and an advance of
    // 1024 moves the pen by 12.
    const float scale = fontSize / static_cast<float>(program.getMetrics().unitsPerEm);
    std::vector<PlacedGlyph> placed;
    float pen = originX;
    SmartPtr<Core::RefVector<int>> glyphs = program.getGlyphIds(text, false);
    if (program.isComplexScript(text)) {
        const auto positions = program.getGlyphPositions(text, glyphs);
        for (size_t step = 0; step < glyphs->size(); ++step) {
            // Right-to-left glyphs are read from the back, so the pen can still move left to
            // right: of 5 glyphs, step 0 takes index 4.
            const size_t k = c.rightToLeft ? glyphs->size() - 1 - step : step;
            const Fonts::GlyphPosition& at = (*positions)[k];
            const int glyph = (*glyphs)[k];
            // Offsets grow upwards in the font but page y grows downwards, hence the minus sign on
            // y alone.
            placed.push_back({glyph, pen + at.xOffset * scale, originY - at.yOffset * scale});
            // A glyph that does not advance leaves the pen alone, so the next one is placed from
            // the same spot.
            if (at.advances)
                pen += program.getGlyphAdvance(glyph) * scale;
        }
        // Shaped text returns before the kerning code, so its reference page is the same for both
        // kerning settings.
        return placed;
    }
    int previous = Fonts::NoGlyph;
    for (const int glyph : *glyphs) {
        // Such ids are neither drawn nor advanced over, and previous stays as it was, so the
        // glyphs on either side are still looked up as a kerning pair.
        if (glyph <= 0)
            continue;
        if (kerning && previous > 0) {
            const Fonts::KerningValue pair = program.getKerning(previous, glyph, false);
            // The value is subtracted, so a positive one pulls the glyph closer: 152 units at 2048
            // per em move it about 1.78 to the left.
            if (pair.found)
                pen -= pair.value * scale;
        }
        placed.push_back({glyph, pen, originY});
        pen += program.getGlyphAdvance(glyph) * scale;
        previous = glyph;
    }
    return placed;
}

// The same glyphs shown one by one with glyphshow by their descendant's glyph names.
std::string referencePage(const Fonts::FontProgram& program, const std::vector<PlacedGlyph>& glyphs)
{
    // The set holds each glyph once, however often the text repeats it.
    std::set<int> ids;
    for (const PlacedGlyph& placed : glyphs)
        ids.insert(placed.glyph);
    char line[160];
    std::snprintf(line, sizeof line, "%%!PS\n<< /PageSize [%g %g] >> setpagedevice\n", pageWidth, pageHeight);
    std::string ps = line + TTFToType42(program, ids).fontText("R");
    // Moves the origin to the top left with y growing downwards, as in the document under test. On
    // a height of 80, y = 50 lands 30 above the bottom edge.
    std::snprintf(line, sizeof line, "0 %g translate 1 -1 scale 0 setgray\n", pageHeight);
    ps += line;
    for (const PlacedGlyph& placed : glyphs) {
        // The font matrix flips y a second time, or the glyphs would stand upside down on the
        // flipped page. The high byte of the id picks the descendant font and the low byte the
        // glyph name: glyph 321 is /c41 in /R_01.
        std::snprintf(line, sizeof line,
                      "/R_%02X findfont %g scalefont [1 0 0 -1 0 0] makefont setfont %g %g moveto "
                      "/c%02X glyphshow\n",
                      placed.glyph / 256, fontSize, placed.x, placed.y, placed.glyph % 256);
        ps += line;
    }
    return ps + "showpage\n";
}

enum class Paint { fill, stroke, fillAndStroke, gradient };

// Writes the text as a one-page document through the code under test. Size, font size and origin
// must be those of referencePage, or the pixel comparison means nothing.
std::string documentPage(const TextCase& c, int level, bool kerning, Paint paint)
{
    PSSettings settings;
    settings.languageLevel = level;
    settings.enableKerning = kerning;
    return kvpsTest::pageBytes(settings, SizeF(pageWidth, pageHeight), [&](PSDocument& document) {
        document.setTransform(Matrix());
        SmartPtr<Stroke> stroke(new Stroke);
        stroke->setBrush(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 0))));
        stroke->setThickness(0.5f);
        // A null stroke or fill switches that part of the painting off, so plain fill and gradient
        // get no outline.
        document.setStroke(paint == Paint::stroke || paint == Paint::fillAndStroke ? stroke : nullptr);
        if (paint == Paint::gradient) {
            // The gradient spans the page width, and its channel sums stay near 200, below the
            // limit of 384 in inked, so text counts as ink wherever it stands.
            Core::Vector<StopPoint> stops = {{0, new RGBColor(200, 0, 0)}, {1, new RGBColor(0, 0, 200)}};
            document.setFill(SmartPtr<Brush>(new LinearGradientBrush(0, 0, pageWidth, 0, std::move(stops))));
        } else {
            document.setFill(paint == Paint::stroke ? nullptr
                                                    : SmartPtr<Brush>(new SolidColorBrush(new RGBColor(90, 90, 90))));
        }
        document.setFont(kvpsTest::font(c.family, fontSize));
        document.drawText(Core::String(c.text), static_cast<int>(c.text.size()), originX, originY, 0, c.rightToLeft);
    });
}

// Ink means an average channel below 128. Grey 90 sums to 270 and counts just like the black of
// the reference page, so the two may differ in shade but not in shape.
bool inked(const kvpsTest::Rgb& pixel)
{
    return pixel.r + pixel.g + pixel.b < 3 * 128;
}

} // namespace

// Every font renders without error or substitution at both levels, kerning on and off, and
// shows the glyphs where the reference rendering puts them.
TEST(PSTrueTypeRender, TextMatchesTheSameGlyphsShownOneByOne)
{
    SmartPtr<ResourceManagerImpl> system(new ResourceManagerImpl);
    for (const TextCase& c : textCases) {
        const SmartPtr<Fonts::FontProgram> program = system->getFont(kvpsTest::font(c.family, fontSize));
        // The reference page is made by TTFToType42, so a font of another type could not be
        // compared.
        ASSERT_EQ(program->getFontType(), Fonts::FontType::TrueType) << c.name;
        for (const bool kerning : {false, true}) {
            // Built outside the level loop because it does not depend on the language level. At 72
            // dpi one pixel is one page unit.
            const std::vector<kvpsTest::Raster> reference =
                kvpsTest::renderOrFail(referencePage(*program, placeGlyphs(*program, c, kerning)), 72);
            ASSERT_EQ(reference.size(), 1u) << c.name;
            for (const int level : {2, 3}) {
                SCOPED_TRACE(std::string(c.name) + (kerning ? ", kerning" : ", no kerning") + ", level "
                             + std::to_string(level));
                const std::string ps = documentPage(c, level, kerning, Paint::fill);
                EXPECT_EQ(ps.find("Helvetica"), std::string::npos) << "no substitute";
                const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(ps, 72);
                ASSERT_EQ(pages.size(), 1u);
                int ink = 0;
                int differing = 0;
                for (int y = 0; y < pages[0].height; ++y) {
                    for (int x = 0; x < pages[0].width; ++x) {
                        const bool drawn = inked(pages[0].pixel(x, y));
                        const bool expected = inked(reference[0].pixel(x, y));
                        ink += expected;
                        // Counts errors both ways: ink that is missing and ink that should not be
                        // there.
                        differing += drawn != expected;
                    }
                }
                // Without this a blank reference and a blank page would agree perfectly and pass.
                EXPECT_GT(ink, 100);
                // Positions round to pixels a little differently along the line.
                EXPECT_LE(differing, ink / 20) << differing << " of " << ink;
            }
        }
    }
}

// Shaped runs are painted as plain runs are, with procedures that both prologs define.
TEST(PSTrueTypeRender, ShapedTextTakesEveryPaint)
{
    // Plain fill is left out because the test above already compares it with a reference.
    for (const Paint paint : {Paint::stroke, Paint::fillAndStroke, Paint::gradient}) {
        // The two shaped scripts, then a plain run that must accept the same paints.
        for (const TextCase& c : {textCases[4], textCases[5], textCases[0]}) {
            for (const bool kerning : {false, true}) {
                for (const int level : {2, 3}) {
                    SCOPED_TRACE(std::string(c.name) + ", paint " + std::to_string(static_cast<int>(paint))
                                 + (kerning ? ", kerning" : ", no kerning") + ", level " + std::to_string(level));
                    const std::string ps = documentPage(c, level, kerning, paint);
                    EXPECT_EQ(ps.find("TjfillKern f Q"), std::string::npos);
                    const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(ps, 72);
                    ASSERT_EQ(pages.size(), 1u);
                    int ink = 0;
                    for (int y = 0; y < pages[0].height; ++y)
                        for (int x = 0; x < pages[0].width; ++x)
                            ink += inked(pages[0].pixel(x, y));
                    // Only shows that something was painted. The limit is lower than for filled
                    // text, as a 0.5 wide outline covers few pixels.
                    EXPECT_GT(ink, 40);
                }
            }
        }
    }
}
