// Regression tests for faults found by hostile callers: each call either gives sound output or
// raises a core exception having written nothing, and the document stays usable.
#include "document/PSPatternBrush.h"
#include "support/FixedClock.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

SmartPtr<Brush> rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return SmartPtr<Brush>(new SolidColorBrush(new RGBColor(r, g, b)));
}

std::string bytesOf(const Core::IO::MemoryStream& stream)
{
    const auto& bytes = stream.data();
    return std::string(bytes.begin(), bytes.end());
}

// A document on a memory stream, kept open so that the test can go on calling it.
struct OpenDocument {
    SmartPtr<Core::IO::MemoryStream> output{new Core::IO::MemoryStream};
    SmartPtr<PSDocument> document{new PSDocument(output.get(), PSSettings())};

    std::string written() const { return bytesOf(*output); }
};

void drawRedSquare(PSDocument& document)
{
    document.setFill(rgb(255, 0, 0));
    document.drawRectangle(10, 10, 50, 50, 0, 0);
}

} // namespace

// Regression (calls after the end): a second endDocument appended another whole file to the
// stream, and pages or drawing after the end, or drawing between pages, were silently lost.
TEST(PSRobustness, CallsAfterTheEndOrBetweenPagesAreRefused)
{
    const kvpsTest::FixedClock clock;
    OpenDocument open;
    PSDocument& document = *open.document;
    document.startPage(SizeF(100, 100));
    drawRedSquare(document);
    document.endPage();
    EXPECT_THROW(drawRedSquare(document), Core::InvalidArgumentException) << "drawing between pages";
    document.startPage(SizeF(100, 100));
    drawRedSquare(document);
    document.endPage();
    document.endDocument();
    const std::string file = open.written();
    const std::vector<std::pair<const char*, std::function<void()>>> refusals = {
        {"endDocument again", [&] { document.endDocument(); }},
        {"startPage", [&] { document.startPage(SizeF(100, 100)); }},
        {"endPage", [&] { document.endPage(); }},
        {"drawing", [&] { drawRedSquare(document); }},
    };
    for (const auto& [name, call] : refusals) {
        EXPECT_THROW(call(), Core::InvalidArgumentException) << name;
        EXPECT_EQ(open.written(), file) << name << " wrote to the finished file";
    }
    EXPECT_EQ(kvpsTest::occurrences(file, "%%EOF"), 1u);
    EXPECT_EQ(kvpsTest::renderOrFail(file).size(), 2u);
}

// Regression (endDocument with a page open): the open page was lost ("%%Pages:0", a zero
// bounding box); with no page at all the header was cut short by NullPointerException.
TEST(PSRobustness, EndDocumentFinishesTheOpenPageAndRefusesAnEmptyDocument)
{
    const kvpsTest::FixedClock clock;
    OpenDocument open;
    open.document->startPage(SizeF(100, 80));
    drawRedSquare(*open.document);
    open.document->endDocument();
    const std::string file = open.written();
    EXPECT_NE(file.find("%%Pages:1\r\n"), std::string::npos);
    EXPECT_NE(file.find("%%BoundingBox: 0 0 100 80\r\n"), std::string::npos);
    const kvpsTest::Raster page = kvpsTest::renderedPage(file);
    EXPECT_TRUE(kvpsTest::near(page.at(30, 30), {255, 0, 0}));

    OpenDocument empty;
    EXPECT_THROW(empty.document->endDocument(), Core::NullPointerException);
    EXPECT_EQ(empty.output->length(), 0) << "refused before the first byte";
    empty.document->startPage(SizeF(50, 50));
    empty.document->endPage();
    empty.document->endDocument();
    EXPECT_EQ(kvpsTest::renderOrFail(empty.written()).size(), 1u) << "the refused document stays usable";
}

namespace {

SmartPtr<Brush> spotBrush(const std::string& name, ColorSubstitute substitute = ColorSubstitute())
{
    return SmartPtr<Brush>(new SolidColorBrush(new SpotColor(Core::String(name), substitute)));
}

// The page of a document that fills a square at (10, 10) with red, then gives `call` its turn,
// then fills a square at (60, 10) with `after`.
std::string pageAround(const std::function<void(PSDocument&)>& call, const SmartPtr<Brush>& after)
{
    const kvpsTest::FixedClock clock;
    return kvpsTest::pageBytes(PSSettings(), SizeF(100, 50), [&](PSDocument& document) {
        drawRedSquare(document);
        try {
            call(document);
        } catch (const Core::Exception&) {}
        document.setFill(after);
        document.drawRectangle(60, 10, 30, 30, 0, 0);
    });
}

} // namespace

