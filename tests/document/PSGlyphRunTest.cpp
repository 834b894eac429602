#include "drawing/LinearGradientBrush.h"
#include "drawing/ResourceManagerImpl.h"
#include "drawing/SolidColorBrush.h"
#include "fonts/ConvertedFontFixtures.h"
#include "fonts/FontProgram.h"
#include "fonts/PSFontTestDoubles.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

constexpr float pageWidth = 520;
constexpr float pageHeight = 90;
constexpr float fontSize = 24;

SmartPtr<Fonts::FontProgram> programOf(const char* family)
{
    SmartPtr<ResourceManagerImpl> system(new ResourceManagerImpl);
    return system->getFont(kvpsTest::font(family, fontSize));
}

// How the origins of a run stand to the advances of its glyphs.
enum class Placing {
    // Each origin where the glyph before left the pen: a plain show.
    followingAdvances,
    // Wider gaps of uneven size on one baseline: xshow.
    unevenOnOneLine,
    // Every other glyph raised as well: xyshow.
    unevenUpAndDown,
};

struct GlyphRun {
    std::u16string text;
    std::vector<uint32_t> ids;
    std::vector<PointF> origins;
};

// The glyphs of `text` (none needed) placed by the advances of `program`.
GlyphRun placedRun(const Fonts::FontProgram& program, const std::u16string& text, const std::vector<int>& glyphs,
                   Placing placing)
{
    const float scale = fontSize / static_cast<float>(program.getMetrics().unitsPerEm);
    GlyphRun run{text, {}, {}};
    float pen = 20;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int glyph = glyphs[i];
        const float y = placing == Placing::unevenUpAndDown && i % 2 == 1 ? 47.2f : 50.0f;
        run.ids.push_back(static_cast<uint32_t>(glyph));
        run.origins.push_back(PointF(pen, y));
        pen += program.getGlyphAdvance(glyph) * scale;
        if (placing != Placing::followingAdvances)
            pen += 1.5f + static_cast<float>(i % 3) * 2.37f;
    }
    return run;
}

std::vector<int> glyphsOf(const Fonts::FontProgram& program, const std::u16string& text)
{
    const SmartPtr<Core::RefVector<int>> glyphs = program.getGlyphIds(Core::String(text), false);
    return std::vector<int>(glyphs->begin(), glyphs->end());
}

GlyphRun runOf(const char* family, const std::u16string& text, Placing placing)
{
    const SmartPtr<Fonts::FontProgram> program = programOf(family);
    return placedRun(*program, text, glyphsOf(*program, text), placing);
}

enum class Paint { fill, stroke, fillAndStroke, gradient, pattern, transparent };

void applyPaint(PSDocument& document, IOutputContext& target, Paint paint)
{
    SmartPtr<Stroke> stroke(new Stroke);
    stroke->setBrush(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 0))));
    stroke->setThickness(0.6f);
    target.setStroke(paint == Paint::stroke || paint == Paint::fillAndStroke ? stroke : nullptr);
    switch (paint) {
    case Paint::gradient: {
        Core::Vector<StopPoint> stops = {{0, new RGBColor(200, 0, 0)}, {1, new RGBColor(0, 0, 200)}};
        target.setFill(SmartPtr<Brush>(new LinearGradientBrush(0, 0, pageWidth, 0, std::move(stops))));
        break;
    }
    case Paint::pattern: {
        SmartPtr<IOutputContext> cell = document.createPatternOutputContext(4, 4);
        cell->setStroke(nullptr);
        cell->setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 160))));
        cell->drawRectangle(0, 0, 2, 4, 0, 0);
        target.setFill(SmartPtr<Brush>(new PatternBrush(cell)));
        break;
    }
    case Paint::transparent: {
        SmartPtr<Brush> clear(new SolidColorBrush(new RGBColor(90, 90, 90)));
        clear->setOpacity(0);
        target.setFill(clear);
        break;
    }
    case Paint::stroke:
        target.setFill(nullptr);
        break;
    default:
        target.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(90, 90, 90))));
        break;
    }
}

// Where the run is drawn: on the page, in a fragment placed on it, or in a pattern cell that a
// rectangle over the page is filled with.
enum class Place { page, fragment, cell };

