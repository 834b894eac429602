/*
 * Renders the PostScript of drawn text with Ghostscript and checks the pixels against what the
 * fonts' metrics, the paints or a reference page predict. Most tests build a page with textPage(),
 * turn it into rasters and measure them with inkOf(), pixelsOf() or single samples. Expected
 * widths and kerning come from the real font programs that programOf() loads, not from fixed
 * output. Some tests also search the PostScript itself, for things pixels cannot show, such as how
 * many fonts were defined.
 */
#include "drawing/LinearGradientBrush.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/FontProgram.h"
#include "fonts/PSFontTestDoubles.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <thread>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::font;

namespace {

// Both Times-Roman and Times are listed, as either name may be requested.
const char* const standardFonts[] = {
    "Courier",          "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Helvetica",        "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman",      "Times",          "Times-Bold",        "Times-Italic",
    "Times-BoldItalic", "Symbol",         "ZapfDingbats",
};

// The manager lives just for this call, so the returned pointer has to keep the program alive by
// itself.
SmartPtr<Fonts::FontProgram> programOf(const SmartPtr<Font>& requested)
{
    ResourceManagerImpl manager;
    return manager.getFont(requested);
}

PSSettings settingsOf(bool kerning, int level = 2)
{
    PSSettings settings;
    settings.enableKerning = kerning;
    settings.languageLevel = level;
    return settings;
}

SmartPtr<Brush> rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return SmartPtr<Brush>(new SolidColorBrush(new RGBColor(r, g, b)));
}

// Text drawn in page space with a black fill and no outline unless `draw` says otherwise.
std::string textPage(const PSSettings& settings, SizeF size, const std::function<void(PSDocument&)>& draw)
{
    // The defaults are set before draw runs, so a test can replace them. The stroke must be
    // cleared here or an outline would widen the measured ink.
    return kvpsTest::pageBytes(settings, size, [&](PSDocument& document) {
        document.setTransform(Matrix());
        document.setStroke(nullptr);
        document.setFill(rgb(0, 0, 0));
        draw(document);
    });
}