// Regression (long spot names): a name of 1,024 bytes or more failed in "cvn" with limitcheck,
// and the whole job with it. Such names are refused before anything is written; 1,023 bytes pass.
TEST(PSRobustness, SpotNamesBeyondTheNameLimitAreRefused)
{
    const ColorSubstitute blue = ColorSubstitute::fromRGB(0, 0, 255);
    const std::string unchanged = pageAround([](PSDocument&) {}, rgb(0, 255, 0));
    for (const std::string& name : {std::string(1024, 'N'), std::string(1030, ' ')}) {
        bool refused = false;
        const std::string page = pageAround(
            [&](PSDocument& document) {
                document.setFill(spotBrush(name, blue));
                EXPECT_THROW(document.drawRectangle(0, 0, 5, 5, 0, 0), Core::InvalidArgumentException);
                refused = true;
            },
            rgb(0, 255, 0));
        EXPECT_TRUE(refused);
        EXPECT_EQ(page, unchanged) << "nothing of the refused call is written";
    }
    const std::string longest = pageAround([](PSDocument&) {}, spotBrush(std::string(1023, 'N'), blue));
    EXPECT_TRUE(kvpsTest::near(kvpsTest::renderedPage(longest).at(75, 25), {0, 0, 255}));
}

// Regression (spot colour without substitute): no colour was written, so the shape came out in
// the previous fill colour and no separation existed. The alternate is black.
TEST(PSRobustness, SpotColourWithoutSubstituteIsABlackSeparation)
{
    const std::string page = pageAround([](PSDocument&) {}, spotBrush("Unknown Ink"));
    EXPECT_NE(page.find("[/Separation \n(Unknown Ink) cvn\n/DeviceGray"), std::string::npos);
    const kvpsTest::Raster raster = kvpsTest::renderedPage(page);
    EXPECT_TRUE(kvpsTest::near(raster.at(75, 25), {0, 0, 0})) << kvpsTest::describe(raster.at(75, 25));
    EXPECT_TRUE(kvpsTest::near(raster.at(25, 25), {255, 0, 0}));
}

// Regression (one identifier, images of different kinds): an RGB 4x4 and a one-bit 8x8 image
// both named "logo" shared one resource, and the second failed in image with typecheck (no
// page). Images are told apart by kind and size too; equal ones still share.
TEST(PSRobustness, ImagesOfOneIdentifierButAnotherKindOrSizeKeepTheirOwnResource)
{
    const Core::String logo("logo");
    const auto redSamples = [](size_t pixels) {
        std::vector<uint8_t> samples(pixels * 3, 0);
        for (size_t i = 0; i < samples.size(); i += 3)
            samples[i] = 255;
        return samples;
    };
    const SmartPtr<Image> red(new RasterImage(4, 4, ColorSpace::rgb(), redSamples(16), logo));
    const SmartPtr<Image> black(new RasterImage(8, 8, ColorSpace::oneBit(), std::vector<uint8_t>(8, 0), logo));
    const SmartPtr<Image> bigRed(new RasterImage(6, 6, ColorSpace::rgb(), redSamples(36), logo));
    const kvpsTest::FixedClock clock;
    const std::string page = kvpsTest::pageBytes(PSSettings(), SizeF(100, 50), [&](PSDocument& document) {
        document.setTransform(Matrix(5, 0, 0, 5, 0, 0));
        document.drawImage(red, 1, 1, 4, 4, 0);
        document.drawImage(black, 8, 1, 8, 8, 0);
        document.drawImage(bigRed, 17, 1, 6, 6, 0);
        document.drawImage(red, 1, 6, 4, 4, 0);
    });
    EXPECT_EQ(kvpsTest::occurrences(page, " <<\r\n/FormType 1"), 2u) << "two RGB forms: the second red one shares";
    const kvpsTest::Raster raster = kvpsTest::renderedPage(page);
    EXPECT_TRUE(kvpsTest::near(raster.at(15, 15), {255, 0, 0})) << kvpsTest::describe(raster.at(15, 15));
    EXPECT_TRUE(kvpsTest::near(raster.at(60, 25), {0, 0, 0})) << kvpsTest::describe(raster.at(60, 25));
    EXPECT_TRUE(kvpsTest::near(raster.at(15, 40), {255, 0, 0}));
}

// Regression (overflow inside text): with a spacing of 1e38 the widths of the blocks of a text
// that needs several font resources add up to infinity, and the exception came after "q", the
// transform, "q" and ten text arrays, leaving a save level and arrays behind. The sums are
// checked while the text is planned, before its first byte.
TEST(PSRobustness, TextWhoseWidthsOverflowIsRefusedBeforeItsFirstByte)
{
    std::u16string units;
    for (char16_t c = 0x20; c <= 0x3FF; ++c)
        units.push_back(c);
    const Core::String text(units);
    const SmartPtr<Font> times(new Font(Core::String("Times-Roman"), false, false, 12));
    const SmartPtr<Brush> green = rgb(0, 255, 0);
    const std::string unchanged = pageAround([&](PSDocument& document) { document.setFont(times); }, green);
    bool refused = false;
    const std::string page = pageAround(
        [&](PSDocument& document) {
            document.setFont(times);
            EXPECT_THROW(document.drawText(text, text.length(), 5, 40, 1e38f, false), Core::InvalidArgumentException);
            refused = true;
        },
        green);
    EXPECT_TRUE(refused);
    // The fonts it asked for are registered, harmlessly; the page script has none of the text.
    EXPECT_EQ(kvpsTest::drawnBytes(page), kvpsTest::drawnBytes(unchanged)) << "nothing of the refused text is written";
    EXPECT_TRUE(kvpsTest::near(kvpsTest::renderedPage(page).at(75, 25), {0, 255, 0}));
}

