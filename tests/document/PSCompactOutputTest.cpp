#include "document/VectorDrawing.h"
#include "fonts/ConvertedFontFixtures.h"
#include "support/RandomDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::Draw;
using kvpsTest::rgb;
using kvpsTest::strokeOf;

namespace {

PSSettings settingsOf(int level, bool kerning, bool compact)
{
    PSSettings settings;
    settings.languageLevel = level;
    settings.enableKerning = kerning;
    settings.compact = compact;
    return settings;
}

// Two pages of 200 x 200 drawn by `draw`, the second after what the first left in force.
std::string twoPages(const PSSettings& settings, const Draw& draw)
{
    return kvpsTest::documentBytes(settings, [&](PSDocument& document) {
        for (int page = 0; page < 2; ++page) {
            document.startPage(SizeF(200, 200));
            document.setTransform(Matrix());
            draw(document);
            document.endPage();
        }
    });
}

// The pages of both files, rendered, are the same pixel for pixel.
void expectSamePixels(const std::string& framed, const std::string& compact, int dpi)
{
    const std::vector<kvpsTest::Raster> expected = kvpsTest::renderOrFail(framed, dpi);
    const std::vector<kvpsTest::Raster> actual = kvpsTest::renderOrFail(compact, dpi);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t page = 0; page < expected.size(); ++page)
        EXPECT_TRUE(actual[page].rgb == expected[page].rgb) << "page " << page + 1 << " draws differently";
}

SmartPtr<Stroke> strokeWith(float width, Core::Vector<float> dashes, int cap, int join, SmartPtr<Brush> brush = nullptr)
{
    SmartPtr<Stroke> stroke = strokeOf(width, std::move(dashes), cap, std::move(brush));
    stroke->setLineJoin(join);
    return stroke;
}

SmartPtr<Font> helvetica(float size)
{
    return SmartPtr<Font>(new Font(Core::String("Helvetica"), false, false, size));
}

SmartPtr<Font> systemFont(const char* family, float size)
{
    return SmartPtr<Font>(new Font(Core::String(family), false, false, size));
}

// Every character from `first` to `last` that is no control, in lines of `perLine`.
std::vector<Core::String> characterLines(char16_t first, char16_t last, int perLine)
{
    std::vector<Core::String> lines(1);
    std::u16string line;
    for (char16_t c = first; c <= last; ++c) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            continue;
        line += c;
        if (static_cast<int>(line.size()) == perLine) {
            lines.back() = Core::String(line);
            lines.emplace_back();
            line.clear();
        }
    }
    lines.back() = Core::String(line);
    return lines;
}

SmartPtr<Brush> gradient()
{
    Core::Vector<StopPoint> stops;
    stops.push_back(StopPoint{0, SmartPtr<Color>(new RGBColor(255, 0, 0))});
    stops.push_back(StopPoint{1, SmartPtr<Color>(new RGBColor(0, 0, 255))});
    return SmartPtr<Brush>(new LinearGradientBrush(0, 0, 200, 0, stops));
}

// A zigzag of lines under a round cap and a dash, which then stay in force at page level in
// the compact form: whatever runs after them must not see them unless it asked for them.
void strokeStateAtPageLevel(PSDocument& document)
{
    document.setFill(rgb(20, 120, 40));
    document.setStroke(strokeWith(5, {6, 3}, LineCapRound, LineJoinRound));
    document.drawLine(10, 10, 190, 30);
}

// Hands the font file over to the document's font manager under `family`.
void handOverFile(PSDocument& document, const char* path, const char* family, bool twoByteGlyphCodes)
{
    std::ifstream in(path, std::ios::binary);
    const std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(program.empty()) << path;
    document.getResourceManager()->addEmbeddedFont(Core::ByteArray(std::string_view(program)), Core::String(family),
                                                   false, false, twoByteGlyphCodes);
}

// Glyphs first to first + count - 1, `step` apart on the line at `y`, as one run.
void drawGlyphRow(PSDocument& document, uint32_t first, uint32_t count, float y, float step)
{
    std::vector<uint32_t> ids;
    std::vector<PointF> origins;
    for (uint32_t i = 0; i < count; ++i) {
        ids.push_back(first + i);
        origins.push_back(PointF(step * static_cast<float>(i), y));
    }
    document.drawGlyphs(ids, origins);
}

// Origins 15 apart from (5, 40), every second one 3 lower: no plain show places them.
std::vector<PointF> steppedOrigins(size_t count)
{
    std::vector<PointF> origins;
    for (size_t i = 0; i < count; ++i)
        origins.push_back(PointF(5 + 15 * static_cast<float>(i), 40 + (i % 2 ? 3.0f : 0.0f)));
    return origins;
}

struct DrawingCase {
    const char* name;
    Draw draw;
};

// The glyph ids of `text` in the font, and origins along a line at y.
struct PlacedGlyphs {
    std::vector<uint32_t> ids;
    std::vector<PointF> origins;
};

PlacedGlyphs placedGlyphs(PSDocument& document, const SmartPtr<Font>& font, const std::u16string& text, float y)
{
    PlacedGlyphs placed;
    const SmartPtr<Core::RefVector<int>> ids =
        document.getResourceManager()->getFont(font)->getGlyphIds(Core::String(text), false);
    for (const int id : *ids) {
        placed.ids.push_back(static_cast<uint32_t>(id));
        placed.origins.push_back(PointF(5 + 17 * static_cast<float>(placed.origins.size()), y));
    }
    return placed;
}

// Japanese in a face of a CFF collection from the system, CID-keyed, whose glyph ids run past
// 60,000: text, a glyph run in the same resource (repeats, and glyphs the text had not shown), a
// stroke and a gradient.
void cjkTextInASystemCollectionFace(PSDocument& document)
{
    const SmartPtr<Font> font = systemFont("Noto Serif CJK JP", 15);
    document.setFont(font);
    document.setFill(rgb(0, 0, 0));
    document.setStroke(nullptr);
    const Core::String text(u"\u65e5\u672c\u8a9e\u306e\u6587\u5b57\u3001\u6f22\u5b57 AV");
    document.drawText(text, text.length(), 5, 30, 0, false);
    const PlacedGlyphs run = placedGlyphs(document, font, u"\u5b57\u9f8d\u65e5\u9f8d\u3042", 60);
    document.drawGlyphs(run.ids, run.origins);
    document.setStroke(strokeOf(0.5f, {}, 0, rgb(200, 0, 0)));
    document.drawText(text, text.length(), 5, 90, 0, false);
    document.setStroke(nullptr);
    document.setFill(gradient());
    document.drawText(text, text.length(), 5, 120, 0, false);
}