// The smallest page-space box holding every non-white pixel; empty when there is none.
struct Ink {
    // While this is false the four edges are 0 and say nothing, so tests check it first.
    bool any = false;
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Scans the whole raster and turns the outermost inked pixels into page-space points. Both count y
// from the top, so no flip is needed.
Ink inkOf(const kvpsTest::Raster& page)
{
    Ink ink;
    // The edges start inside out, so the first inked pixel sets all four; a right edge still at -1
    // means that none was found.
    int left = page.width, top = page.height, right = -1, bottom = -1;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            // Anything short of pure white counts, so the pale pixels of a smoothed edge belong to
            // the box as well.
            if (page.pixel(x, y) == kvpsTest::Rgb{255, 255, 255})
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return ink;
    const float scale = 72.0f / static_cast<float>(page.dpi);
    // The right and bottom edges are the far sides of their pixels, hence the + 1. At 144 dpi the
    // scale is 0.5, so a last row of 399 gives (399 + 1) * 0.5 = 200.
    return {true, left * scale, top * scale, (right + 1) * scale, (bottom + 1) * scale};
}

int pixelsOf(const kvpsTest::Raster& page, const std::function<bool(const kvpsTest::Rgb&)>& test)
{
    int count = 0;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x)
            count += test(page.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// A line the font has glyphs for: its name, except for the dingbats, which have no letters.
Core::String lineFor(const char* name)
{
    // The comparison goes through string_view because comparing the bare pointers would not
    // compare the text.
    if (std::string_view(name) == "ZapfDingbats")
        return Core::String(u"\u2701\u2702\u2708\u2709\u270C\u2713\u2714\u2780");
    return Core::String(name) + " AVTo Wa 0123";
}

} // namespace

TEST(PSTextRender, HelveticaInkLiesInTheBoxItsMetricsPredict)
{
    const SmartPtr<Font> helvetica = font("Helvetica", 40);
    const SmartPtr<Fonts::FontProgram> program = programOf(helvetica);
    // The same bounds serve both passes, with kerning off and on, so the sample must be one whose
    // width kerning hardly changes.
    const float width = program->measureString("HEH", 40).width;
    for (const bool kerning : {false, true}) {
        const std::string ps = textPage(settingsOf(kerning), SizeF(400, 300), [&](PSDocument& document) {
            document.setFont(helvetica);
            document.drawText("HEH", 3, 100, 200, 0, false);
        });
        // At 144 dpi a pixel is half a point, fine enough for the tolerance of one point below.
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(ps, 144);
        ASSERT_EQ(pages.size(), 1u);
        const Ink ink = inkOf(pages[0]);
        ASSERT_TRUE(ink.any);
        // Capitals stand on the baseline and reach the cap height (718 units); the side
        // bearings of H (about 80 units) lie inside the advances.
        EXPECT_NEAR(ink.bottom, 200, 1) << kerning;
        // 718 units at size 40 are 28.72 points, so the tops are expected near y 171.28.
        EXPECT_NEAR(ink.top, 200 - 0.718f * 40, 1) << kerning;
        EXPECT_GE(ink.left, 100) << kerning;
        // The margin of 0.1 * 40 = 4 points covers the side bearing, which is about 80 * 40 / 1000
        // = 3.2 points.
        EXPECT_LE(ink.left, 100 + 0.1f * 40) << kerning;
        EXPECT_LE(ink.right, 100 + width) << kerning;
        EXPECT_GE(ink.right, 100 + width - 0.1f * 40) << kerning;
    }
}

TEST(PSTextRender, KerningNarrowsTheLineByTheFontsPairs)
{
    const SmartPtr<Font> helvetica = font("Helvetica", 40);
    const SmartPtr<Fonts::FontProgram> program = programOf(helvetica);
    const SmartPtr<Core::RefVector<int>> glyphs = program->getGlyphIds("AVAVA", false);
    float tightening = 0;
    // Five glyphs make four neighbouring pairs, and their sum is what kerning should take off the
    // line. Each pair has to be found, or the prediction would be too small.
    for (size_t i = 1; i < glyphs->size(); ++i) {
        const Fonts::KerningValue pair = program->getKerning(glyphs->at(i - 1), glyphs->at(i), false);
        ASSERT_TRUE(pair.found);
        // Kerning values are thousandths of the font size, and a positive one moves the glyphs
        // closer together.
        tightening += pair.value * 40 / 1000;
    }
    ASSERT_GT(tightening, 5) << "A and V kern toward each other";
    // Indexed by the kerning flag: 0 holds the right edge without kerning, 1 the one with it.
    float right[2] = {};
    for (const bool kerning : {false, true}) {
        const std::string ps = textPage(settingsOf(kerning), SizeF(400, 100), [&](PSDocument& document) {
            document.setFont(helvetica);
            document.drawText("AVAVA", 5, 20, 60, 0, false);
        });
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(ps, 144);
        ASSERT_EQ(pages.size(), 1u);
        const Ink ink = inkOf(pages[0]);
        ASSERT_TRUE(ink.any);
        EXPECT_NEAR(ink.left, 20, 1);
        right[kerning] = ink.right;
    }
    // Both lines start at the same x, so the whole difference shows at the right edge.
    EXPECT_NEAR(right[false] - right[true], tightening, 1);
}

TEST(PSTextRender, FilledAndStrokedTextShowsBothPaintsWithKerningOnAndOff)
{
    for (const bool kerning : {false, true}) {
        const std::string ps = textPage(settingsOf(kerning), SizeF(400, 120), [&](PSDocument& document) {
            SmartPtr<Stroke> outline(new Stroke);
            // Thick enough to leave pure blue pixels at 72 dpi, where a pixel is a full point, yet
            // thin enough to leave red inside the bold stems.
            outline->setThickness(2);
            outline->setBrush(rgb(0, 0, 255));
            document.setFill(rgb(255, 0, 0));
            document.setStroke(outline);
            document.setFont(font("Helvetica-Bold", 60));
            document.drawText("AVO", 3, 20, 90, 0, false);
        });
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(ps, 72);
        ASSERT_EQ(pages.size(), 1u);
        const int red = pixelsOf(pages[0], [](const kvpsTest::Rgb& c) { return kvpsTest::near(c, {255, 0, 0}, 8); });
        const int blue = pixelsOf(pages[0], [](const kvpsTest::Rgb& c) { return kvpsTest::near(c, {0, 0, 255}, 8); });
        EXPECT_GT(red, 500) << kerning;
        EXPECT_GT(blue, 300) << kerning;
        const Ink ink = inkOf(pages[0]);
        // Half of the outline's 2 points lies outside the glyphs, so the ink may pass the measured
        // width a little; the bound allows 2 points.
        EXPECT_LT(ink.right, 20 + programOf(font("Helvetica-Bold", 60))->measureString("AVO", 60).width + 2) << kerning;
    }
}

TEST(PSTextRender, EveryStandardFontRendersAtBothLevels)
{
    for (const int level : {2, 3}) {
        for (const bool kerning : {false, true}) {
            const std::string ps = kvpsTest::documentBytes(settingsOf(kerning, level), [&](PSDocument& document) {
                for (int page = 0; page < 3; ++page) {
                    document.startPage(SizeF(595, 842));
                    document.setTransform(Matrix());
                    document.setStroke(nullptr);
                    float y = 60;
                    for (const char* name : standardFonts) {
                        // The three pages use sizes 14, 18 and 22, so each font is drawn at
                        // several sizes within one document.
                        document.setFont(font(name, 14 + 4 * page));
                        document.drawText(lineFor(name), 1, 40, y, 0, false);
                        // Fifteen baselines 50 points apart run from 60 to 760, which fits the
                        // page height of 842.
                        y += 50;
                    }
                    document.endPage();
                }
            });
            const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(ps, 72);
            ASSERT_EQ(pages.size(), 3u) << level << kerning;
            for (const kvpsTest::Raster& page : pages) {
                // Walks the baselines in the same order and with the same step as the drawing
                // loop; the two must be changed together.
                float y = 60;
                for (const char* name : standardFonts) {
                    EXPECT_TRUE(page.hasInk(40, y - 12, 200, 12)) << name << " level " << level;
                    // The strip left of the start must stay blank, which would catch text placed
                    // too far left. It ends at 38, leaving 2 points for glyphs that reach over
                    // their origin.
                    EXPECT_FALSE(page.hasInk(0, y - 12, 38, 12)) << name << " level " << level;
                    y += 50;
                }
            }
        }
    }
}

TEST(PSTextRender, ThreeHundredGlyphsOfOneFontEachKeepTheirShape)
{
    const SmartPtr<Font> helvetica = font("Helvetica", 9);
    const SmartPtr<Fonts::FontProgram> program = programOf(helvetica);
    std::u16string text;
    std::vector<std::string> names;
    // Collects characters whose glyphs have 300 different names, since a name met twice would not
    // need a further code. Starting at 0x21 leaves out the space, which has no shape to compare.
    for (char16_t c = 0x21; c < 0x2000 && names.size() < 300; ++c) {
        const int glyph = program->getGlyphIds(Core::String(std::u16string(1, c)), false)->at(0);
        const std::string name = glyph == Fonts::NoGlyph ? std::string() : program->getGlyphName(glyph);
        // Characters the font lacks, glyphs without a name and names already taken are passed
        // over.
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end())
            continue;
        text += c;
        names.push_back(name);
    }
    ASSERT_EQ(names.size(), 300u);