// Regression (overflow inside an ellipse): a finite centre and radius whose bounds overflow a
// float (cx - rx is -inf) give an outline of infinities and NaN, and the exception came after "q"
// and the transform, leaving a save level behind. The outline is made and checked before the
// first byte.
TEST(PSRobustness, EllipseWhoseOutlineOverflowsIsRefusedBeforeItsFirstByte)
{
    const SmartPtr<Brush> green = rgb(0, 255, 0);
    const auto blueFill = [](PSDocument& document) { document.setFill(rgb(0, 0, 255)); };
    const std::string unchanged = pageAround(blueFill, green);
    for (const auto& [cx, rx] : {std::pair{-3e38f, 3e38f}, std::pair{3e38f, 3e38f}}) {
        bool refused = false;
        const std::string page = pageAround(
            [&](PSDocument& document) {
                blueFill(document);
                EXPECT_THROW(document.drawEllipse(cx, 25, rx, 10), Core::InvalidArgumentException) << cx;
                refused = true;
            },
            green);
        EXPECT_TRUE(refused);
        EXPECT_EQ(kvpsTest::drawnBytes(page), kvpsTest::drawnBytes(unchanged)) << "nothing of the ellipse is written";
        EXPECT_TRUE(kvpsTest::near(kvpsTest::renderedPage(page).at(75, 25), {0, 255, 0}));
    }
}

namespace {

// Two pages, each filled with red, under `options`.
std::string twoPagesWith(const PSPrintingOptions& options)
{
    const kvpsTest::FixedClock clock;
    return kvpsTest::documentBytes(PSSettings(), [&](PSDocument& document) {
        document.setPrintingOptions(options);
        for (int page = 0; page < 2; ++page) {
            document.startPage(SizeF(100, 50));
            drawRedSquare(document);
            document.endPage();
        }
    });
}

// Renders cleanly, prints nothing and shows red at (30, 30) on every page.
void rendersHarmlessly(const std::string& document, size_t pageCount)
{
    const kvpsTest::RenderResult result = kvpsTest::render(document);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.output, "") << "the file printed a message";
    ASSERT_EQ(result.pages.size(), pageCount);
    for (const kvpsTest::Raster& page : result.pages)
        EXPECT_TRUE(kvpsTest::near(page.at(30, 30), {255, 0, 0}));
}

} // namespace

// Regression (injection through page extraction): a media colour with line ends took part in
// the file's structure: psselect -p2 ran caller text as code (it printed INJECTED) and -p1 gave a
// syntaxerror. Caller strings reach the output only as escaped literals on lines under 255
// characters, and the custom code runs from one.
TEST(PSRobustness, CallerStringsCannotTakePartInTheStructure)
{
    const std::string injection = "x\n%%Page: 2 2\n<494E4A4543544544> print flush\n%%";
    const std::string trailer = "y\r\n%%Trailer\r\n(INJECTED) print flush\r\n%%EOF\r\n";
    const std::vector<std::pair<const char*, PSPrintingOptions>> cases = {
        {"media colour", PSPrintingOptions("", "", 1, DuplexDefault, false, Core::String(injection), "", false)},
        {"media colour ending the file",
         PSPrintingOptions("", "", 1, DuplexDefault, false, Core::String(trailer), "", false)},
        {"long media colour", PSPrintingOptions("", "", 1, DuplexDefault, false,
                                                Core::String(std::string(600, 'x') + injection), "", false)},
        // Code runs, as it is meant to; its comment lines stay out of the structure.
        {"custom code", PSPrintingOptions("", "", 1, DuplexDefault, false, "null",
                                          "1 pop\n%%Page: 2 2\n%%Trailer\n%%EOF\n2 pop", true)},
    };
    for (const auto& [name, options] : cases) {
        SCOPED_TRACE(name);
        const std::string document = twoPagesWith(options);
        for (size_t start = 0; start < document.size();) {
            const size_t end = std::min(document.find('\n', start), document.size());
            EXPECT_LT(end - start, 255u);
            start = end + 1;
        }
        rendersHarmlessly(document, 2);
        for (int page = 1; page <= 2; ++page) {
            SCOPED_TRACE("page " + std::to_string(page) + " taken out");
            rendersHarmlessly(kvpsTest::extractedPage(document, page), 1);
        }
    }
}

