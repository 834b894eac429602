// Compositing in converted pages: translucency on blank paper is flattened into plain colours;
// anything else the PostScript cannot composite, and shadings without a brush of the library, is
// a raster of its region only. Each page must share its ink with Ghostscript's rendering of the
// PDF, without a warning.

#include "pdf2ps/ConverterRun.h"
#include "pdf2ps/MinimalPdf.h"
#include "pdf2ps/PageComparison.h"
#include "support/Ghostscript.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace kvpsTest {

namespace {

// Graphics states: half opacity for fills and strokes; Multiply; Difference.
const std::string graphicsStates =
    "/ExtGState << /Half << /ca 0.5 /CA 0.5 >> /Multiply << /BM /Multiply >> "
    "/Difference << /BM /Difference >> >>";

MinimalPdf onePage(const std::string& content, const std::string& resources = graphicsStates)
{
    MinimalPdf pdf;
    pdf.addPage({content, resources});
    return pdf;
}

// Translucent fills, strokes, text and an image, each on paper nothing else paints.
MinimalPdf translucencyOnPaper()
{
    MinimalPdf pdf;
    const int image = pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
        "/Filter /ASCIIHexDecode",
        hexOf({255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0}));
    pdf.addPage(
        {"0 0 1 rg 10 10 60 60 re f\n"
         "q /Half gs 1 0 0 rg 100 10 90 60 re f 0 0.5 0 RG 8 w 20 100 m 70 100 l S Q\n"
         "q /Half gs BT /F1 30 Tf 100 100 Td (Ab) Tj ET Q\n"
         "q /Half gs 60 0 0 50 20 140 cm /Im1 Do Q\n",
         graphicsStates
             + " /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
               "/XObject << /Im1 "
             + std::to_string(image) + " 0 R >>"});
    return pdf;
}

// A translucent square half over a blue one, and a black bar far from both.
MinimalPdf translucencyOnColour()
{
    return onePage("0 0 1 rg 10 10 80 80 re f\nq /Half gs 1 0 0 rg 50 50 80 80 re f Q\n0 g 150 150 40 40 re f\n");
}

// A translucent tiling pattern over a blue square: the pattern's area over the square.
MinimalPdf translucentPatternOnColour()
{
    MinimalPdf pdf;
    const int cell = pdf.addStream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 /Resources << >>",
        "1 0 0 rg 0 0 10 20 re f");
    pdf.addPage({"0 0 1 rg 10 10 80 80 re f\nq /Half gs /Pattern cs /P1 scn 50 50 100 100 re f Q\n",
                 graphicsStates + " /Pattern << /P1 " + std::to_string(cell) + " 0 R >>"});
    return pdf;
}

// A cell whose box is a thousand steps wide: a raster of the pattern's area, not tens of
// thousands of tiles.
MinimalPdf cellFarLargerThanItsStep()
{
    MinimalPdf pdf;
    const int cell = pdf.addStream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1000 1000] /XStep 4 /YStep 4 /Resources << >>",
        "1 0 0 rg 0 0 2 2 re f 0 0 1 rg 500 500 2 2 re f");
    pdf.addPage({"0 g 0 0 20 20 re f\n/Pattern cs /P1 scn 20 20 160 160 re f\n",
                 "/Pattern << /P1 " + std::to_string(cell) + " 0 R >>"});
    return pdf;
}

MinimalPdf blendModes()
{
    return onePage(
        "0 0 1 rg 10 10 120 120 re f\n"
        "q /Multiply gs 1 1 0 rg 60 60 120 40 re f Q\n"
        "q /Difference gs 1 0 0 rg 60 110 120 60 re f Q\n");
}