    // Lines of 25 glyphs: from the eleventh line on the first resource has no codes left, so each
    // of those lines goes on in a second one.
    const SizeF size(400, 400);
    const std::string ps = textPage(settingsOf(false), size, [&](PSDocument& document) {
        document.setFont(helvetica);
        // Line index 10 holds glyphs 250 to 274, so six of them still fit the 256 codes of the
        // first resource and nineteen do not. This puts a change of font in the middle of a line.
        for (size_t line = 0; line < 12; ++line)
            document.drawText(Core::String(text.substr(line * 25, 25)), 25, 20, 30 + 25.0f * line, 0, false);
    });
    EXPECT_FALSE(std::regex_search(ps, std::regex("\\\\[4-7][0-7][0-7]")));

    // The same glyphs set by name in the resident font, independent of any encoding.
    std::string reference = "%!PS\n<< /PageSize [400 400] >> setpagedevice\n/Helvetica findfont 9 scalefont setfont\n";
    for (size_t line = 0; line < 12; ++line) {
        // Plain PostScript counts y from the bottom, so a baseline at 30 from the top becomes 370
        // on the 400 high page.
        reference += "20 " + std::to_string(400 - (30 + 25 * static_cast<int>(line))) + " moveto\n";
        for (size_t i = line * 25; i < line * 25 + 25; ++i)
            reference += "/" + names[i] + " glyphshow\n";
    }
    reference += "showpage\n";
    const std::vector<kvpsTest::Raster> drawn = kvpsTest::renderOrFail(ps, 144);
    const std::vector<kvpsTest::Raster> expected = kvpsTest::renderOrFail(reference, 144);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(expected.size(), 1u);
    const kvpsTest::Raster& a = drawn[0];
    const kvpsTest::Raster& b = expected[0];
    // Equal sizes let the loops below read both pages with the same coordinates.
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    for (size_t line = 0; line < 12; ++line) {
        int inked = 0;
        int differing = 0;
        // The band starts 12 points above the baseline, doubled for 144 dpi. Its 36 rows are 18
        // points, which is less than the line distance of 25, so bands never overlap. The first
        // runs from row 36 to 71.
        const int top = static_cast<int>((30 + 25 * line - 12) * 2);
        for (int y = top; y < top + 36; ++y) {
            for (int x = 0; x < a.width; ++x) {
                const bool inkA = !(a.pixel(x, y) == kvpsTest::Rgb{255, 255, 255});
                const bool inkB = !(b.pixel(x, y) == kvpsTest::Rgb{255, 255, 255});
                inked += inkB ? 1 : 0;
                // Compares ink with no ink and ignores the shade, so slightly different smoothing
                // inside a glyph does not count.
                differing += inkA != inkB ? 1 : 0;
            }
        }
        // The floor on inked pixels keeps the next check meaningful: fewer than one in twenty may
        // differ, and a blank reference would leave nothing to compare.
        EXPECT_GT(inked, 200) << "line " << line;
        EXPECT_LT(differing, inked / 20) << "line " << line;
    }
}