namespace {

// The page of a document of 100 x 50 on which `draw` places its fragments and cells.
std::string pageWithSubDocuments(const std::function<void(PSDocument&)>& draw)
{
    const kvpsTest::FixedClock clock;
    return kvpsTest::pageBytes(PSSettings(), SizeF(100, 50), [&](PSDocument& document) {
        document.setStroke(nullptr);
        draw(document);
    });
}

void fillSquare(IOutputContext& context, const SmartPtr<Brush>& brush, float x)
{
    context.setStroke(nullptr);
    context.setFill(brush);
    context.drawRectangle(x, 10, 30, 30, 0, 0);
}

// Fills the whole of a 10 x 10 pattern cell.
void fillCell(IOutputContext& cell, const SmartPtr<Brush>& brush)
{
    cell.setStroke(nullptr);
    cell.setFill(brush);
    cell.drawRectangle(0, 0, 10, 10, 0, 0);
}

// Every procedure name the page script calls ("EMPTY", the Base64 names) is defined exactly
// once in the resource section.
void eachCalledNameDefinedOnce(const std::string& document, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(kvpsTest::occurrences(document, "\n/" + name + "\n{\r\n"), 1u);
    }
}

std::string nameOf(const SmartPtr<IOutputContext>& fragment)
{
    return dynamic_cast<PSDocumentFragment&>(*fragment).getName().toUTF8();
}

} // namespace

// Regression (fragment cycles): b placed in a and a placed in b, then a placed on the page, ran
// the two procedures into each other (execstackoverflow, no page). A placement records what the
// fragment holds at that moment under the hash of it, so a procedure calls only what was
// recorded before it: the page shows a, holding b as it was then (empty).
TEST(PSRobustness, FragmentsPlacedIntoEachOtherDrawWhatTheyHeldWhenPlaced)
{
    std::vector<std::string> names;
    const std::string page = pageWithSubDocuments([&](PSDocument& document) {
        const SmartPtr<IOutputContext> a = document.createDocumentFragment(100, 50);
        const SmartPtr<IOutputContext> b = document.createDocumentFragment(100, 50);
        fillSquare(*a, rgb(255, 0, 0), 10);
        a->drawDocumentFragment(b);
        names.push_back(nameOf(b));
        fillSquare(*b, rgb(0, 0, 255), 60);
        b->drawDocumentFragment(a);
        names.push_back(nameOf(a));
        document.drawDocumentFragment(a);
        document.setTransform(Matrix(1, 0, 0, 1, 0, 0));
        const SmartPtr<IOutputContext> c = document.createDocumentFragment(100, 50);
        c->drawDocumentFragment(b);
        names.push_back(nameOf(b));
        EXPECT_THROW(c->drawDocumentFragment(c), Core::InvalidArgumentException);
    });
    eachCalledNameDefinedOnce(page, names);
    const kvpsTest::Raster raster = kvpsTest::renderedPage(page);
    EXPECT_TRUE(kvpsTest::near(raster.at(25, 25), {255, 0, 0}));
    EXPECT_TRUE(kvpsTest::near(raster.at(75, 25), {255, 255, 255})) << "b was empty when placed in a";
}

// Regression (empty fragment or cell, placed, drawn into, placed again): the call site used the
// key "EMPTY", the procedure was later written twice under the content hash ("undefined in
// EMPTY", "tile_EMPTY"). Each placement names the content it had, defined once.
TEST(PSRobustness, FragmentsAndCellsDrawnIntoAfterPlacementDefineEveryNameOnce)
{
    std::vector<std::string> fragmentNames;
    std::vector<std::string> cellNames;
    const std::string page = pageWithSubDocuments([&](PSDocument& document) {
        const SmartPtr<IOutputContext> fragment = document.createDocumentFragment(100, 50);
        document.drawDocumentFragment(fragment);
        fragmentNames.push_back(nameOf(fragment));
        fillSquare(*fragment, rgb(255, 0, 0), 10);
        document.drawDocumentFragment(fragment);
        fragmentNames.push_back(nameOf(fragment));

        const SmartPtr<IOutputContext> cell = document.createPatternOutputContext(10, 10);
        const SmartPtr<Brush> pattern(new PatternBrush(cell));
        fillSquare(document, pattern, 60);
        cellNames.push_back(dynamic_cast<PSPatternBrush&>(*cell).getPatternName().toUTF8());
        fillCell(*cell, rgb(0, 0, 255));
        fillSquare(document, pattern, 60);
        cellNames.push_back(dynamic_cast<PSPatternBrush&>(*cell).getPatternName().toUTF8());
    });
    EXPECT_EQ(fragmentNames.front(), "EMPTY");
    EXPECT_EQ(cellNames.front(), "tile_EMPTY");
    eachCalledNameDefinedOnce(page, fragmentNames);
    eachCalledNameDefinedOnce(page, cellNames);
    const kvpsTest::Raster raster = kvpsTest::renderedPage(page);
    EXPECT_TRUE(kvpsTest::near(raster.at(25, 25), {255, 0, 0}));
    EXPECT_TRUE(kvpsTest::near(raster.at(75, 25), {0, 0, 255}));
}