// How the glyphs are drawn: by id, or (references) the same glyphs drawn from text, one character
// at its origin each, or the whole text at the first origin when the origins follow the advances,
// or their outlines filled as paths at their origins.
enum class Drawn { byId, characterByCharacter, wholeText, asOutlines };

// A font program handed over to the document, for the family, before anything is drawn.
struct HandOver {
    Core::ByteArray bytes;
    bool twoByte = false;
};

void drawRun(IOutputContext& target, const SmartPtr<Font>& font, const GlyphRun& run, Drawn drawn)
{
    switch (drawn) {
    case Drawn::byId:
        target.drawGlyphs(run.ids, run.origins);
        break;
    case Drawn::wholeText:
        target.drawText(Core::String(run.text), static_cast<int>(run.text.size()), run.origins[0].x, run.origins[0].y,
                        0, false);
        break;
    case Drawn::characterByCharacter:
        for (size_t i = 0; i < run.text.size(); ++i)
            target.drawText(Core::String(run.text.substr(i, 1)), 1, run.origins[i].x, run.origins[i].y, 0, false);
        break;
    case Drawn::asOutlines: {
        const SmartPtr<Fonts::FontProgram> program = target.getResourceManager()->getFont(font);
        const float scale = font->getFontSize() / static_cast<float>(program->getMetrics().unitsPerEm);
        for (size_t i = 0; i < run.ids.size(); ++i) {
            // Font units, y up, to the page at the origin, y down.
            SmartPtr<Path> outline = program->getGlyphOutline(static_cast<int>(run.ids[i]));
            outline->transform(Matrix(scale, 0, 0, -scale, run.origins[i].x, run.origins[i].y));
            target.drawPath(outline);
        }
        break;
    }
    }
}

std::string runPage(const char* family, const GlyphRun& run, Paint paint, Place place, Drawn drawn, int level = 3,
                    bool kerning = false, const HandOver* handOver = nullptr)
{
    PSSettings settings;
    settings.languageLevel = level;
    settings.enableKerning = kerning;
    return kvpsTest::pageBytes(settings, SizeF(pageWidth, pageHeight), [&](PSDocument& document) {
        if (handOver != nullptr)
            document.getResourceManager()->addEmbeddedFont(handOver->bytes, Core::String(family), false, false,
                                                           handOver->twoByte);
        document.setTransform(Matrix());
        SmartPtr<IOutputContext> target(&document);
        if (place == Place::fragment)
            target = document.createDocumentFragment(pageWidth, pageHeight);
        else if (place == Place::cell)
            target = document.createPatternOutputContext(pageWidth, pageHeight);
        applyPaint(document, *target, paint);
        const SmartPtr<Font> font = kvpsTest::font(family, fontSize);
        target->setFont(font);
        drawRun(*target, font, run, drawn);
        if (place == Place::fragment) {
            document.drawDocumentFragment(target);
        } else if (place == Place::cell) {
            document.setStroke(nullptr);
            document.setFill(SmartPtr<Brush>(new PatternBrush(target)));
            document.drawRectangle(0, 0, pageWidth, pageHeight, 0, 0);
        }
    });
}

bool isWhite(const kvpsTest::Rgb& pixel)
{
    return pixel.r > 245 && pixel.g > 245 && pixel.b > 245;
}

struct Coverage {
    int ink = 0;
    int differing = 0;
};

// Pixels the reference inks, and pixels whose colour differs clearly between the two pages.
// With `slack`, a pixel differs only when no pixel next to it on the other page has its colour:
// hinting moves the edges of shown glyphs by a pixel from those of their outlines.
bool nearAround(const kvpsTest::Raster& other, int x, int y, const kvpsTest::Rgb& colour, int slack)
{
    for (int dy = -slack; dy <= slack; ++dy) {
        for (int dx = -slack; dx <= slack; ++dx) {
            const int u = x + dx;
            const int v = y + dy;
            if (u >= 0 && v >= 0 && u < other.width && v < other.height
                && kvpsTest::near(other.pixel(u, v), colour, 80))
                return true;
        }
    }
    return false;
}