// A red square through a luminosity mask that lets its left half show, over a green bar.
MinimalPdf softMask()
{
    MinimalPdf pdf;
    const int mask = pdf.addStream(
        "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency "
        "/CS /DeviceGray >>",
        "0 g 0 0 200 200 re f 1 g 20 20 80 160 re f");
    pdf.addPage(
        {"0 1 0 rg 0 90 200 20 re f\nq /Masked gs 1 0 0 rg 20 20 160 160 re f Q\n0 0 1 rg 150 10 40 20 re f\n",
         "/ExtGState << /Masked << /SMask << /Type /Mask /S /Luminosity /G " + std::to_string(mask) + " 0 R >> >> >>"});
    return pdf;
}

// Groups: one at opacity 1 drawn through as it is; one at half opacity, whose overlapping
// squares must not show through each other; a knockout group of translucent squares, apart
// (where they overlap, the PDF's renderer draws them as in a plain group: Ghostscript knocks out).
MinimalPdf groups()
{
    MinimalPdf pdf;
    const std::string squares = "1 0 0 rg 0 0 40 40 re f 0 0 1 rg 20 20 40 40 re f";
    const int plain =
        pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 60 60] /Group << /S /Transparency >>", squares);
    const int whole =
        pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 60 60] /Group << /S /Transparency /I true >>", squares);
    const int knockout = pdf.addStream(
        "/Type /XObject /Subtype /Form /BBox [0 0 60 60] /Group << /S /Transparency /K true >> "
        "/Resources << "
            + graphicsStates + " >>",
        "/Half gs 1 0 0 rg 0 0 25 25 re f 0 0 1 rg 30 30 25 25 re f");
    pdf.addPage(
        {"0 0.6 0 rg 0 0 200 30 re f 0 170 200 30 re f\n"
         "q 1 0 0 1 10 10 cm /Plain Do Q\nq /Half gs 1 0 0 1 80 10 cm /Whole Do Q\n"
         "q 1 0 0 1 60 120 cm /Knockout Do Q\n",
         graphicsStates + " /XObject << /Plain " + std::to_string(plain) + " 0 R /Whole " + std::to_string(whole)
             + " 0 R /Knockout " + std::to_string(knockout) + " 0 R >>"});
    return pdf;
}

// An image whose soft mask fades it from left to right, on paper or half over a blue bar.
MinimalPdf softMaskedImage(bool onColour)
{
    MinimalPdf pdf;
    const int mask = pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 4 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
        hexOf({255, 170, 85, 0}));
    const int image = pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Filter /ASCIIHexDecode /SMask "
            + std::to_string(mask) + " 0 R",
        hexOf({255, 0, 0, 0, 160, 0, 0, 0, 255, 200, 200, 0}));
    pdf.addPage({std::string(onColour ? "0 0 1 rg 0 80 200 40 re f\n" : "") + "q 160 0 0 160 20 20 cm /Im1 Do Q\n",
                 "/XObject << /Im1 " + std::to_string(image) + " 0 R >>"});
    return pdf;
}

// A Gouraud triangle (type 4) and a Coons patch (type 6) over a black bar, in 8-bit coordinates
// of the page.
MinimalPdf meshShadings()
{
    MinimalPdf pdf;
    const std::string entries =
        "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
        "/Decode [0 255 0 255 0 1 0 1 0 1] /Filter /ASCIIHexDecode";
    const int triangle = pdf.addStream("/ShadingType 4 " + entries,
                                       hexOf({0, 10, 110, 255, 0, 0, 0, 90, 110, 0, 255, 0, 0, 50, 190, 0, 0, 255}));
    const int patch =
        pdf.addStream("/ShadingType 6 " + entries,
                      hexOf({0,   110, 20,  140, 20,  160, 20,  190, 20, 190, 40,  190, 70, 190, 90,  160, 90,  140, 90,
                             110, 90,  110, 70,  110, 40,  255, 0,   0,  0,   255, 0,   0,  0,   255, 255, 255, 0}));
    pdf.addPage({"0 g 0 95 200 10 re f\n/Sh1 sh /Sh2 sh\n",
                 "/Shading << /Sh1 " + std::to_string(triangle) + " 0 R /Sh2 " + std::to_string(patch) + " 0 R >>"});
    return pdf;
}