// Regression (a cell filled with its own pattern): the pattern painted itself without end
// (dictstackoverflow). Refused when it is set, so the cell neither writes it nor holds itself;
// the cell stays usable.
TEST(PSRobustness, CellPaintedWithItsOwnPatternIsRefused)
{
    const std::string page = pageWithSubDocuments([&](PSDocument& document) {
        const SmartPtr<IOutputContext> cell = document.createPatternOutputContext(10, 10);
        const SmartPtr<Brush> pattern(new PatternBrush(cell));
        fillCell(*cell, rgb(0, 0, 255));
        EXPECT_THROW(cell->setFill(pattern), Core::InvalidArgumentException);
        const SmartPtr<Stroke> selfStroke(new Stroke);
        selfStroke->setBrush(pattern);
        EXPECT_THROW(cell->setStroke(selfStroke), Core::InvalidArgumentException);
        // The refused paint did not replace the cell's own: the next shape is blue again.
        cell->drawRectangle(0, 0, 5, 5, 0, 0);
        const std::string content(dynamic_cast<PSDocumentFragment&>(*cell).getContent().view());
        EXPECT_EQ(content.find("makepattern"), std::string::npos) << "the cell selects no pattern";
        fillSquare(document, pattern, 60);
    });
    EXPECT_TRUE(kvpsTest::near(kvpsTest::renderedPage(page).at(75, 25), {0, 0, 255}));
}

namespace {

SmartPtr<Brush> redToBlue()
{
    Core::Vector<StopPoint> stops;
    stops.push_back(StopPoint{0, SmartPtr<Color>(new RGBColor(255, 0, 0))});
    stops.push_back(StopPoint{1, SmartPtr<Color>(new RGBColor(0, 0, 255))});
    return SmartPtr<Brush>(new LinearGradientBrush(0, 0, 100, 0, stops));
}

SmartPtr<Brush> radialOf(float radius)
{
    Core::Vector<StopPoint> stops;
    stops.push_back(StopPoint{0, SmartPtr<Color>(new RGBColor(255, 0, 0))});
    stops.push_back(StopPoint{1, SmartPtr<Color>(new RGBColor(0, 0, 255))});
    return SmartPtr<Brush>(new RadialGradientBrush(50, 25, radius, 30, stops));
}

// A pattern of a `size` cell filled with blue, under `matrix`.
SmartPtr<Brush> bluePattern(IOutputContext& owner, float size, const Matrix& matrix = Matrix())
{
    const SmartPtr<IOutputContext> cell = owner.createPatternOutputContext(size, size);
    cell->setStroke(nullptr);
    cell->setFill(rgb(0, 0, 255));
    cell->drawRectangle(0, 0, size, size, 0, 0);
    SmartPtr<PatternBrush> pattern(new PatternBrush(cell));
    pattern->setMatrix(matrix);
    return SmartPtr<Brush>(pattern.get());
}

SmartPtr<Stroke> strokeOf(const SmartPtr<Brush>& brush)
{
    SmartPtr<Stroke> stroke(new Stroke);
    stroke->setThickness(4);
    stroke->setBrush(brush);
    return stroke;
}

// One page of 100 x 50 at `level`: `draw`, then a green square at (60, 10) in page space.
std::string pageAtLevel(int level, const std::function<void(PSDocument&)>& draw)
{
    PSSettings settings;
    settings.languageLevel = level;
    const kvpsTest::FixedClock clock;
    return kvpsTest::pageBytes(settings, SizeF(100, 50), [&](PSDocument& document) {
        document.setStroke(nullptr);
        draw(document);
        document.setTransform(Matrix());
        document.setStroke(nullptr);
        document.setFill(rgb(0, 255, 0));
        document.drawRectangle(60, 10, 30, 30, 0, 0);
    });
}

} // namespace