TEST(PSTextRender, TenThousandFillOnlyTextsLeaveTheStackClean)
{
    for (const bool kerning : {false, true}) {
        const std::string ps = textPage(settingsOf(kerning), SizeF(595, 842), [&](PSDocument& document) {
            document.setFont(font("Courier", 6));
            // Fills a grid of 100 columns and 100 rows; 5 points across and 8 down keep it on the
            // page, with the last row at 20 + 8 * 99 = 812.
            for (int i = 0; i < 10000; ++i)
                document.drawText("x", 1, 10 + 5.0f * (i % 100), 20 + 8.0f * (i / 100), 0, false);
        });
        // Ghostscript grows its stack where printers stop at a few hundred operands: count them.
        const kvpsTest::RenderResult result = kvpsTest::render(ps + "(operands left: ) print count =\n", 72);
        ASSERT_EQ(result.error, "");
        ASSERT_EQ(result.pages.size(), 1u);
        // print uses up its own string before count runs, so the number is what the page left on
        // the stack. One leftover for each text would give 10000.
        EXPECT_NE(result.output.find("operands left: 0\n"), std::string::npos) << result.output.substr(0, 200);
        // The row before the last has its baseline at 804, above this box, so ink found here
        // belongs to the last row.
        EXPECT_TRUE(result.pages[0].hasInk(10, 810, 500, 12)) << "the last row is drawn";
    }
}

TEST(PSTextRender, MissingCharactersAreLeftOut)
{
    const std::string ps = textPage(settingsOf(true), SizeF(300, 100), [&](PSDocument& document) {
        document.setFont(font("Times", 20));
        document.drawText(u"a\u4E00b\u0E01c", 5, 20, 50, 0, false);
    });
    const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(ps, 72);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].hasInk(20, 35, 40, 16));
    // The request for Times is defined under the name Times-Roman. The three names in a row show
    // that the two missing characters took no code between the letters.
    EXPECT_NE(ps.find("/Times-Roman\n[/a\n/b\n/c\n]"), std::string::npos);
}