// A radial shading from a focus inside its outer circle, extended: a raster of its clip.
MinimalPdf focalRadialShading()
{
    return onePage("q 10 10 180 180 re W n /Sh1 sh Q\n",
                   "/Shading << /Sh1 << /ShadingType 3 /ColorSpace /DeviceRGB /Coords [70 60 0 90 80 70] "
                   "/Extend [true true] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0 1] /N 1 >> "
                   ">> >>");
}

// A stroke painted with a shading: poppler clips the shading to the stroke's outline.
MinimalPdf shadedStroke()
{
    return onePage("0 0 0 rg 0 0 200 20 re f\n/Pattern CS /P0 SCN 12 w 20 40 m 100 180 l 180 40 l S\n",
                   "/Pattern << /P0 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
                   "/Coords [20 0 180 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] "
                   "/N 1 >> >> >> >>");
}

// Translucent squares each on an opaque one, each pair overlapping the last: every opaque square
// needs the region before it rendered.
std::string manyRegionsContent(int count)
{
    std::string content;
    for (int index = 0; index < count; ++index) {
        const std::string at = std::to_string(5 + 15 * index) + " " + std::to_string(5 + 15 * index);
        content += "0 0 1 rg " + at + " 30 30 re f q /Half gs 1 0 0 rg " + at + " 20 20 re f Q\n";
    }
    return content;
}

MinimalPdf manyRegions(int count)
{
    return onePage(manyRegionsContent(count));
}

struct Conversion {
    std::string postScript;
    std::string messages;
    std::vector<Raster> reference;
    std::vector<Raster> converted;
};

Conversion convert(const MinimalPdf& source, std::vector<std::string> options = {})
{
    const TemporaryFolder folder;
    const std::string pdf = source.bytes();
    writeFile(folder.file("in.pdf"), pdf);
    options.push_back(folder.file("in.pdf").string());
    options.push_back(folder.file("out.ps").string());
    const ConverterResult run = runConverter(options);
    EXPECT_EQ(run.exitCode, 0) << run.messages;
    Conversion conversion{readFile(folder.file("out.ps")), run.messages, renderOrFail(pdf), {}};
    conversion.converted = renderOrFail(conversion.postScript);
    return conversion;
}

// How many region rasters the PostScript holds: images wider than the fixtures' own (at most 4
// pixels), each in a resource of its own.
int regionRastersIn(const std::string& postScript)
{
    int count = 0;
    for (size_t at = postScript.find("/ImageType 1"); at != std::string::npos;
         at = postScript.find("/ImageType 1", at + 1)) {
        const size_t width = postScript.find("/Width ", at);
        count += width != std::string::npos && std::stoi(postScript.substr(width + 7, 8)) > 4 ? 1 : 0;
    }
    return count;
}

Raster crop(const Raster& page, int x, int y, int width, int height)
{
    Raster part{width, height, page.dpi, {}};
    for (int row = y; row < y + height; ++row) {
        const auto start = page.rgb.begin() + (static_cast<long>(row) * page.width + x) * 3;
        part.rgb.insert(part.rgb.end(), start, start + width * 3);
    }
    return part;
}

struct CompositingCase {
    const char* name;
    std::function<MinimalPdf()> make;
    // Region rasters the page takes: none where the compositing is on blank paper, one for each
    // part apart from the others.
    int rasters;
};

void PrintTo(const CompositingCase& compositingCase, std::ostream* out)
{
    *out << compositingCase.name;
}

class ConverterCompositingTest : public testing::TestWithParam<CompositingCase> {};