// Regression (gradient or pattern paint under a transform without inverse): makepattern failed
// with rangecheck at level 2, fill and stroke with undefinedresult at level 3. Such shapes draw
// nothing, as text and fragments there already did.
TEST(PSRobustness, GradientAndPatternPaintUnderASingularTransformDrawsNothing)
{
    using Paint = std::function<void(PSDocument&)>;
    const std::vector<std::pair<const char*, Paint>> cases = {
        {"gradient fill", [](PSDocument& d) { d.setFill(redToBlue()); }},
        {"radial fill", [](PSDocument& d) { d.setFill(radialOf(20)); }},
        {"pattern fill", [](PSDocument& d) { d.setFill(bluePattern(d, 10)); }},
        {"gradient stroke", [](PSDocument& d) { d.setStroke(strokeOf(redToBlue())); }},
        {"pattern stroke", [](PSDocument& d) { d.setStroke(strokeOf(bluePattern(d, 10))); }},
    };
    for (const int level : {2, 3}) {
        const std::string unchanged = kvpsTest::drawnBytes(pageAtLevel(level, [](PSDocument&) {}));
        for (const Matrix& singular : {Matrix(1, 2, 2, 4, 0, 0), Matrix(0, 0, 0, 0, 0, 0)}) {
            for (const auto& [name, paint] : cases) {
                SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level));
                const std::string page = pageAtLevel(level, [&](PSDocument& document) {
                    paint(document);
                    document.setTransform(singular);
                    document.drawRectangle(0, 0, 50, 50, 0, 0);
                    document.drawEllipse(20, 20, 10, 10);
                    document.drawLine(0, 0, 50, 50);
                });
                EXPECT_EQ(kvpsTest::drawnBytes(page), unchanged);
                EXPECT_TRUE(kvpsTest::near(kvpsTest::renderedPage(page).at(75, 25), {0, 255, 0}));
            }
        }
    }
}

// Regression (finite values out of the interpreter's range): a pattern matrix of 1e20 kept
// Ghostscript busy, 1e38 entries, a 1e20 gradient coordinate or radius and a page of 1e7 points
// failed (rangecheck, limitcheck, configurationerror), and a page of 2^31 points overflowed the
// header's int. All are refused with nothing written; cells that come out smaller than 1e-4
// point paint nothing, as cells without area do.
TEST(PSRobustness, PaintAndPageNumbersBeyondTheInterpretersRangeAreRefused)
{
    using Call = std::function<void(PSDocument&)>;
    const std::vector<std::pair<const char*, Call>> refused = {
        {"pattern matrix 1e20", [](PSDocument& d) { d.setFill(bluePattern(d, 10, Matrix(1e20f, 0, 0, 1e20f, 0, 0))); }},
        {"pattern matrix 1e38", [](PSDocument& d) { d.setFill(bluePattern(d, 10, Matrix(1e38f, 0, 0, 1, 0, 0))); }},
        {"pattern offset 1e20", [](PSDocument& d) { d.setFill(bluePattern(d, 10, Matrix(1, 0, 0, 1, 0, 1e20f))); }},
        {"gradient coordinate 1e20",
         [](PSDocument& d) {
             SmartPtr<Brush> brush = redToBlue();
             static_cast<LinearGradientBrush&>(*brush).y1 = 1e20f;
             d.setFill(brush);
         }},
        {"radial radius 1e20", [](PSDocument& d) { d.setFill(radialOf(1e20f)); }},
        {"gradient matrix 1e20",
         [](PSDocument& d) {
             SmartPtr<Brush> brush = redToBlue();
             static_cast<GradientBrush&>(*brush).setMatrix(Matrix(1e20f, 0, 0, 1, 0, 0));
             d.setStroke(strokeOf(brush));
         }},
    };
    for (const int level : {2, 3}) {
        const std::string unchanged = kvpsTest::drawnBytes(pageAtLevel(level, [](PSDocument&) {}));
        for (const auto& [name, paint] : refused) {
            SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level));
            const std::string page = pageAtLevel(level, [&](PSDocument& document) {
                paint(document);
                EXPECT_THROW(document.drawRectangle(0, 0, 50, 50, 0, 0), Core::InvalidArgumentException);
            });
            EXPECT_EQ(kvpsTest::drawnBytes(page), unchanged);
        }
    }
    EXPECT_THROW(bluePattern(*OpenDocument().document, 1e20f), Core::InvalidArgumentException) << "cell size";

    OpenDocument open;
    for (const SizeF& size : {SizeF(1e7f, 100), SizeF(100, 2147483648.0f), SizeF(3e9f, 3e9f)})
        EXPECT_THROW(open.document->startPage(size), Core::InvalidArgumentException);
    open.document->startPage(SizeF(524288, 10));
    open.document->endDocument();
    EXPECT_NE(open.written().find("%%BoundingBox: 0 0 524288 10\r\n"), std::string::npos);

    for (const int level : {2, 3}) {
        for (const auto& [cell, matrix] :
             {std::pair{1e-6f, Matrix()}, std::pair{10.0f, Matrix(1e-20f, 0, 0, 1e-20f, 0, 0)},
              std::pair{10.0f, Matrix(1e-6f, 0, 0, 1, 0, 0)}}) {
            SCOPED_TRACE("tiny cell at level " + std::to_string(level));
            const std::string page = pageAtLevel(level, [&](PSDocument& document) {
                document.setFill(bluePattern(document, cell, matrix));
                document.drawRectangle(0, 0, 50, 50, 0, 0);
            });
            const kvpsTest::Raster raster = kvpsTest::renderedPage(page);
            EXPECT_TRUE(kvpsTest::near(raster.at(25, 25), {255, 255, 255})) << kvpsTest::describe(raster.at(25, 25));
            EXPECT_TRUE(kvpsTest::near(raster.at(75, 25), {0, 255, 0}));
        }
    }
}