// Two-byte CFF programs handed over: OpenType name-keyed (level 2: a Type 0 font of the converted
// program), a bare name-keyed one, a bare CID-keyed one whose ids are CIDs (one of them without a
// glyph), and the smallest CID-keyed one, whose only CID is 300.
void twoByteCffProgramsHandedOver(PSDocument& document)
{
    const std::u16string cjk = u"\u4e2d\u6587\u5b57\u6f22\u3042";
    const SmartPtr<Fonts::FontProgram> noto =
        document.getResourceManager()->getFont(systemFont("Noto Sans CJK SC", 12));
    const SmartPtr<Core::RefVector<int>> cjkIds = noto->getGlyphIds(Core::String(cjk), false);
    kvpsTest::handOver(document, kvpsTest::fileBytes(kvpsTest::nimbusSansFile), "Handed Nimbus", true);
    const Core::ByteArray bareNameKeyed = kvpsTest::bareNameKeyedCff();
    kvpsTest::handOver(document, std::string(bareNameKeyed.view()), "Handed Bare", true);
    const Core::ByteArray bareCidKeyed = kvpsTest::bareCidKeyedCff(cjk);
    kvpsTest::handOver(document, std::string(bareCidKeyed.view()), "Handed CJK", true);
    const Core::ByteArray smallest = kvpsTest::cidKeyedCff(300);
    kvpsTest::handOver(document, std::string(smallest.view()), "Handed Square", true);
    document.setFill(rgb(0, 0, 0));
    document.setStroke(nullptr);
    const SmartPtr<Font> nimbus = systemFont("Handed Nimbus", 14);
    document.setFont(nimbus);
    const Core::String latin(u"AVfiWg \u00e9 \u0416 (x)");
    document.drawText(latin, latin.length(), 5, 30, 0, false);
    const PlacedGlyphs nimbusRun = placedGlyphs(document, nimbus, u"\u0416gWA", 50);
    document.drawGlyphs(nimbusRun.ids, nimbusRun.origins);
    document.setFont(systemFont("Handed Bare", 14));
    document.drawGlyphs({300, 36, 300, 92}, {PointF(5, 75), PointF(25, 75), PointF(45, 75), PointF(65, 75)});
    document.setFont(systemFont("Handed CJK", 14));
    std::vector<uint32_t> ids(cjkIds->rbegin(), cjkIds->rend());
    ids.push_back(static_cast<uint32_t>(cjkIds->at(0)));
    // A CID between those the program holds glyphs for: its charstring is empty.
    const int largest = *std::max_element(cjkIds->begin(), cjkIds->end());
    ASSERT_EQ(std::count(cjkIds->begin(), cjkIds->end(), largest - 1), 0);
    ids.push_back(static_cast<uint32_t>(largest - 1));
    std::vector<PointF> origins;
    for (size_t i = 0; i < ids.size(); ++i)
        origins.push_back(PointF(5 + 17 * static_cast<float>(i), 100));
    document.drawGlyphs(ids, origins);
    document.setFont(systemFont("Handed Square", 14));
    document.drawGlyphs({300, 1, 300}, {PointF(5, 130), PointF(25, 130), PointF(45, 130)});
}

// A run of `ids` from (x, y) on, glyph i at `place(i, pen)`, the pen where the font's advances left
// it.
void drawAdvancedRun(PSDocument& document, const std::vector<uint32_t>& ids, float x, float y,
                     const std::function<float(size_t, float)>& place)
{
    const SmartPtr<Font> font = document.getGraphicState()->getFont();
    const SmartPtr<Fonts::FontProgram> program = document.getResourceManager()->getFont(font);
    const float scale = font->getFontSize() / static_cast<float>(program->getMetrics().unitsPerEm);
    std::vector<PointF> origins;
    for (size_t i = 0; i < ids.size(); ++i) {
        x = place(i, x);
        origins.push_back(PointF(x, y));
        x += program->getGlyphAdvance(static_cast<int>(ids[i])) * scale;
    }
    document.drawGlyphs(ids, origins);
}

// Runs whose glyphs mostly follow, in one-byte and two-byte fonts: words apart, widths a little off
// the font's (the pen is put back now and then), runs turned half round and rotated, stroked, and
// one whose glyphs mostly stand apart. (Long runs and scaled ones are left out: Ghostscript sums
// the advances of show and the displacements of xshow each a little short, by up to 1/256 of a
// device pixel a glyph, and over a hundred glyphs the two forms part by a few pixels.)
void runsOfFollowingAndAdjustedGlyphs(PSDocument& document)
{
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < 30; ++i)
        ids.push_back(36 + (i * 7) % 50);
    const auto words = [](size_t i, float pen) { return i % 6 == 5 ? pen + 2.3f : pen; };
    const auto widthsOff = [](size_t i, float pen) { return i == 0 ? pen : pen + 0.004f; };
    const auto apart = [](size_t i, float pen) { return i % 3 ? pen + 1.5f : pen; };
    handOverFile(document, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Handed Sans", true);
    const SmartPtr<Font> fonts[] = {systemFont("Nimbus Sans", 6), systemFont("DejaVu Sans", 6),
                                    SmartPtr<Font>(new Font(Core::String("Handed Sans"), false, false, 6))};
    document.setStroke(nullptr);
    float y = 12;
    for (const SmartPtr<Font>& font : fonts) {
        document.setFont(font);
        document.setTransform(Matrix());
        document.setFill(rgb(0, 0, 0));
        drawAdvancedRun(document, ids, 4, y, words);
        drawAdvancedRun(document, ids, 4, y + 8, widthsOff);
        drawAdvancedRun(document, ids, 4, y + 16, apart);
        document.setFill(nullptr);
        document.setStroke(strokeOf(0.3f, {}, 0, rgb(0, 0, 200)));
        drawAdvancedRun(document, ids, 4, y + 24, words);
        document.setStroke(nullptr);
        document.setFill(rgb(150, 0, 0));
        for (const Matrix& transform :
             {Matrix(-1, 0, 0, -1, 200, 2 * y + 40), Matrix(0.866f, 0.5f, -0.5f, 0.866f, 40, -20)}) {
            document.setTransform(transform);
            drawAdvancedRun(document, ids, 4, y + 32, words);
        }
        y += 50;
    }
}