TEST(PSTextRender, DocumentsOnFourThreadsGetTheirOwnFontKeys)
{
    std::string documents[4];
    std::vector<std::thread> threads;
    // Each thread writes to its own string, and the array never moves, so the captured references
    // stay valid without a lock.
    for (std::string& bytes : documents) {
        threads.emplace_back([&bytes] {
            bytes = textPage(settingsOf(true), SizeF(300, 200), [](PSDocument& document) {
                for (int round = 0; round < 20; ++round) {
                    // The name alternates and the size changes every round, from 10 to 29, so a
                    // resource for each size would show up as 20 definitions instead of 2.
                    document.setFont(font(round % 2 ? "Times-Bold" : "Helvetica", 10.0f + round));
                    document.drawText("Key", 3, 20, 40 + 7.0f * round, 0, false);
                }
            });
        });
    }
    // All threads must have ended before the strings are read.
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::string> keys;
    size_t total = 0;
    for (const std::string& bytes : documents) {
        // A key followed by a font name is a definition; a selection has Tf after the key and does
        // not match.
        const std::regex definition("\n?/(F[0-9]+) /(Helvetica|Times-Bold)\n");
        // Counts the definitions while the set gathers the distinct keys, so a key used by two
        // documents leaves the set smaller than the total.
        for (auto match = std::sregex_iterator(bytes.begin(), bytes.end(), definition); match != std::sregex_iterator();
             ++match, ++total)
            keys.insert((*match)[1]);
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(bytes, 72);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(pages[0].hasInk(20, 170, 60, 12));
    }
    // One resource a program and style, whatever the size.
    EXPECT_EQ(total, 4u * 2);
    EXPECT_EQ(keys.size(), total) << "no key is shared between documents";
}

TEST(PSTextRender, AGradientFillPaintsTheGlyphs)
{
    for (const int level : {2, 3}) {
        const std::string ps = textPage(settingsOf(true, level), SizeF(400, 100), [&](PSDocument& document) {
            Core::Vector<StopPoint> stops = {{0, new RGBColor(255, 0, 0)}, {1, new RGBColor(0, 0, 255)}};
            // The gradient runs across the page from x 20 to x 380, so colour depends on x alone.
            document.setFill(SmartPtr<Brush>(new LinearGradientBrush(20, 0, 380, 0, std::move(stops))));
            document.setFont(font("Helvetica-Bold", 70));
            document.drawText("IIIIIIIIIIIII", 13, 20, 80, 0, false);
        });
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(ps, 72);
        ASSERT_EQ(pages.size(), 1u) << level;
        // Each stem takes the gradient's colour where it stands; between the letters the page
        // stays white.
        const auto expected = [](float x) {
            // Letter 6 is sampled at x 146.56, where t is about 0.352 and the colour is 165 red
            // and 90 blue. Adding 0.5 rounds before the cast cuts off the fraction.
            const float t = (x - 20) / 360;
            return kvpsTest::Rgb{static_cast<uint8_t>(255 * (1 - t) + 0.5f), 0, static_cast<uint8_t>(255 * t + 0.5f)};
        };
        for (const int letter : {0, 6, 12}) {
            const float x = 20 + letter * 0.278f * 70 + 0.14f * 70;
            EXPECT_TRUE(kvpsTest::near(pages[0].at(x, 50), expected(x), 12))
                << level << " letter " << letter << ": " << describe(pages[0].at(x, 50));
        }
        // 0.26 * 70 = 18.2 points is just short of the first letter's advance of 19.46, so this
        // point lies in the gap before the second letter.
        EXPECT_EQ(pages[0].at(20 + 0.26f * 70, 50), (kvpsTest::Rgb{255, 255, 255})) << level;
    }
}

TEST(PSTextRender, TextInAFragmentUsesFontsOfTheWholeDocument)
{
    const std::string ps = kvpsTest::documentBytes(settingsOf(true), [&](PSDocument& document) {
        document.startPage(SizeF(300, 200));
        document.setTransform(Matrix());
        const SmartPtr<IOutputContext> fragment = document.createDocumentFragment(300, 200);
        fragment->setTransform(Matrix());
        fragment->setStroke(nullptr);
        fragment->setFill(rgb(0, 0, 0));
        fragment->setFont(font("Courier-Bold", 30));
        fragment->drawText("Form", 4, 20, 60, 0, false);
        // The fragment's text reaches the page through this call; creating the fragment and
        // drawing into it does not place it.
        document.drawDocumentFragment(fragment);
        document.endPage();
    });
    const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(ps, 72);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].hasInk(20, 40, 70, 20));
    const std::regex definition("/F[0-9]+ /Courier-Bold\n");
    // The distance between the iterators is the number of matches, so the font used inside the
    // fragment must be defined exactly once in the whole output.
    EXPECT_EQ(std::distance(std::sregex_iterator(ps.begin(), ps.end(), definition), std::sregex_iterator()), 1);
}