// Regression (found by random drawing, seed 9696): a cell big enough where a fragment or cell
// selects it can be made too small by where that fragment or cell is placed, which is unknown
// when it is recorded; makepattern failed there (rangecheck). Placed so, the pattern paints
// nothing; placed where it can be made, it paints.
TEST(PSRobustness, PatternInAFragmentOrCellPlacedTooSmallPaintsNothing)
{
    using Draw = std::function<void(PSDocument&)>;
    const std::vector<std::pair<const char*, Draw>> cases = {
        {"fragment placed at 1e-6",
         [](PSDocument& document) {
             const SmartPtr<IOutputContext> fragment = document.createDocumentFragment(100, 50);
             fragment->setStroke(nullptr);
             fragment->setFill(bluePattern(document, 10));
             fragment->drawRectangle(0, 0, 50, 50, 0, 0);
             document.drawDocumentFragment(fragment);
             document.setTransform(Matrix(1e-6f, 0, 0, 1e-6f, 60, 10));
             document.drawDocumentFragment(fragment);
         }},
        {"cell of a one-point step holding a cell of 10",
         [](PSDocument& document) {
             document.setFill(bluePattern(document, 10));
             document.drawRectangle(0, 0, 50, 50, 0, 0);
             const SmartPtr<IOutputContext> outer = document.createPatternOutputContext(1e6f, 1e6f);
             outer->setStroke(nullptr);
             outer->setFill(bluePattern(document, 10));
             outer->drawRectangle(0, 0, 1e6f, 1e6f, 0, 0);
             SmartPtr<PatternBrush> pattern(new PatternBrush(outer));
             pattern->setMatrix(Matrix(1e-6f, 0, 0, 1e-6f, 0, 0));
             document.setFill(SmartPtr<Brush>(pattern.get()));
             document.drawRectangle(60, 10, 30, 30, 0, 0);
         }},
    };
    for (const int level : {2, 3}) {
        for (const auto& [name, draw] : cases) {
            SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level));
            const kvpsTest::Raster raster = kvpsTest::renderedPage(pageAtLevel(level, draw));
            EXPECT_TRUE(kvpsTest::near(raster.at(25, 25), {0, 0, 255})) << kvpsTest::describe(raster.at(25, 25));
            EXPECT_TRUE(kvpsTest::near(raster.at(75, 25), {0, 255, 0}));
        }
    }
}

// Regression (found by random drawing): a level-2 gradient whose clip leaves nothing to paint
// fell back to a cell of one user unit; under a scale of 1e-4 that cell is far below a device
// pixel and makepattern failed with rangecheck (at 18 dpi). The empty cell is 16 device pixels.
TEST(PSRobustness, LevelTwoGradientWithNothingToPaintUnderATinyScaleRenders)
{
    PSSettings settings;
    settings.languageLevel = 2;
    const kvpsTest::FixedClock clock;
    const std::string page = kvpsTest::pageBytes(settings, SizeF(100, 140), [](PSDocument& document) {
        document.setStroke(nullptr);
        document.setClip({PathCommand::rectangle(60, 0, 30, 130, 0, 0), PathCommand::rectangle(0, 0, 40, 40, 0, 0)});
        document.setTransform(Matrix(1e-4f, 0, 0, 1e-4f, 17, 11));
        for (const bool text : {false, true}) {
            document.setFill(redToBlue());
            if (text) {
                document.setFont(SmartPtr<Font>(new Font(Core::String("Helvetica"), false, false, 24)));
                document.drawText(Core::String("abc"), 3, -136, 61, 0, false);
            } else {
                document.drawEllipse(50, 50, 40, 40);
            }
        }
    });
    for (const int dpi : {18, 72}) {
        const kvpsTest::RenderResult result = kvpsTest::render(page, dpi);
        EXPECT_EQ(result.error, "") << dpi << " dpi";
        EXPECT_EQ(result.pages.size(), 1u);
    }
}