std::vector<DrawingCase> drawings()
{
    return {
        {"StrokeParametersChangingAndReturning",
         [](PSDocument& document) {
             const SmartPtr<Stroke> strokes[] = {
                 strokeWith(4, {}, LineCapRound, LineJoinRound),     strokeWith(4, {5, 2}, LineCapRound, LineJoinRound),
                 strokeWith(2.5f, {}, LineCapSquare, LineJoinBevel), strokeWith(6, {}, LineCapTriangle, LineJoinMiter),
                 strokeWith(4, {0, 0}, LineCapFlat, LineJoinRound),  strokeWith(4, {}, LineCapRound, LineJoinRound),
                 strokeWith(3, {}, LineCapTriangle, LineJoinBevel),
             };
             float y = 10;
             for (const SmartPtr<Stroke>& stroke : strokes) {
                 document.setStroke(stroke);
                 document.drawLine(15, y, 185, y + 12);
                 document.drawPath(kvpsTest::openPolyline({{20, y + 4}, {60, y + 20}, {100, y + 2}}));
                 y += 26;
             }
         }},
        {"EllipsesFilledAndStroked",
         [](PSDocument& document) {
             document.setFill(rgb(200, 30, 30));
             document.setStroke(strokeOf(0.75f, {}, 0, rgb(0, 0, 0)));
             document.drawEllipse(50, 50, 30, 20);
             document.drawEllipse(120.37f, 60.113f, 0.61f, 44.9f);
             document.setStroke(strokeOf(2, {3, 2}));
             document.drawEllipse(150, 150, 40, 25);
             document.setStroke(nullptr);
             document.drawEllipse(60, 150, 0, 30);
             document.drawEllipse(100, 100, -20, 10);
             document.setFill(gradient());
             document.drawEllipse(100, 120, 60, 15);
         }},
        {"StrokeColoursBesideTheFillColour",
         [](PSDocument& document) {
             document.setFill(rgb(250, 200, 0));
             document.setStroke(strokeOf(3, {}, 0, rgb(0, 0, 200)));
             document.drawRectangle(20, 20, 60, 40, 0, 0);
             // A stroke without paint of its own draws in the page's colour.
             document.setStroke(strokeOf(3));
             document.drawLine(20, 90, 180, 90);
             document.setFill(nullptr);
             document.drawLine(20, 110, 180, 130);
             document.setStroke(strokeOf(3, {}, 0, gradient()));
             document.drawLine(20, 150, 180, 150);
             document.setStroke(strokeOf(3));
             document.drawLine(20, 170, 180, 170);
         }},
        {"ClipChangeAfterColourAndStroke",
         [](PSDocument& document) {
             strokeStateAtPageLevel(document);
             document.setFill(rgb(255, 0, 0));
             document.drawRectangle(10, 40, 30, 30, 0, 0);
             document.setFill(nullptr);
             document.setClip({kvpsTest::rectanglePath(0, 0, 150, 180)});
             // Paint-less strokes after the clip: the red written before it is the colour.
             document.setStroke(strokeOf(4));
             document.drawLine(10, 100, 190, 100);
             document.setClip({kvpsTest::pentagram(100, 120, 80)});
             document.setStroke(strokeWith(5, {6, 3}, LineCapRound, LineJoinRound));
             document.drawLine(10, 140, 190, 160);
         }},
        {"TransformsAwayFromTheIdentityAndBack",
         [](PSDocument& document) {
             strokeStateAtPageLevel(document);
             document.setTransform(Matrix(0.8f, 0.3f, -0.3f, 0.8f, 40, 10));
             document.drawEllipse(60, 60, 30, 15);
             document.setStroke(strokeOf(2));
             document.drawLine(0, 0, 120, 40);
             document.setTransform(Matrix());
             document.drawLine(10, 180, 190, 170);
             document.setStroke(strokeWith(5, {6, 3}, LineCapRound, LineJoinRound));
             document.drawRectangle(120, 120, 50, 30, 8, 8);
         }},
        {"FragmentDrawnAfterPageLevelStroke",
         [](PSDocument& document) {
             const SmartPtr<IOutputContext> fragment = document.createDocumentFragment(200, 200);
             fragment->setTransform(Matrix());
             fragment->setStroke(strokeOf(4, {}, LineCapTriangle));
             fragment->drawLine(20, 60, 180, 60);
             fragment->setStroke(strokeOf(4));
             fragment->drawLine(20, 80, 180, 90);
             strokeStateAtPageLevel(document);
             document.drawDocumentFragment(fragment);
             document.drawLine(10, 150, 190, 190);
             document.drawDocumentFragment(fragment);
         }},
        {"PatternCellWithStrokes",
         [](PSDocument& document) {
             const SmartPtr<IOutputContext> cell = document.createPatternOutputContext(20, 20);
             cell->setTransform(Matrix());
             cell->setStroke(strokeOf(3));
             cell->drawLine(0, 0, 20, 20);
             cell->setStroke(strokeOf(2, {}, LineCapTriangle));
             cell->drawLine(0, 20, 20, 0);
             strokeStateAtPageLevel(document);
             document.setFill(SmartPtr<Brush>(new PatternBrush(cell)));
             document.setStroke(nullptr);
             document.drawRectangle(20, 40, 160, 140, 0, 0);
             document.setStroke(
                 strokeWith(5, {6, 3}, LineCapRound, LineJoinRound, SmartPtr<Brush>(new PatternBrush(cell))));
             document.drawLine(10, 190, 190, 190);
         }},
        {"TextShownAndStroked",
         [](PSDocument& document) {
             strokeStateAtPageLevel(document);
             document.setFont(helvetica(24));
             document.setFill(rgb(0, 0, 0));
             document.setStroke(nullptr);
             document.drawText(Core::String("Hello (world)"), 13, 10, 60, 0, false);
             document.setStroke(strokeOf(0.8f, {}, 0, rgb(200, 0, 0)));
             document.drawText(Core::String("AVATAR"), 6, 10, 100, 1.5f, false);
             document.setFill(gradient());
             document.drawText(Core::String("Outline"), 7, 10, 140, 0, false);
             document.setFill(rgb(0, 90, 0));
             document.setStroke(nullptr);
             document.drawEllipse(150, 170, 20, 10);
             document.drawText(Core::String("after"), 5, 10, 180, 0, false);
         }},
        {"TrueTypeTextByGlyphIds",
         [](PSDocument& document) {
             // Glyph ids whose low byte reads as an octal digit stand beside ones that do not.
             document.setFill(rgb(0, 0, 0));
             document.setFont(SmartPtr<Font>(new Font(Core::String("Liberation Sans"), false, false, 14)));
             const Core::String text(u"AV 0123456789 \u03a9\u03bc\u03ad\u03b3\u03b1 (x)\\");
             document.drawText(text, text.length(), 5, 40, 0, false);
             document.setFont(SmartPtr<Font>(new Font(Core::String("DejaVu Sans"), false, false, 12)));
             const Core::String arabic(u"\u0645\u0631\u062d\u0628\u0627 8 Tv");
             document.drawText(arabic, arabic.length(), 5, 80, 0, true);
         }},
        {"SystemTrueTypeTextPlainKernedSpacedAndPainted",
         [](PSDocument& document) {
             // Kerned pairs (AV, To, Ty, Wa), characters outside ASCII, every character the
             // string syntax escapes, spacing between glyphs, a stroke and a gradient.
             document.setFill(rgb(0, 0, 0));
             document.setFont(systemFont("Liberation Serif", 14));
             const Core::String kerned(u"AVATAR To Ty Wa (x)\\ \u00e9t\u00e9 \u00df \u20ac");
             document.drawText(kerned, kerned.length(), 5, 30, 0, false);
             document.drawText(kerned, kerned.length(), 5, 50, 0.8f, false);
             document.setFont(systemFont("DejaVu Sans", 11));
             const Core::String greek(u"Wo\u03a9\u03bc\u03ad\u03b3\u03b1 AV 0123456789");
             document.drawText(greek, greek.length(), 5, 70, 0, false);
             document.setStroke(strokeOf(0.6f, {}, 0, rgb(200, 0, 0)));
             document.drawText(greek, greek.length(), 5, 95, 0, false);
             document.setStroke(nullptr);
             document.setFill(gradient());
             document.setFont(systemFont("Liberation Serif", 20));
             document.drawText(kerned, 12, 5, 125, 0, false);
             // The colour in force again, after a text drawn without a level of its own.
             document.setFill(rgb(0, 0, 200));
             document.drawRectangle(150, 150, 20, 20, 0, 0);
             document.drawText(greek, greek.length(), 5, 170, 0, false);
         }},
        {"SystemTrueTypeFontShowingMoreThan256Glyphs",
         [](PSDocument& document) {
             // Latin, Greek and Cyrillic: one text needs further one-byte fonts part way.
             document.setFill(rgb(0, 0, 0));
             document.setStroke(nullptr);
             document.setFont(systemFont("DejaVu Sans", 5));
             std::vector<Core::String> lines = characterLines(0x20, 0x17F, 60);
             for (const Core::String& line : characterLines(0x391, 0x44F, 60))
                 lines.push_back(line);
             float y = 10;
             for (const Core::String& line : lines) {
                 document.drawText(line, line.length(), 2, y, 0, false);
                 y += 8;
             }
             Core::String all;
             for (const Core::String& line : lines)
                 all = all + line;
             document.drawText(all, all.length(), 2, y, 0, false);
             // Stroked and in a gradient: each part is shown in a level of its own, and the next
             // starts where the glyphs took the pen.
             document.setStroke(strokeOf(0.2f, {}, 0, rgb(200, 0, 0)));
             for (const Core::String& line : lines) {
                 y += 6;
                 document.drawText(line, line.length(), 2, y, 0, false);
             }
             document.drawText(all, all.length(), 2, y + 6, 0, false);
             document.setStroke(nullptr);
             document.setFill(gradient());
             document.drawText(all, all.length(), 2, y + 12, 0, false);
         }},
        {"GlyphRunsInASystemTrueTypeFont",
         [](PSDocument& document) {
             document.setFont(systemFont("DejaVu Sans", 14));
             const std::vector<uint32_t> ids = {36, 40, 41, 92, 256, 296, 1064, 3, 68, 72};
             std::vector<PointF> origins;
             for (size_t i = 0; i < ids.size(); ++i)
                 origins.push_back(PointF(5 + 15 * static_cast<float>(i), 40 + (i % 2 ? 3.0f : 0.0f)));
             document.setFill(rgb(0, 0, 0));
             document.setStroke(nullptr);
             document.drawGlyphs(ids, origins);
             const Core::String text(u"AE after the run");
             document.drawText(text, text.length(), 5, 80, 0, false);
         }},
        {"ShapedRunsBeyondOneOneByteFont",
         [](PSDocument& document) {
             // Arabic words of one letter thrice (initial, medial and final forms): past 256
             // shaped glyphs a run goes on in a further font after a space.
             document.setFill(rgb(0, 0, 0));
             document.setStroke(nullptr);
             document.setFont(systemFont("DejaVu Sans", 4));
             std::u16string text;
             for (char16_t c = 0x0628; c <= 0x06D3; ++c) {
                 if ((c >= 0x063B && c <= 0x0640) || (c >= 0x064B && c <= 0x0670))
                     continue;
                 text += std::u16string(3, c) + u' ';
             }
             const Core::String all(text);
             document.drawText(all, all.length(), 195, 20, 0, true);
             for (int line = 0; line * 240 < all.length(); ++line) {
                 const Core::String part(text.substr(static_cast<size_t>(line) * 240, 240));
                 document.drawText(part, part.length(), 195, 40 + 12 * static_cast<float>(line), 0, true);
             }
         }},
        {"Type1ProgramHandedOver",
         [](PSDocument& document) {
             handOverFile(document, "/usr/share/fonts/type1/urw-base35/NimbusRoman-Italic.t1", "Handed Roman", false);
             document.setFill(rgb(0, 0, 0));
             document.setFont(SmartPtr<Font>(new Font(Core::String("Handed Roman"), false, false, 16)));
             const Core::String text(u"Quick (fox) 42 \u00e9t\u00e9 AV");
             document.drawText(text, text.length(), 5, 60, 0, false);
         }},
        {"GlyphRunsInATwoByteHandedOverProgram",
         [](PSDocument& document) {
             // Compact codes are hex: ids whose bytes are parentheses, backslashes or zeros too.
             handOverFile(document, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Handed Sans", true);
             document.setFont(SmartPtr<Font>(new Font(Core::String("Handed Sans"), false, false, 14)));
             const std::vector<uint32_t> ids = {36, 40, 41, 92, 256, 296, 1064, 3, 68, 72};
             std::vector<PointF> origins = steppedOrigins(ids.size());
             document.setFill(rgb(0, 0, 0));
             document.drawGlyphs(ids, origins);
             document.setFill(nullptr);
             document.setStroke(strokeOf(0.7f));
             for (PointF& origin : origins)
                 origin.y += 40;
             document.drawGlyphs(ids, origins);
             // Text in the same resource: its codes and the runs' share one table.
             document.setStroke(nullptr);
             document.setFill(rgb(0, 0, 120));
             const Core::String text(u"Ab \u0416x (\\)");
             document.drawText(text, text.length(), 5, 130, 0, false);
             document.drawGlyphs(ids, origins);
         }},
        {"CjkTextInASystemCollectionFace", cjkTextInASystemCollectionFace},
        {"RunsOfFollowingAndAdjustedGlyphs", runsOfFollowingAndAdjustedGlyphs},
        {"TwoByteCffProgramsHandedOver", twoByteCffProgramsHandedOver},
        {"OneByteCffProgramsHandedOverAndOfTheSystem",
         [](PSDocument& document) {
             // Codes from the printable range first, written as themselves; a CIDFont of one-byte
             // codes at level 3.
             handOverFile(document, "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf", "Handed CFF",
                          false);
             document.setFont(SmartPtr<Font>(new Font(Core::String("Handed CFF"), false, false, 14)));
             const std::vector<uint32_t> ids = {36, 40, 41, 92, 3, 68, 72, 12, 13, 1};
             const std::vector<PointF> origins = steppedOrigins(ids.size());
             document.setFill(rgb(0, 0, 0));
             document.drawGlyphs(ids, origins);
             // A system CFF program, by its text (kerned in the kerning rounds).
             document.setFont(SmartPtr<Font>(new Font(Core::String("Nimbus Sans"), false, false, 14)));
             const Core::String text(u"AVATAR (x) \u00e9t\u00e9 Wo");
             document.drawText(text, text.length(), 5, 90, 0, false);
         }},
        {"GlyphRunsUnderTransformsOfEveryKind",
         [](PSDocument& document) {
             // Runs whose origins follow the advances (show), lie on one baseline (xshow) or
             // not (xyshow), each under flips, scales, a rotation and a skew; shown in a solid
             // fill or none, stroked, filled with a gradient; text before and after them in the
             // same font.
             const SmartPtr<Font> font = SmartPtr<Font>(new Font(Core::String("Nimbus Sans"), false, false, 11));
             document.setFont(font);
             const SmartPtr<Fonts::FontProgram> program = document.getResourceManager()->getFont(font);
             const std::vector<uint32_t> ids = {36, 40, 41, 3, 68, 72, 80, 12};
             const auto run = [&](float y, int kind) {
                 std::vector<PointF> origins;
                 float x = 4;
                 for (size_t i = 0; i < ids.size(); ++i) {
                     const float shift = kind == 2 && i % 2 ? 2.5f : 0.0f;
                     origins.push_back(PointF(x, y + shift));
                     x += program->getGlyphAdvance(static_cast<int>(ids[i])) * 11
                              / static_cast<float>(program->getMetrics().unitsPerEm)
                          + (kind == 0 ? 0.0f : 1.7f);
                 }
                 document.drawGlyphs(ids, origins);
             };
             document.setFill(rgb(0, 0, 0));
             document.drawText(Core::String("Plain"), 5, 120, 20, 0, false);
             const Matrix transforms[] = {
                 Matrix(1, 0, 0, -1, 0, 60),     Matrix(1.5f, 0, 0, 2, 0, 40),
                 Matrix(-1, 0, 0, 1, 200, 90),   Matrix(0.866f, 0.5f, -0.5f, 0.866f, 60, 95),
                 Matrix(1, 0, 0.4f, 1, 10, 150),
             };
             int kind = 0;
             for (const Matrix& transform : transforms) {
                 document.setTransform(transform);
                 document.setFill(rgb(0, 0, 0));
                 document.setStroke(nullptr);
                 run(10, kind % 3);
                 run(24, (kind + 1) % 3);
                 document.setFill(rgb(200, 0, 0));
                 document.drawText(Core::String("Text"), 4, 100, 10, 0, false);
                 run(38, (kind + 2) % 3);
                 document.setFill(nullptr);
                 document.setStroke(strokeOf(0.6f, {}, 0, rgb(0, 0, 200)));
                 run(52, kind % 3);
                 document.setFill(gradient());
                 document.setStroke(nullptr);
                 run(66, (kind + 1) % 3);
                 ++kind;
             }
             // Runs straight after one another under other transforms and another size.
             document.setFill(rgb(0, 0, 0));
             document.setTransform(Matrix(1, 0, 0, -1, 100, 200));
             run(20, 0);
             document.setTransform(Matrix(0.8f, 0, 0, -0.8f, 100, 200));
             run(40, 1);
             document.setFont(SmartPtr<Font>(new Font(Core::String("Nimbus Sans"), false, false, 7)));
             run(60, 2);
             document.setFont(font);
             document.setTransform(Matrix());
             document.setFill(rgb(0, 90, 0));
             document.drawText(Core::String("After"), 5, 120, 190, 0, false);
             document.setFill(nullptr);
             document.setStroke(nullptr);
             run(195, 1);
         }},
        {"DashedRectanglesAndZeroOpacity",
         [](PSDocument& document) {
             document.setFill(rgb(90, 90, 250));
             document.setStroke(strokeOf(3, {8, 4}));
             document.drawRectangle(20, 20, 100, 60, 0, 0);
             SmartPtr<Brush> clear = rgb(255, 0, 0);
             clear->setOpacity(0);
             document.setFill(clear);
             document.setStroke(strokeOf(2));
             document.drawEllipse(100, 140, 50, 30);
             document.drawPath(kvpsTest::pentagram(60, 140, 30));
         }},
        {"ImagesUnderBothTransforms",
         [](PSDocument& document) {
             strokeStateAtPageLevel(document);
             std::vector<uint8_t> samples;
             for (int i = 0; i < 4 * 4 * 3; ++i)
                 samples.push_back(static_cast<uint8_t>(i * 37));
             const SmartPtr<Image> image(
                 new RasterImage(4, 4, ColorSpace::rgb(), std::move(samples), {}, Core::String("compact/4x4")));
             document.setTransform(Matrix(10, 0, 0, 10, 0, 0));
             document.drawImage(image, 2, 2, 4, 4, 0);
             document.setTransform(Matrix());
             document.drawImage(image, 120, 120, 4, 4, 0);
             document.drawLine(0, 0, 200, 200);
         }},
    };
}

class CompactDrawing : public testing::TestWithParam<DrawingCase> {};

} // namespace