Coverage compare(const kvpsTest::Raster& drawn, const kvpsTest::Raster& reference, int slack)
{
    Coverage coverage;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            coverage.ink += !isWhite(reference.pixel(x, y));
            coverage.differing += !nearAround(drawn, x, y, reference.pixel(x, y), slack)
                                  || !nearAround(reference, x, y, drawn.pixel(x, y), slack);
        }
    }
    return coverage;
}

void expectSamePixels(const std::string& drawn, const std::string& reference, bool inked = true, int slack = 0)
{
    const std::vector<kvpsTest::Raster> a = kvpsTest::renderOrFail(drawn);
    const std::vector<kvpsTest::Raster> b = kvpsTest::renderOrFail(reference);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    const Coverage coverage = compare(a[0], b[0], slack);
    if (inked)
        EXPECT_GT(coverage.ink, 100);
    else
        EXPECT_EQ(coverage.ink, 0);
    // Positions round to pixels a little differently along the line.
    EXPECT_LE(coverage.differing, coverage.ink / 20) << coverage.differing << " of " << coverage.ink;
}

struct FontCase {
    const char* name;
    const char* family;
    std::u16string text;
};

// Liberation Sans is written as a Type 0 font whose two-byte codes are the glyph ids; Helvetica is
// resident and gets one-byte codes.
const FontCase fontCases[] = {
    {"two-byte codes", "Liberation Sans", u"\u03a9\u03bc\u03ad\u03b3\u03b1 \u041f\u0440\u0438\u0432\u0435\u0442 AV"},
    {"one-byte codes", "Helvetica", u"\u0141\u00f3d\u017a \u0160\u00e9 AVAW"},
};

std::string placingName(Placing placing)
{
    switch (placing) {
    case Placing::followingAdvances:
        return "following";
    case Placing::unevenOnOneLine:
        return "uneven x";
    default:
        return "uneven x and y";
    }
}

} // namespace

// The operator a run is shown with follows its origins; kerning numbers never enter a glyph run.
TEST(PSGlyphRun, ShowsWithTheOperatorItsOriginsNeed)
{
    struct Case {
        Placing placing;
        const char* shownWith;
    };
    for (const Case& c :
         {Case{Placing::followingAdvances, "\r\nshow\r\n"}, Case{Placing::unevenOnOneLine, "\r\nxshow\r\n"},
          Case{Placing::unevenUpAndDown, "\r\nxyshow\r\n"}}) {
        for (const bool kerning : {false, true}) {
            SCOPED_TRACE(placingName(c.placing) + (kerning ? ", kerning" : ""));
            const GlyphRun run = runOf("Helvetica", u"AVAW", c.placing);
            const std::string drawn =
                kvpsTest::drawnBytes(runPage("Helvetica", run, Paint::fill, Place::page, Drawn::byId, 3, kerning));
            EXPECT_NE(drawn.find("20 50 m\r\n(\\00\\01\\00\\02)\r\n"), std::string::npos) << drawn;
            EXPECT_NE(drawn.find(c.shownWith), std::string::npos) << drawn;
            EXPECT_EQ(kvpsTest::occurrences(drawn, "show\r\n"), 1u) << drawn;
            EXPECT_EQ(drawn.find("Kern"), std::string::npos);
        }
    }
}

// The displacements are the distances between the written origins, so they add up without drift.
TEST(PSGlyphRun, DisplacementsAreTheDistancesBetweenOrigins)
{
    const GlyphRun run{u"AV", {36, 55}, {PointF(10, 20), PointF(30.5f, 20)}};
    const std::string oneLine = kvpsTest::drawnBytes(runPage("Helvetica", run, Paint::fill, Place::page, Drawn::byId));
    EXPECT_NE(oneLine.find("10 20 m\r\n(\\00\\01)\r\n[20.5 0]\r\nxshow\r\n"), std::string::npos) << oneLine;

    const GlyphRun raised{u"AVA", {36, 55, 36}, {PointF(10, 20), PointF(30.1234f, 18.25f), PointF(50.2f, 20)}};
    const std::string upAndDown =
        kvpsTest::drawnBytes(runPage("Helvetica", raised, Paint::fill, Place::page, Drawn::byId));
    EXPECT_NE(upAndDown.find("10 20 m\r\n(\\00\\01\\00)\r\n[20.123 -1.75 20.077 1.75 0 0]\r\nxyshow\r\n"),
              std::string::npos)
        << upAndDown;
}