TEST_P(ConverterCompositingTest, PageLooksAsThePdfWithRastersOnlyWhereNeeded)
{
    // Time enough for every render: under sanitizers on a busy machine the costliest page's
    // renders took longer than the default allowance.
    const Conversion conversion = convert(GetParam().make(), {"-rtime", "3600"});
    EXPECT_EQ(conversion.messages, "") << "the fallback draws it as it is";
    EXPECT_EQ(regionRastersIn(conversion.postScript), GetParam().rasters);
    ASSERT_EQ(conversion.reference.size(), 1u);
    ASSERT_EQ(conversion.converted.size(), 1u);
    const Raster& reference = conversion.reference[0];
    const Raster blank{reference.width, reference.height, 72, std::vector<uint8_t>(reference.rgb.size(), 255)};
    EXPECT_LT(sharedInk(reference, blank), 0.5) << "the fixture paints";
    EXPECT_GE(sharedInk(reference, conversion.converted[0]), 0.99);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConverterCompositingTest,
    testing::Values(CompositingCase{"TranslucencyOnPaper", translucencyOnPaper, 0},
                    CompositingCase{"TranslucencyOnColour", translucencyOnColour, 1},
                    CompositingCase{"TranslucentPatternOnColour", translucentPatternOnColour, 1},
                    CompositingCase{"CellFarLargerThanItsStep", cellFarLargerThanItsStep, 1},
                    CompositingCase{"BlendModes", blendModes, 2}, CompositingCase{"SoftMask", softMask, 1},
                    CompositingCase{"Groups", groups, 2}, CompositingCase{"ShadedStroke", shadedStroke, 1},
                    CompositingCase{"MeshShadings", meshShadings, 2},
                    CompositingCase{"FocalRadialShading", focalRadialShading, 1},
                    CompositingCase{"SoftMaskedImageOnPaper", [] { return softMaskedImage(false); }, 0},
                    CompositingCase{"SoftMaskedImageOnColour", [] { return softMaskedImage(true); }, 1},
                    CompositingCase{"RegionsWithinTheAllowance", [] { return manyRegions(4); }, 4},
                    CompositingCase{"RegionsBeyondTheAllowance", [] { return manyRegions(11); }, 9}),
    [](const testing::TestParamInfo<CompositingCase>& info) { return std::string(info.param.name); });

// Flattened over white, a half-opaque red is the PDF's pink, exactly.
TEST(ConverterCompositing, TranslucencyOnPaperIsFlattenedExactly)
{
    const Conversion conversion = convert(translucencyOnPaper(), {"-q"});
    ASSERT_EQ(conversion.converted.size(), 1u);
    EXPECT_TRUE(near(conversion.converted[0].at(145, 160), Rgb{255, 128, 128}, 2))
        << describe(conversion.converted[0].at(145, 160));
    EXPECT_TRUE(near(conversion.converted[0].at(145, 160), conversion.reference[0].at(145, 160), 2));
}

// At a coarse resolution the region's raster shows its pixels; the rest of the page stays
// vector-sharp.
TEST(ConverterCompositing, OnlyTheRegionIsRastered)
{
    const Conversion conversion = convert(translucencyOnColour(), {"-q", "-r", "9"});
    ASSERT_EQ(conversion.converted.size(), 1u);
    const Raster& reference = conversion.reference[0];
    const Raster& converted = conversion.converted[0];
    EXPECT_GE(sharedInk(crop(reference, 140, 0, 60, 60), crop(converted, 140, 0, 60, 60)), 0.99)
        << "the black bar is drawn as a vector";
    EXPECT_LT(sharedInk(crop(reference, 40, 60, 100, 100), crop(converted, 40, 60, 100, 100)), 0.99)
        << "the squares are a raster of 8-point pixels";
}