// The compact form of each drawing renders as the default form does, pixel for pixel, at both
// language levels, kerning on and off, and at a resolution that shows quarter points; each page
// taken out of the compact file by a print tool renders as it does in the whole file.
TEST_P(CompactDrawing, RendersAsTheDefaultFormAndPagesStandAlone)
{
    for (const int level : {2, 3}) {
        for (const bool kerning : {false, true}) {
            SCOPED_TRACE("level " + std::to_string(level) + (kerning ? ", kerning" : ""));
            const int dpi = kerning ? 72 : 288;
            const std::string framed = twoPages(settingsOf(level, kerning, false), GetParam().draw);
            const std::string compact = twoPages(settingsOf(level, kerning, true), GetParam().draw);
            expectSamePixels(framed, compact, dpi);
            if (kerning)
                continue;
            const std::vector<kvpsTest::Raster> whole = kvpsTest::renderOrFail(compact, dpi);
            for (size_t page = 0; page < whole.size(); ++page) {
                const std::vector<kvpsTest::Raster> alone =
                    kvpsTest::renderOrFail(kvpsTest::extractedPage(compact, static_cast<int>(page) + 1), dpi);
                ASSERT_EQ(alone.size(), 1u);
                EXPECT_TRUE(alone[0].rgb == whole[page].rgb)
                    << "page " << page + 1 << " draws differently when taken out";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PSCompactOutput, CompactDrawing, testing::ValuesIn(drawings()),
                         [](const testing::TestParamInfo<DrawingCase>& info) { return info.param.name; });

// Random drawing sequences, hostile calls included, render the same in both forms; a page taken
// out of the compact file by a print tool renders as it does in the whole file.
TEST(PSCompactOutput, RandomSequencesRenderAsTheDefaultFormAndPagesStandAlone)
{
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        kvpsTest::RandomDrawing::Case c{seed, seed % 2 ? 2 : 3, seed % 4 != 3};
        const std::string framed = kvpsTest::RandomDrawing::generate(c).bytes;
        c.compact = true;
        const std::string compact = kvpsTest::RandomDrawing::generate(c).bytes;
        EXPECT_EQ(compact.find('\r'), std::string::npos);
        const std::vector<kvpsTest::Raster> whole = kvpsTest::renderOrFail(compact, 36);
        const std::vector<kvpsTest::Raster> expected = kvpsTest::renderOrFail(framed, 36);
        ASSERT_EQ(whole.size(), expected.size());
        // The checks of every random document find the compact form's pages too.
        EXPECT_EQ(kvpsTest::RandomDrawing::pageScripts(compact).size(), whole.size());
        for (size_t page = 0; page < whole.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            EXPECT_TRUE(whole[page].rgb == expected[page].rgb) << "draws differently from the default form";
            const std::vector<kvpsTest::Raster> alone =
                kvpsTest::renderOrFail(kvpsTest::extractedPage(compact, static_cast<int>(page) + 1), 36);
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_TRUE(alone[0].rgb == whole[page].rgb) << "draws differently when taken out";
        }
    }
}

// What the compact form writes for the essentials: LF line ends, its procedures in the prolog
// (and only there), the page's flip once, a line, a filled rectangle and an ellipse as one call
// each, and stroke parameters only when they change, also after a level that set others closed.
TEST(PSCompactOutput, WritesTheEssentialsOnce)
{
    const std::string procedures[] = {"/fk {gsave fill grestore} bind def\n", "/rf {rect fill} bind def\n",
                                      "/L {4 2 roll newpath moveto lineto} bind def\n", "/el {elDict begin\n",
                                      "/es {elDict begin\n"};
    const Draw draw = [](PSDocument& document) {
        document.setFill(rgb(255, 0, 0));
        document.setStroke(strokeOf(1.5f));
        document.drawLine(0, 0, 10, 0);
        document.drawLine(0, 5, 10, 5);
        document.setStroke(strokeOf(0.5f, {2, 1}, 0, rgb(0, 0, 255)));
        document.drawEllipse(50, 50, 10, 20);
        document.drawEllipse(10, 50, 5, 20);
        document.setStroke(strokeOf(1.5f));
        document.drawLine(0, 9, 10, 9);
        document.setStroke(strokeOf(1.5f, {}, LineCapRound));
        document.drawLine(0, 9, 10, 9);
        document.setStroke(nullptr);
        document.drawRectangle(5, 5, 20, 10, 0, 0);
    };
    const std::string framed = kvpsTest::pageBytes(PSSettings(), SizeF(100, 100), kvpsTest::inPageSpace(draw));
    const std::string compact =
        kvpsTest::pageBytes(settingsOf(2, true, true), SizeF(100, 100), kvpsTest::inPageSpace(draw));
    for (const std::string& procedure : procedures) {
        EXPECT_EQ(framed.find(procedure), std::string::npos) << procedure;
        EXPECT_EQ(kvpsTest::occurrences(compact, procedure), 1u) << procedure;
    }
    EXPECT_EQ(compact.find('\r'), std::string::npos);
    EXPECT_NE(compact.find("%!PS-Adobe-3.0\n%%Title:"), std::string::npos);
    EXPECT_NE(compact.find("%%EndComments\n"), std::string::npos);
    const size_t page = compact.find("%%EndPageSetup\nic\n");
    ASSERT_NE(page, std::string::npos);
    EXPECT_EQ(compact.substr(page),
              "%%EndPageSetup\nic\n"
              "1 0 0 rg\n"
              "q\n[1 0 0 -1 0 100] cm\n"
              "0 0 10 0 L\n1.5 w\n0 J\n0 j\n10 M\ns\n"
              "0 5 10 5 L\ns\n"
              // x: 50 + 10, 50 + 10 h, 50 - 10; y: 50 + 20 h, 50 + 20, 50 - 20 with the
              // handle h = 4/3 tan(22.5 degrees), each rounded to single precision;
              // 100 - 55.522846 gives back 50 - 10 h, 44.477154.
              "q\n60 55.522846 40 61.045696 70 30 es\n"
              "fk\n0.5 w\n[2 1 ] 0 d\n0 0 1 rg\ns\nQ\n"
              // 20 - 12.761424 is 7.238576 in single precision, not the 7.2385764 of
              // 10 - 5 h: all four x values are written.
              "q\n15 12.761424 7.2385764 5 61.045696 70 38.954304 30 el\n"
              "fk\n0.5 w\n[2 1 ] 0 d\n0 0 1 rg\ns\nQ\n"
              "0 9 10 9 L\ns\n"
              "0 9 10 9 L\n1 J\ns\n"
              "5 5 20 10 rf\n"
              "Q\n%%PageTrailer\nshp\n%%Trailer\n%%EOF\n");
}

// A resident font's codes come from the printable range first, each ASCII character its own
// where it is free, so that text reads as itself; the Encoding names the glyph at each code.
TEST(PSCompactOutput, AsciiTextReadsAsItselfInAResidentFont)
{
    const Draw draw = [](PSDocument& document) {
        document.setFill(rgb(0, 0, 0));
        document.setFont(SmartPtr<Font>(new Font(Core::String("Helvetica"), false, false, 12)));
        const Core::String text(u"Hello (\u00e9t\u00e9)\\");
        document.drawText(text, text.length(), 10, 40, 0, false);
    };
    const std::string framed =
        kvpsTest::pageBytes(settingsOf(2, false, false), SizeF(100, 100), kvpsTest::inPageSpace(draw));
    EXPECT_NE(framed.find("(\\00\\01\\02\\02\\03\\04\\05\\06\\07\\06\\10\\11)"), std::string::npos);
    const std::string compact =
        kvpsTest::pageBytes(settingsOf(2, false, true), SizeF(100, 100), kvpsTest::inPageSpace(draw));
    // "é" takes the first printable code no character of its own holds: the space's is taken.
    EXPECT_NE(compact.find("(Hello \\(!t!\\)\\\\)"), std::string::npos);
    const size_t encoding = compact.find("/Helvetica\n[");
    ASSERT_NE(encoding, std::string::npos);
    std::string expected = "/Helvetica\n[";
    for (int code = 0; code < 32; ++code)
        expected += "/.notdef\n";
    // Codes 32 to 41: space, exclam, and on through parenright.
    expected +=
        "/space\n/eacute\n/.notdef\n/.notdef\n/.notdef\n/.notdef\n/.notdef\n/.notdef\n/parenleft\n"
        "/parenright\n";
    EXPECT_EQ(compact.substr(encoding, expected.size()), expected);
    expectSamePixels(framed, compact, 288);
}

// A system TrueType font shown on several pages, other glyphs on each, is one Type 42 font of
// one-byte codes over the glyphs shown: ASCII text reads as itself, kerned strings run on between
// the adjustments, every page renders as in the default form and alone as in the whole file.
TEST(PSCompactOutput, SystemTrueTypeFontCutToTheGlyphsOfEveryPage)
{
    const std::u16string pages[] = {u"Hello AVATAR", u"Wo \u03a9\u03bc\u03ad\u03b3\u03b1", u"(x)\\ \u00e9t\u00e9"};
    for (const bool kerning : {false, true}) {
        SCOPED_TRACE(kerning ? "kerning" : "no kerning");
        const auto document = [&](bool compact) {
            return kvpsTest::documentBytes(settingsOf(2, kerning, compact), [&](PSDocument& document) {
                for (const std::u16string& text : pages) {
                    document.startPage(SizeF(200, 100));
                    document.setTransform(Matrix());
                    document.setFill(rgb(0, 0, 0));
                    document.setStroke(nullptr);
                    document.setFont(systemFont("Liberation Serif", 20));
                    document.drawText(Core::String(text), static_cast<int>(text.size()), 10, 40, 0, false);
                    document.endPage();
                }
            });
        };
        const std::string framed = document(false);
        const std::string compact = document(true);
        EXPECT_EQ(kvpsTest::occurrences(compact, "/FontType 42 def"), 1u);
        EXPECT_EQ(compact.find("/FontType 0 def"), std::string::npos);
        // .notdef and the 21 distinct glyphs of the three pages.
        EXPECT_NE(compact.find("/CharStrings 22 dict"), std::string::npos);
        EXPECT_LT(compact.size() * 3, framed.size());
        if (kerning) {
            // The space, A, V, T and R kern: strings break at the adjustments only.
            const std::string pageScripts = compact.substr(compact.find("%%Page:1 1"));
            EXPECT_NE(pageScripts.find("[(Hello )-1.1035156(A)-"), std::string::npos);
            EXPECT_NE(pageScripts.find("(AR)]"), std::string::npos);
            EXPECT_EQ(pageScripts.find(")("), std::string::npos);
        } else {
            EXPECT_NE(compact.find("(Hello AVATAR)\nTs\n"), std::string::npos);
            EXPECT_NE(compact.find("(\\(x\\)\\\\ "), std::string::npos);
        }
        const std::vector<kvpsTest::Raster> whole = kvpsTest::renderOrFail(compact, 144);
        const std::vector<kvpsTest::Raster> expected = kvpsTest::renderOrFail(framed, 144);
        ASSERT_EQ(whole.size(), 3u);
        ASSERT_EQ(expected.size(), 3u);
        for (size_t page = 0; page < whole.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page + 1));
            EXPECT_TRUE(whole[page].rgb == expected[page].rgb) << "draws differently from the default form";
            const std::vector<kvpsTest::Raster> alone =
                kvpsTest::renderOrFail(kvpsTest::extractedPage(compact, static_cast<int>(page) + 1), 144);
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_TRUE(alone[0].rgb == whole[page].rgb) << "draws differently when taken out";
        }
    }
}