// A long run is shown in pieces whose displacement arrays stay far below the 500 entries a printer's
// operand stack holds, and it draws what its glyphs one by one draw.
TEST(PSGlyphRun, LongRunsAreShownInPiecesTheOperandStackHolds)
{
    const SmartPtr<Fonts::FontProgram> program = programOf("Helvetica");
    GlyphRun run;
    for (size_t i = 0; i < 450; ++i) {
        run.text += i % 3 == 0 ? u'A' : i % 3 == 1 ? u'V' : u'W';
        run.origins.push_back(PointF(10 + static_cast<float>(i % 50) * 10,
                                     30 + static_cast<float>(i % 2) * 2.5f + static_cast<float>(i / 50) * 4));
    }
    for (const int glyph : glyphsOf(*program, run.text))
        run.ids.push_back(static_cast<uint32_t>(glyph));
    const std::string drawn = runPage("Helvetica", run, Paint::fill, Place::page, Drawn::byId);
    const std::string page = kvpsTest::drawnBytes(drawn);
    EXPECT_EQ(kvpsTest::occurrences(page, "xyshow\r\n"), 3u) << page;
    size_t entries = 0;
    size_t largest = 0;
    bool inArray = false;
    std::istringstream words(page);
    for (std::string word; words >> word;) {
        if (word == "[") {
            inArray = true;
            entries = 0;
        } else if (word.front() == '[') {
            inArray = word.back() != ']';
            entries = 1;
            largest = std::max(largest, entries);
        } else if (inArray) {
            ++entries;
            inArray = word.back() != ']';
            largest = std::max(largest, entries);
        }
    }
    EXPECT_EQ(largest, 400u);
    expectSamePixels(drawn, runPage("Helvetica", run, Paint::fill, Place::page, Drawn::characterByCharacter));
}

// Glyphs by id, ids above 255 among them, cover the pixels that the same glyphs drawn from text
// cover, at both levels, in one- and two-byte forms, whatever the placing.
TEST(PSGlyphRun, GlyphsByIdCoverWhatTheirTextCovers)
{
    for (const FontCase& c : fontCases) {
        bool aboveByte = false;
        for (const uint32_t id : runOf(c.family, c.text, Placing::followingAdvances).ids)
            aboveByte = aboveByte || id > 255;
        EXPECT_TRUE(aboveByte) << c.name << ": the case needs a glyph id above 255";
        for (const Placing placing : {Placing::followingAdvances, Placing::unevenOnOneLine, Placing::unevenUpAndDown}) {
            const GlyphRun run = runOf(c.family, c.text, placing);
            for (const int level : {2, 3}) {
                SCOPED_TRACE(std::string(c.name) + ", " + placingName(placing) + ", level " + std::to_string(level));
                const bool whole = placing == Placing::followingAdvances;
                expectSamePixels(runPage(c.family, run, Paint::fill, Place::page, Drawn::byId, level),
                                 runPage(c.family, run, Paint::fill, Place::page,
                                         whole ? Drawn::wholeText : Drawn::characterByCharacter, level));
            }
        }
    }
}

// Every paint of text paints glyph runs the same, on the page, in a fragment and in a pattern cell.
TEST(PSGlyphRun, TakesEveryPaintOfTextInEveryPlace)
{
    for (const FontCase& c : fontCases) {
        const GlyphRun run = runOf(c.family, c.text, Placing::unevenUpAndDown);
        for (const Paint paint :
             {Paint::fill, Paint::stroke, Paint::fillAndStroke, Paint::gradient, Paint::pattern, Paint::transparent}) {
            for (const Place place : {Place::page, Place::fragment, Place::cell}) {
                SCOPED_TRACE(std::string(c.name) + ", paint " + std::to_string(static_cast<int>(paint)) + ", place "
                             + std::to_string(static_cast<int>(place)));
                expectSamePixels(runPage(c.family, run, paint, place, Drawn::byId),
                                 runPage(c.family, run, paint, place, Drawn::characterByCharacter),
                                 paint != Paint::transparent);
            }
        }
    }
}