// Regression (found by random drawing, seed 431): an empty path in a clip list wrote nothing
// before its clip operator, which then clipped with the entry before it again; Ghostscript
// crashed on that (segmentation fault at 18 dpi). An empty path has no area: it clips to nothing,
// as it already did as the first entry.
TEST(PSRobustness, EmptyPathInAClipListClipsToNothing)
{
    const kvpsTest::FixedClock clock;
    const SmartPtr<Path> empty(new Path);
    const std::vector<Core::Vector<SmartPtr<Path>>> clips = {
        {PathCommand::rectangle(0, 0, 100, 50, 20, 10), empty},
        {PathCommand::rectangle(0, 0, 100, 50, 20, 10), PathCommand::rectangle(5, 5, 90, 2.2f, 0, 0), empty},
        {empty, PathCommand::rectangle(0, 0, 100, 50, 0, 0)},
    };
    for (const bool inFragment : {false, true}) {
        for (size_t c = 0; c < clips.size(); ++c) {
            SCOPED_TRACE("clip list " + std::to_string(c) + (inFragment ? " in a fragment" : ""));
            const std::string page = kvpsTest::pageBytes(PSSettings(), SizeF(100, 50), [&](PSDocument& document) {
                document.setStroke(nullptr);
                if (inFragment) {
                    const SmartPtr<IOutputContext> fragment = document.createDocumentFragment(100, 50);
                    fragment->setClip(clips[c]);
                    fillSquare(*fragment, rgb(255, 0, 0), 10);
                    document.drawDocumentFragment(fragment);
                } else {
                    document.setClip(clips[c]);
                    fillSquare(document, rgb(255, 0, 0), 10);
                }
            });
            for (const int dpi : {18, 72}) {
                const kvpsTest::RenderResult result = kvpsTest::render(page, dpi);
                ASSERT_EQ(result.error, "") << dpi << " dpi";
                ASSERT_EQ(result.pages.size(), 1u);
                EXPECT_FALSE(result.pages[0].hasInk(0, 0, 100, 50)) << "nothing is drawn through an empty clip";
            }
        }
    }
}

namespace {

SmartPtr<Stroke> dashedStroke(std::vector<float> dashes)
{
    SmartPtr<Stroke> stroke(new Stroke);
    stroke->setThickness(1);
    stroke->setDashArray(Core::Vector<float>(dashes.begin(), dashes.end()));
    return stroke;
}

SmartPtr<Path> zigzag(float reach)
{
    SmartPtr<Path> path(new Path);
    path->moveTo(10, 10);
    path->lineTo(reach, 20);
    path->curveTo(30, reach, 40, 10, 50, 20);
    path->close();
    return path;
}

} // namespace

// Regression (dashes along huge paths): a dashed stroke along a line from (1e30, 10) to
// (10, 1e30) kept the interpreter busy for minutes, as does any stroke of tens of millions of
// dashes. A stroke of more than a million dashes along its outline is refused before anything
// of the call (its fill too) is written; fewer, a solid stroke, or dashes of length 0 draw.
TEST(PSRobustness, DashedStrokesOfMoreThanAMillionDashesAreRefused)
{
    const struct {
        const char* name;
        std::vector<float> dashes;
        std::function<void(PSDocument&)> draw;
        bool refused;
    } cases[] = {
        {"line to 1e30", {3, 3}, [](PSDocument& d) { d.drawLine(1e30f, 10, 10, 1e30f); }, true},
        {"rectangle 1e30 wide", {3, 3}, [](PSDocument& d) { d.drawRectangle(10, 10, 1e30f, 20, 0, 0); }, true},
        {"rounded rectangle 1e7 high", {1, 1}, [](PSDocument& d) { d.drawRectangle(10, 10, 20, 1e7f, 2, 2); }, true},
        {"ellipse of radius 1e7", {1, 1}, [](PSDocument& d) { d.drawEllipse(50, 25, 1e7f, 10); }, true},
        {"path reaching 1e30", {5, 1, 2}, [](PSDocument& d) { d.drawPath(zigzag(1e30f)); }, true},
        {"tiny dashes along a short line", {1e-5f}, [](PSDocument& d) { d.drawLine(0, 25, 100, 25); }, true},
        {"a thousand dashes", {0.1f}, [](PSDocument& d) { d.drawLine(0, 25, 100, 25); }, false},
        {"path of a page's extent", {5, 1, 2}, [](PSDocument& d) { d.drawPath(zigzag(90)); }, false},
        {"dashes of length 0 are a solid line", {0, 0}, [](PSDocument& d) { d.drawLine(1e30f, 10, 10, 1e30f); }, false},
        {"undashed", {}, [](PSDocument& d) { d.drawRectangle(10, 10, 1e30f, 20, 0, 0); }, false},
    };
    const SmartPtr<Brush> green = rgb(0, 255, 0);
    // The square after the call is drawn without stroke in both.
    const std::string unchanged = pageAround([](PSDocument& document) { document.setStroke(nullptr); }, green);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool refused = false;
        const std::string page = pageAround(
            [&](PSDocument& document) {
                document.setFill(rgb(0, 0, 255));
                document.setStroke(dashedStroke(c.dashes));
                try {
                    c.draw(document);
                } catch (const Core::InvalidArgumentException&) {
                    refused = true;
                }
                document.setStroke(nullptr);
            },
            green);
        EXPECT_EQ(refused, c.refused);
        if (c.refused) {
            EXPECT_EQ(kvpsTest::drawnBytes(page), kvpsTest::drawnBytes(unchanged)) << "nothing of the call is written";
        }
        EXPECT_TRUE(kvpsTest::near(kvpsTest::renderedPage(page).at(75, 25), {0, 255, 0}));
    }
}