// Glyph runs shown under a transform other than the page's flip draw at page level: the font is
// selected once under the transform for the runs that share it, and no run has a level or a
// transform of its own; the origins are in page space. Plain text after them selects its font
// again.
TEST(PSCompactOutput, GlyphRunsUnderOneTransformShareOneFontSelectionAndNoLevel)
{
    const Draw draw = [](PSDocument& document) {
        document.setFill(rgb(0, 0, 0));
        document.setStroke(nullptr);
        document.setFont(helvetica(10));
        document.setTransform(Matrix(2, 0, 0, 2, 10, 20));
        document.drawGlyphs({36, 37}, {PointF(1, 2), PointF(9, 2)});
        document.drawGlyphs({38}, {PointF(3, 12)});
        document.drawText(Core::String("x"), 1, 5, 30, 0, false);
    };
    const std::string compact = kvpsTest::pageBytes(settingsOf(2, false, true), SizeF(100, 100), draw);
    const std::string page = compact.substr(compact.find("%%EndPageSetup"));
    EXPECT_EQ(kvpsTest::occurrences(page, " selectfont\n"), 1u);
    // The flip of the page and of the text cancel: a plain scale.
    EXPECT_NE(page.find(" 20 selectfont\n12 76 m\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\n16 56 m\n"), std::string::npos) << "the second run's origin in page space: " << page;
    EXPECT_GT(page.find("\nq\n"), page.find(" Tf\n")) << "a level only for the plain text: " << page;
    EXPECT_EQ(kvpsTest::occurrences(page, " Tf\n"), 1u) << "the plain text selects its font: " << page;
    expectSamePixels(kvpsTest::pageBytes(settingsOf(2, false, false), SizeF(100, 100), draw), compact, 288);
}
// Glyphs that follow share a code string; a number moves the pen to each glyph that does not, as
// far as its origin lies past where the font's advances left the pen; the default form keeps its
// number for every glyph.
TEST(PSCompactOutput, GlyphRunsMostlyFollowingMoveThePenOnlyBetweenWords)
{
    const auto secondWord = [](size_t i, float pen) { return i == 4 ? pen + 2.5f : pen; };
    const Draw draw = [&](PSDocument& document) {
        document.setFill(rgb(0, 0, 0));
        document.setStroke(nullptr);
        document.setFont(helvetica(10));
        drawAdvancedRun(document, {36, 37, 38, 39, 40, 41}, 5, 30, secondWord);
        // Turned half round: the advances run left, and so does the move.
        document.setTransform(Matrix(-1, 0, 0, -1, 100, 100));
        drawAdvancedRun(document, {36, 37, 38, 39, 40, 41}, 5, 30, secondWord);
    };
    const std::string compact = kvpsTest::pageBytes(settingsOf(3, false, true), SizeF(100, 100), draw);
    const std::string page = compact.substr(compact.find("%%EndPageSetup"));
    EXPECT_NE(page.find("\n5 30 m\n[( !\"#)2.5($%)]Ta\n"), std::string::npos) << page;
    EXPECT_NE(page.find("\n95 30 m\n[( !\"#)-2.5($%)]Ta\n"), std::string::npos) << page;
    EXPECT_EQ(page.find("xshow"), std::string::npos) << page;
    const std::string framed = kvpsTest::pageBytes(settingsOf(3, false, false), SizeF(100, 100), draw);
    EXPECT_EQ(kvpsTest::occurrences(framed, "xshow"), 2u) << framed;
    expectSamePixels(framed, compact, 288);
}