// A font program handed over in a form documents carry, and the glyphs drawn of it.
struct HandedOverCase {
    const char* name;
    std::function<Core::ByteArray()> bytes;
    bool twoByte;
    std::u16string text;
    // The glyphs: those of `text` in the program itself, whose text is drawn as a reference; or,
    // where its characters do not reach them, those of `text` in this family's system program
    // (the handed-over one keeps their ids), or else `ids`.
    const char* idsFrom = nullptr;
    std::vector<int> ids = {};
};

const std::u16string latinText = u"AVfiWg\u00e9\u0416";
const std::u16string trueTypeText = u"Hag\u00e9\u03a9\u0416";
const std::u16string cjkText = u"\u4e2d\u6587\u5b57\u6f22\u3042";
const auto bareCidKeyedCff = [] { return kvpsTest::bareCidKeyedCff(cjkText); };

const HandedOverCase handedOverCases[] = {
    {"TrueType, one byte", [] { return kvpsTest::fileData(kvpsTest::dejaVuSansFile); }, false, trueTypeText},
    {"TrueType, two bytes", [] { return kvpsTest::fileData(kvpsTest::dejaVuSansFile); }, true, trueTypeText},
    {"TrueType without cmap, one byte", kvpsTest::trueTypeWithoutCmap, false, u"ABQ\u0416", "DejaVu Sans"},
    {"TrueType without cmap, two bytes", kvpsTest::trueTypeWithoutCmap, true, u"ABQ\u0416", "DejaVu Sans"},
    {"TrueType with a (3,0) symbol cmap, one byte", kvpsTest::trueTypeWithSymbolCmap, false, trueTypeText},
    {"TrueType with a (3,0) symbol cmap, two bytes", kvpsTest::trueTypeWithSymbolCmap, true, trueTypeText},
    {"bare name-keyed CFF, one byte", kvpsTest::bareNameKeyedCff, false, latinText},
    {"bare name-keyed CFF, two bytes", kvpsTest::bareNameKeyedCff, true, latinText},
    {"bare CID-keyed CFF (a Noto Sans CJK subset), one byte asked", bareCidKeyedCff, false, cjkText,
     "Noto Sans CJK SC"},
    {"bare CID-keyed CFF (a Noto Sans CJK subset), two bytes", bareCidKeyedCff, true, cjkText, "Noto Sans CJK SC"},
    // Regression: the codes were glyph indices, so id 300 (the square's CID) drew nothing and id 1
    // (a CID the font lacks) drew the square.
    {"bare CID-keyed CFF whose CIDs are not its glyph indices: the ids are CIDs",
     [] { return kvpsTest::cidKeyedCff(300); },
     true,
     u"",
     nullptr,
     {300, 1, 300}},
    {"OpenType CFF, one byte", [] { return kvpsTest::fileData(kvpsTest::nimbusSansFile); }, false, latinText},
    {"OpenType CFF, two bytes", [] { return kvpsTest::fileData(kvpsTest::nimbusSansFile); }, true, latinText},
    {"Type 1, segmented (.pfb)", [] { return kvpsTest::fileData(kvpsTest::nimbusSansPfb); }, false, latinText},
    {"Type 1, encrypted part in hexadecimal (PFA), two bytes asked", kvpsTest::type1WithHexEncryptedPart, true,
     latinText},
    {"Type 1, PDF FontFile without trailer", kvpsTest::type1FontFileWithoutTrailer, false, latinText},
};