// Each page renders its own regions, in its own (here turned) space, with an allowance of its own.
TEST(ConverterCompositing, RegionsComeFromTheirOwnPage)
{
    MinimalPdf pdf;
    pdf.addPage({manyRegionsContent(11), graphicsStates});
    pdf.addPage(
        {"0 0.5 0 rg 10 10 100 60 re f q /Half gs 1 0 0 rg 60 30 100 50 re f Q\n", graphicsStates, "0 0 200 100", 90});
    const Conversion conversion = convert(pdf, {"-q"});
    EXPECT_EQ(regionRastersIn(conversion.postScript), 10);
    ASSERT_EQ(conversion.reference.size(), 2u);
    ASSERT_EQ(conversion.converted.size(), 2u);
    for (size_t page = 0; page < 2; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        EXPECT_GE(sharedInk(conversion.reference[page], conversion.converted[page]), 0.99);
    }
}

// Twenty translucent squares apart, after all the paint under them: at the page's end they are
// rendered in a few rasters, not twenty and not one over the whole page.
TEST(ConverterCompositing, ScatteredRegionsAreMergedIntoAFewRasters)
{
    std::string under;
    std::string over;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 4; ++column) {
            const std::string at = std::to_string(10 + 48 * column) + " " + std::to_string(10 + 38 * row);
            under += "0 0 1 rg " + at + " 20 20 re f\n";
            over += "1 0 0 rg " + at + " 10 10 re f\n";
        }
    }
    const Conversion conversion = convert(onePage(under + "/Half gs " + over), {"-q"});
    const int rasters = regionRastersIn(conversion.postScript);
    EXPECT_GT(rasters, 1);
    EXPECT_LE(rasters, 8);
    ASSERT_EQ(conversion.converted.size(), 1u);
    EXPECT_GE(sharedInk(conversion.reference[0], conversion.converted[0]), 0.99);
}

// A pattern cell is no part of the page, so no raster stands in for compositing there: it is
// drawn as Normal, flattened over white, and said so.
TEST(ConverterCompositing, CompositingInAPatternCellIsWarned)
{
    MinimalPdf pdf;
    const int cell = pdf.addStream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
        "/Resources << "
            + graphicsStates + " >>",
        "1 0 0 rg 0 0 20 20 re f /Half gs 0 0 1 rg 5 5 10 10 re f");
    pdf.addPage({"/Pattern cs /P1 scn 10 10 180 180 re f\n", "/Pattern << /P1 " + std::to_string(cell) + " 0 R >>"});
    const Conversion conversion = convert(pdf);
    EXPECT_NE(
        conversion.messages.find("compositing in a pattern cell drawn as Normal, translucency flattened over white"),
        std::string::npos)
        << conversion.messages;
    EXPECT_EQ(regionRastersIn(conversion.postScript), 0);
    ASSERT_EQ(conversion.converted.size(), 1u);
    EXPECT_TRUE(near(conversion.converted[0].at(102, 98), Rgb{255, 0, 0}, 8)) << "the cell is drawn";
}

// A cell far larger than its step, which poppler's renderer draws as a form a step (tens of
// thousands of fills here, minutes of work): the page's renders stop when their time is spent,
// with a warning, and the conversion ends.
TEST(ConverterCompositing, RendersOfAPageStopWhenTheirTimeIsSpent)
{
    std::string fills;
    for (int i = 0; i < 40; ++i)
        fills += "0 0 1 rg 0 0 120 90 re f ";
    MinimalPdf pdf;
    const int cell = pdf.addStream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 120 90] /XStep 1 /YStep 1 /Resources << >>", fills);
    pdf.addPage({"/Pattern cs /P1 scn 0 0 200 200 re f\n", "/Pattern << /P1 " + std::to_string(cell) + " 0 R >>"});
    const TemporaryFolder folder;
    writeFile(folder.file("in.pdf"), pdf.bytes());
    // One second of renders rather than the default ten: the test waits less for the same cut.
    const ConverterResult run =
        runConverter({"-rtime", "1", folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    EXPECT_NE(run.messages.find("raster region cut short, part of it is missing: the renders of page 1"),
              std::string::npos)
        << run.messages;
    EXPECT_EQ(renderOrFail(readFile(folder.file("out.ps"))).size(), 1u);
}

} // namespace

} // namespace kvpsTest