// A run past one show's glyphs is shown in pieces of at most 200, each from its own origin, each
// an array of at most two elements a glyph, in lines of at most 255 characters.
TEST(PSCompactOutput, LongGlyphRunsMostlyFollowingAreShownInPieces)
{
    const Draw draw = [](PSDocument& document) {
        document.setFill(rgb(0, 0, 0));
        document.setStroke(nullptr);
        document.setFont(helvetica(1.2f));
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < 450; ++i)
            ids.push_back(36 + i % 55);
        drawAdvancedRun(document, ids, 2, 50, [](size_t i, float pen) { return i % 4 == 3 ? pen + 0.8f : pen; });
    };
    const std::string compact = kvpsTest::pageBytes(settingsOf(3, false, true), SizeF(400, 100), draw);
    const std::string page = compact.substr(compact.find("%%EndPageSetup"));
    EXPECT_EQ(page.find("xshow"), std::string::npos) << page;
    std::vector<std::string> pieces;
    for (size_t at = page.find("[("); at != std::string::npos; at = page.find("[(", at + 1))
        pieces.push_back(page.substr(at, page.find("]Ta", at) - at));
    ASSERT_EQ(pieces.size(), 3u) << page;
    EXPECT_EQ(kvpsTest::occurrences(page, " 50 m2\n["), 2u) << "each further piece from its own origin: " << page;
    for (const std::string& piece : pieces) {
        // Every fourth glyph begins a string after a move (no code is a parenthesis); the last
        // piece holds 50 glyphs.
        const size_t strings = kvpsTest::occurrences(piece, "(");
        EXPECT_TRUE(strings == 51u || strings == 13u) << piece;
        EXPECT_LE(2 * strings, 400u);
    }
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 255u);
}