// Glyphs of a handed-over program of every kind and form, by id at uneven origins, cover what the
// same glyphs drawn from the program's text cover (where text can reach them) and what their
// outlines cover: at both levels, on the page, in a fragment and in a pattern cell.
TEST(PSGlyphRun, HandedOverProgramsOfEveryKindDrawTheirGlyphsById)
{
    const char* const family = "Handed Over";
    for (const HandedOverCase& c : handedOverCases) {
        const HandOver handOver{c.bytes(), c.twoByte};
        const SmartPtr<Fonts::FontProgram> program =
            SmartPtr<ResourceManager>(new ResourceManagerImpl)
                ->addEmbeddedFont(handOver.bytes, Core::String(family), false, false, c.twoByte);
        const bool byText = c.idsFrom == nullptr && !c.text.empty();
        const std::vector<int> glyphs = byText                 ? glyphsOf(*program, c.text)
                                        : c.idsFrom != nullptr ? glyphsOf(*programOf(c.idsFrom), c.text)
                                                               : c.ids;
        ASSERT_FALSE(glyphs.empty()) << c.name;
        EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), Fonts::NoGlyph), 0) << c.name;
        const GlyphRun run = placedRun(*program, c.text, glyphs, Placing::unevenUpAndDown);
        for (const int level : {2, 3}) {
            for (const Place place : {Place::page, Place::fragment, Place::cell}) {
                SCOPED_TRACE(std::string(c.name) + ", level " + std::to_string(level) + ", place "
                             + std::to_string(static_cast<int>(place)));
                const std::string drawn =
                    runPage(family, run, Paint::fill, place, Drawn::byId, level, false, &handOver);
                EXPECT_EQ(drawn.find("]\nmakeAdobeStdFont\n"), std::string::npos) << "no substitute";
                // Text goes through the same resource, so the outlines check that both show the
                // program's own glyphs.
                if (byText)
                    expectSamePixels(drawn, runPage(family, run, Paint::fill, place, Drawn::characterByCharacter, level,
                                                    false, &handOver));
                expectSamePixels(drawn,
                                 runPage(family, run, Paint::fill, place, Drawn::asOutlines, level, false, &handOver),
                                 true, 1);
            }
        }
    }
}

// A run of more distinct glyphs than one-byte codes can hold goes on in a further resource, as
// the same glyphs drawn one by one do; a two-byte resource takes them all.
TEST(PSGlyphRun, OneByteCodesRunOverIntoAFurtherResource)
{
    struct Case {
        const char* name;
        const char* family;
        // Handed over for the family; none for a resident font.
        std::function<Core::ByteArray()> bytes;
        bool twoByte;
        // The line that ends each resource's definition, and how many resources there are.
        const char* definedBy;
        size_t resources;
    };
    const auto dejaVu = [] { return kvpsTest::fileData(kvpsTest::dejaVuSansFile); };
    const Case cases[] = {
        {"resident", "Helvetica", nullptr, false, "makeAdobeStdFont\n", 2},
        {"handed-over TrueType, one byte", "Handed Over", dejaVu, false, "make8BitFont\n", 2},
        {"handed-over TrueType, two bytes", "Handed Over", dejaVu, true, " make16BitFont\n", 1},
        {"handed-over Type 1", "Handed Over", [] { return kvpsTest::fileData(kvpsTest::nimbusSansPfb); }, false,
         "%%EndFont\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<HandOver> handOver;
        if (c.bytes)
            handOver = HandOver{c.bytes(), c.twoByte};
        std::vector<uint32_t> ids;
        std::vector<PointF> origins;
        for (uint32_t glyph = 1; glyph <= 300; ++glyph) {
            ids.push_back(glyph);
            origins.push_back(PointF(10 + static_cast<float>((glyph - 1) % 30) * 16.5f,
                                     12 + static_cast<float>((glyph - 1) / 30) * 16.25f));
        }
        const auto page = [&](bool oneRun) {
            return kvpsTest::pageBytes(PSSettings(), SizeF(pageWidth, 180), [&](PSDocument& document) {
                if (handOver)
                    document.getResourceManager()->addEmbeddedFont(handOver->bytes, Core::String(c.family), false,
                                                                   false, handOver->twoByte);
                document.setTransform(Matrix());
                document.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 0))));
                document.setFont(kvpsTest::font(c.family, 12));
                ASSERT_GT(document.getResourceManager()->getFont(kvpsTest::font(c.family, 12))->getGlyphCount(), 320);
                if (oneRun) {
                    document.drawGlyphs(ids, origins);
                } else {
                    for (size_t i = 0; i < ids.size(); ++i)
                        document.drawGlyphs({ids[i]}, {origins[i]});
                }
            });
        };
        const std::string oneRun = page(true);
        EXPECT_EQ(kvpsTest::occurrences(oneRun, c.definedBy), c.resources);
        expectSamePixels(oneRun, page(false));
    }
}

// A glyph found by its name and drawn by id covers what its outline, filled as a path, covers:
// in a TrueType font and, through the names of its metrics file, in a resident one.
TEST(PSGlyphRun, GlyphByNameCoversItsOutline)
{
    for (const char* family : {"Liberation Sans", "Helvetica"}) {
        SCOPED_TRACE(family);
        const SmartPtr<Fonts::FontProgram> program = programOf(family);
        const int glyph = program->getGlyphIdByName("Q");
        ASSERT_GT(glyph, 0);
        constexpr float size = 60;
        const PointF origin(30, 70);
        const float scale = size / static_cast<float>(program->getMetrics().unitsPerEm);
        const auto page = [&](bool byId) {
            return kvpsTest::pageBytes(PSSettings(), SizeF(120, 90), [&](PSDocument& document) {
                document.setTransform(Matrix());
                document.setStroke(nullptr);
                document.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 0))));
                if (byId) {
                    document.setFont(kvpsTest::font(family, size));
                    document.drawGlyphs({static_cast<uint32_t>(glyph)}, {origin});
                    return;
                }
                // Font units, y up, to the page at the origin, y down.
                SmartPtr<Path> outline = program->getGlyphOutline(glyph);
                outline->transform(Matrix(scale, 0, 0, -scale, origin.x, origin.y));
                document.drawPath(outline);
            });
        };
        expectSamePixels(page(true), page(false), true, 1);
    }
}

// Bad input raises its exception and leaves the script as it was.
TEST(PSGlyphRun, BadInputWritesNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<uint32_t> ids;
        std::vector<PointF> origins;
        bool withFont = true;
    };
    const Case cases[] = {
        {"more ids than origins", {36, 55}, {PointF(1, 2)}},
        {"more origins than ids", {36}, {PointF(1, 2), PointF(3, 4)}},
        {"a NaN origin", {36, 55}, {PointF(1, 2), PointF(nan, 4)}},
        {"an infinite origin", {36}, {PointF(1, infinity)}},
        {"an id outside the program", {36, 1000000}, {PointF(1, 2), PointF(3, 4)}},
        {"no font", {36}, {PointF(1, 2)}, false},
    };
    const auto page = [](const std::function<void(PSDocument&)>& draw) {
        return kvpsTest::drawnBytes(kvpsTest::pageBytes(PSSettings(), SizeF(100, 100), [&](PSDocument& document) {
            document.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 0))));
            document.drawRectangle(1, 1, 5, 5, 0, 0);
            draw(document);
        }));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string untouched = page([&](PSDocument& document) {
            if (c.withFont)
                document.setFont(kvpsTest::font("Helvetica", 10));
        });
        const std::string afterRefusal = page([&](PSDocument& document) {
            if (c.withFont)
                document.setFont(kvpsTest::font("Helvetica", 10));
            EXPECT_ANY_THROW(document.drawGlyphs(c.ids, c.origins));
        });
        EXPECT_EQ(afterRefusal, untouched);
    }
    EXPECT_THROW(page([&](PSDocument& document) {
                     document.setFont(kvpsTest::font("Helvetica", 10));
                     document.drawGlyphs({36}, {PointF(nan, 0)});
                 }),
                 Core::InvalidArgumentException);
    EXPECT_THROW(page([&](PSDocument& document) {
                     document.setFont(kvpsTest::font("Helvetica", 10));
                     document.drawGlyphs({36, 37}, {PointF(0, 0)});
                 }),
                 Core::InvalidArgumentException);
}

// A TrueType font's .notdef glyph is left out, as text leaves out characters the font lacks; a run
// of nothing else shows nothing.
TEST(PSGlyphRun, LeavesOutTheNotdefGlyphOfTrueType)
{
    const GlyphRun some{u"", {0, 36, 0}, {PointF(10, 20), PointF(30, 20), PointF(50, 20)}};
    const std::string drawn =
        kvpsTest::drawnBytes(runPage("Liberation Sans", some, Paint::fill, Place::page, Drawn::byId));
    EXPECT_NE(drawn.find("30 20 m\r\n(\\000$)\r\nshow\r\n"), std::string::npos) << drawn;

    const GlyphRun none{u"", {0, 0}, {PointF(10, 20), PointF(30, 20)}};
    const std::string empty =
        kvpsTest::drawnBytes(runPage("Liberation Sans", none, Paint::fill, Place::page, Drawn::byId));
    EXPECT_EQ(empty.find("show"), std::string::npos) << empty;
    EXPECT_EQ(empty.find("cm\r\n"), std::string::npos) << empty;
}