// Glyphs drawn by id have no character of their own: they take the free printable codes in order,
// those a literal string escapes (parentheses, backslash) only when the others are taken.
TEST(PSCompactOutput, GlyphsWithoutCharactersTakeEscapedCodesLast)
{
    const Draw draw = [](PSDocument& document) {
        document.setFill(rgb(0, 0, 0));
        document.setStroke(nullptr);
        document.setFont(helvetica(8));
        drawGlyphRow(document, 36, 10, 10, 8);
        // 95 printable codes, the ten above among them: the escaped ones are the last three.
        drawGlyphRow(document, 46, 85, 30, 1);
    };
    const std::string compact =
        kvpsTest::pageBytes(settingsOf(2, false, true), SizeF(100, 100), kvpsTest::inPageSpace(draw));
    const std::string page = compact.substr(compact.find("%%EndPageSetup"));
    EXPECT_NE(page.find("\n( !\"#$%&'*+)\n"), std::string::npos) << page;
    EXPECT_EQ(std::count(page.begin(), page.end(), '\\'), 4) << "three escapes, one of a backslash: " << page;
    EXPECT_NE(page.find("\\(\\)\\\\)\n"), std::string::npos) << "the last three glyphs: " << page;
    expectSamePixels(kvpsTest::pageBytes(settingsOf(2, false, false), SizeF(100, 100), kvpsTest::inPageSpace(draw)),
                     compact, 144);
}

// A handed-over TrueType program shown by two-byte codes takes them in order of first use, from 1:
// its glyph map spans the glyphs shown, not every id up to the largest.
TEST(PSCompactOutput, HandedOverTwoByteTrueTypeCodesAreDense)
{
    const Draw draw = [](PSDocument& document) {
        handOverFile(document, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Handed Sans", true);
        document.setFill(rgb(0, 0, 0));
        document.setStroke(nullptr);
        document.setFont(SmartPtr<Font>(new Font(Core::String("Handed Sans"), false, false, 14)));
        document.drawGlyphs({3000, 36, 3000, 1500}, {PointF(5, 40), PointF(25, 40), PointF(45, 40), PointF(65, 40)});
    };
    const std::string compact =
        kvpsTest::pageBytes(settingsOf(3, false, true), SizeF(100, 100), kvpsTest::inPageSpace(draw));
    EXPECT_NE(compact.find("\n<0001000200010003>\n"), std::string::npos) << compact.substr(compact.find("%%Page:"));
    EXPECT_NE(compact.find("/CIDCount 4 def"), std::string::npos) << ".notdef and the three glyphs";
    expectSamePixels(kvpsTest::pageBytes(settingsOf(3, false, false), SizeF(100, 100), kvpsTest::inPageSpace(draw)),
                     compact, 144);
}

// A long run is one string broken inside it across lines of at most 255 characters, with no
// append: a literal string continues after a backslash, a "%" that would begin a line is written
// in octal (a document manager would read the line as a comment), a hex string simply goes on.
TEST(PSCompactOutput, LongGlyphRunsAreOneStringBrokenInside)
{
    const Draw draw = [](PSDocument& document) {
        document.setFill(rgb(0, 0, 0));
        document.setStroke(nullptr);
        document.setFont(helvetica(4));
        // The 95 printable codes in order: " " for glyph 36, "$" for 40, "%" for 41, and the
        // escaped "(" for glyph 128 (the parentheses and the backslash go last).
        drawGlyphRow(document, 36, 95, 10, 1);
        // 110 escaped codes fill a line; the "%" after them begins the next.
        std::vector<uint32_t> ids(110, 128);
        std::vector<PointF> origins;
        ids.push_back(41);
        ids.push_back(40);
        for (size_t i = 0; i < ids.size(); ++i)
            origins.push_back(PointF(0.8f * static_cast<float>(i), 30 + static_cast<float>(i % 3)));
        document.drawGlyphs(ids, origins);
        handOverFile(document, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Handed Sans", true);
        document.setFont(SmartPtr<Font>(new Font(Core::String("Handed Sans"), false, false, 4)));
        std::vector<uint32_t> hexIds;
        origins.clear();
        for (uint32_t i = 0; i < 150; ++i) {
            hexIds.push_back(36 + i % 40);
            origins.push_back(PointF(0.6f * static_cast<float>(i), 60));
        }
        document.drawGlyphs(hexIds, origins);
    };
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        const std::string compact =
            kvpsTest::pageBytes(settingsOf(level, false, true), SizeF(100, 100), kvpsTest::inPageSpace(draw));
        const std::string page = compact.substr(compact.find("%%EndPageSetup"));
        std::string escaped;
        for (int i = 0; i < 110; ++i)
            escaped += "\\(";
        EXPECT_NE(page.find("\n(" + escaped + "\\\n\\045$)\n"), std::string::npos) << page;
        EXPECT_EQ(page.find("append"), std::string::npos) << page;
        size_t hexLines = 0;
        std::istringstream lines(page);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 255u);
            EXPECT_FALSE(line.starts_with("%") && !line.starts_with("%%")) << line;
            hexLines += !line.empty() && std::isxdigit(static_cast<unsigned char>(line.front())) && line.size() > 200;
        }
        EXPECT_GE(hexLines, 2u) << "the hex string of 150 glyphs goes on across lines: " << page;
        expectSamePixels(
            kvpsTest::pageBytes(settingsOf(level, false, false), SizeF(100, 100), kvpsTest::inPageSpace(draw)), compact,
            144);
    }
}

// A compact two-byte CIDFont spans the glyphs shown: N of them, however often and by whichever
// call shown, give CIDCount N + 1 (.notdef first), where the default form counts every id up to
// the largest shown.
TEST(PSCompactOutput, TwoByteCidFontsCountTheGlyphsShown)
{
    struct Case {
        const char* name;
        int level;
        Draw draw;
        int shown;
    };
    const auto systemCjk = [](PSDocument& document) {
        const SmartPtr<Font> font = systemFont("Noto Serif CJK JP", 14);
        document.setFont(font);
        document.setFill(rgb(0, 0, 0));
        const Core::String text(u"\u65e5\u672c\u65e5\u672c\u8a9e");
        document.drawText(text, text.length(), 5, 30, 0, false);
        const PlacedGlyphs run = placedGlyphs(document, font, u"\u8a9e\u6f22\u672c", 60);
        document.drawGlyphs(run.ids, run.origins);
    };
    const auto handedOverOpenType = [](PSDocument& document) {
        kvpsTest::handOver(document, kvpsTest::fileBytes(kvpsTest::nimbusSansFile), "Handed Nimbus", true);
        document.setFont(systemFont("Handed Nimbus", 14));
        document.setFill(rgb(0, 0, 0));
        document.drawGlyphs({300, 36, 300, 92}, {PointF(5, 40), PointF(25, 40), PointF(45, 40), PointF(65, 40)});
    };
    const auto bareCidKeyed = [](PSDocument& document) {
        const std::u16string cjk = u"\u4e2d\u6587\u5b57\u6f22\u3042";
        const SmartPtr<Core::RefVector<int>> ids = document.getResourceManager()
                                                       ->getFont(systemFont("Noto Sans CJK SC", 12))
                                                       ->getGlyphIds(Core::String(cjk), false);
        const Core::ByteArray program = kvpsTest::bareCidKeyedCff(cjk);
        kvpsTest::handOver(document, std::string(program.view()), "Handed CJK", true);
        document.setFont(systemFont("Handed CJK", 14));
        document.setFill(rgb(0, 0, 0));
        std::vector<uint32_t> glyphs(ids->rbegin(), ids->rend());
        glyphs.push_back(static_cast<uint32_t>(ids->at(2)));
        std::vector<PointF> origins;
        for (size_t i = 0; i < glyphs.size(); ++i)
            origins.push_back(PointF(5 + 15 * static_cast<float>(i), 40));
        document.drawGlyphs(glyphs, origins);
    };
    const Case cases[] = {
        {"system CJK face, level 2", 2, systemCjk, 4},
        {"system CJK face, level 3", 3, systemCjk, 4},
        {"handed-over OpenType CFF", 3, handedOverOpenType, 3},
        {"bare CID-keyed CFF", 2, bareCidKeyed, 5},
    };
    const std::string count = "/CIDCount ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string compact =
            kvpsTest::pageBytes(settingsOf(c.level, false, true), SizeF(300, 100), kvpsTest::inPageSpace(c.draw));
        EXPECT_EQ(kvpsTest::occurrences(compact, count), 1u);
        EXPECT_NE(compact.find(count + std::to_string(c.shown + 1) + " def"), std::string::npos);
        const std::string framed =
            kvpsTest::pageBytes(settingsOf(c.level, false, false), SizeF(300, 100), kvpsTest::inPageSpace(c.draw));
        const size_t at = framed.find(count);
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(std::stoi(framed.substr(at + count.size())), c.shown + 1) << "the default form counts by id";
        expectSamePixels(framed, compact, 144);
    }
}
