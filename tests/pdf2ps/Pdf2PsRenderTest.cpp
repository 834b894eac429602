// Each PDF written here holds one feature; Ghostscript renders it and the converter's
// PostScript of it, and the two pages must share their ink.

#include "pdf2ps/ConverterRun.h"
#include "pdf2ps/EmbeddedFontPdfs.h"
#include "pdf2ps/MinimalPdf.h"
#include "pdf2ps/PageComparison.h"
#include "pdf2ps/PopplerPages.h"
#include "support/Ghostscript.h"
#include "support/JpegFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>

namespace kvpsTest {

namespace {

MinimalPdf onePage(const std::string& content, const std::string& resources = "")
{
    MinimalPdf pdf;
    pdf.addPage({content, resources});
    return pdf;
}

const std::string filledRectanglesContent =
    "1 0 0 rg 10 10 80 50 re f\n0.4 g 110 10 80 50 re f\n0 1 0 0 k 10 110 80 50 re f\n"
    "0 0 1 rg 110 110 m 190 110 l 150 190 l h f\n";

MinimalPdf filledRectangles()
{
    return onePage(filledRectanglesContent);
}

MinimalPdf strokedPaths()
{
    return onePage(
        "0 0 1 RG 6 w 1 J 20 20 m 100 150 l 180 30 l S\n"
        "1 0 0 RG 3 w [9 5] 0 d 20 180 m 180 180 l S\n"
        "0 0.5 0 RG 2 w [] 0 d 40 100 m 60 60 100 140 160 100 c S\n");
}

MinimalPdf clips()
{
    return onePage(
        "q 50 50 100 100 re W n 1 0 0 rg 0 0 200 200 re f Q\n"
        "q 20 20 m 60 20 l 40 60 l h W n 0 0 1 rg 0 0 200 200 re f Q\n"
        "0 g 160 160 30 30 re f\n");
}

// A star clipped with the even-odd rule: its middle stays unpainted, which the non-zero rule
// would fill.
MinimalPdf evenOddClip()
{
    return onePage("q 100 180 m 40 20 l 190 120 l 10 120 l 160 20 l h W* n 0 0.5 1 rg 0 0 200 200 re f Q\n");
}

MinimalPdf evenOddFill()
{
    return onePage("0.8 0.4 0 rg 100 180 m 40 20 l 190 120 l 10 120 l 160 20 l h f*\n");
}

MinimalPdf images()
{
    MinimalPdf pdf;
    std::vector<unsigned char> rgb;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            rgb.push_back(static_cast<unsigned char>(60 * x));
            rgb.push_back(static_cast<unsigned char>(60 * y));
            rgb.push_back(200);
        }
    }
    const int image = pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
        hexOf(rgb));
    const int indexed = pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace [/Indexed "
        "/DeviceRGB 1 <ff000000ff00>] /BitsPerComponent 8 /Filter /ASCIIHexDecode",
        hexOf({0, 1, 1, 0}));
    const int mask = pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 8 /Height 2 /ImageMask true "
        "/BitsPerComponent 1 /Filter /ASCIIHexDecode",
        hexOf({0x0f, 0xf0}));
    // The same stencil with its polarity turned round: it paints where the other leaves the
    // page alone.
    const int inverted = pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 8 /Height 2 /ImageMask true /Decode [1 0] "
        "/BitsPerComponent 1 /Filter /ASCIIHexDecode",
        hexOf({0x0f, 0xf0}));
    pdf.addPage(
        {"q 80 0 0 80 10 110 cm /Im1 Do Q\nq 80 0 0 80 110 110 cm /Im2 Do Q\n"
         "0 0.6 0 rg q 180 0 0 40 10 20 cm /Im3 Do Q\n"
         "q 40 0 0 40 80 70 cm BI /W 2 /H 2 /CS /G /BPC 8 /F /AHx ID 00ff8040> EI Q\n"
         "0.8 0 0.4 rg q 180 0 0 10 10 5 cm /Im4 Do Q\n",
         "/XObject << /Im1 " + std::to_string(image) + " 0 R /Im2 " + std::to_string(indexed) + " 0 R /Im3 "
             + std::to_string(mask) + " 0 R /Im4 " + std::to_string(inverted) + " 0 R >>"});
    return pdf;
}

MinimalPdf text()
{
    return onePage(
        "BT /F1 24 Tf 20 150 Td (Hello PDF) Tj ET\n"
        "BT /F2 18 Tf 1 0 0 rg 20 100 Td 2 Tr 0 0 1 RG (Bold text) Tj ET\n"
        "BT /F3 14 Tf 0 g 0.7 0.7 -0.7 0.7 60 20 Tm (Turned) Tj ET\n",
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
        "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Bold >> "
        "/F3 << /Type /Font /Subtype /Type1 /BaseFont /Courier >> >>");
}

MinimalPdf shadings()
{
    return onePage("q 10 110 180 80 re W n /Sh1 sh Q\nq 10 10 180 90 re W n /Sh2 sh Q\n",
                   "/Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [30 0 170 0] /Extend [true true] "
                   "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> "
                   "/Sh2 << /ShadingType 3 /ColorSpace /DeviceGray /Coords [100 55 10 100 55 40] /Extend [false false] "
                   "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0.8] /N 1 >> >> >>");
}

// Stitched colour functions as typesetting programs write them: constant ends and two ramps
// whose joint lies on the line between the ends (sampled at the ends and the midpoint alone, the
// whole ramp looked straight and its constant parts were lost), over a domain other than [0 1];
// and a step between two constant pieces.
MinimalPdf stitchedShadings()
{
    const std::string ramp = "/FunctionType 2 /Domain [0 100] /N 1";
    return onePage("q 10 110 180 80 re W n /Sh1 sh Q\nq 10 10 180 80 re W n /Sh2 sh Q\n",
                   "/Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 0 190 0] /Domain [0 100] "
                   "/Function << /FunctionType 3 /Domain [0 100] /Bounds [25 50 75] /Encode [0 1 0 1 0 1 0 1] "
                   "/Functions [<< "
                       + ramp + " /C0 [0 0 1] /C1 [0 0 1] >> << " + ramp + " /C0 [0 0 1] /C1 [0.5 0 0.5] >> << " + ramp
                       + " /C0 [0.5 0 0.5] /C1 [1 0 0] >> << " + ramp
                       + " /C0 [1 0 0] /C1 [1 0 0] >>] >> >> "
                         "/Sh2 << /ShadingType 2 /ColorSpace /DeviceGray /Coords [10 0 190 0] "
                         "/Function << /FunctionType 3 /Domain [0 1] /Bounds [0.3] /Encode [0 1 0 1] /Functions [<< "
                         "/FunctionType 2 /Domain [0 1] /N 1 /C0 [0] /C1 [0] >> << /FunctionType 2 /Domain [0 1] /N 1 "
                         "/C0 [0.9] /C1 [0.9] >>] >> >> >>");
}

// Fonts without a program of their own, drawn by glyph name from the standard fonts: Symbol and
// ZapfDingbats, whose codes are no Unicode text, and a Differences encoding over Helvetica.
MinimalPdf standardFontsByGlyphName()
{
    return onePage(
        "BT /F1 20 Tf 10 160 Td (abgdW \\245\\304) Tj ET\n"
        "BT /F2 20 Tf 10 110 Td (3456nHI\\254) Tj ET\n"
        "BT /F3 20 Tf 10 60 Td (ABC\\200\\201) Tj ET\n",
        "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Symbol >> "
        "/F2 << /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >> "
        "/F3 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding "
        "/BaseEncoding /WinAnsiEncoding /Differences [65 /Aring /eacute /Ccedilla 128 /germandbls /thorn] >> >> "
        ">>");
}

// Type 3 glyphs are ordinary drawing; invisible text (mode 3) paints nothing.
MinimalPdf typeThreeAndInvisibleText()
{
    MinimalPdf pdf;
    const int square = pdf.addStream("", "12 0 0 0 10 10 d1 0 0 10 10 re f 2 2 m 8 8 l S");
    pdf.addPage(
        {"BT /T3 20 Tf 20 100 Td 1 0 0 rg (ABA) Tj ET\n"
         "BT /F1 30 Tf 3 Tr 20 40 Td (hidden) Tj ET\n",
         "/Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 10 10] /FontMatrix [0.1 0 0 0.1 0 0] "
         "/CharProcs << /sq "
             + std::to_string(square)
             + " 0 R >> /Encoding << /Type /Encoding /Differences [65 /sq 66 /sq] >> /FirstChar 65 "
               "/LastChar 66 /Widths [12 15] /Resources << >> >> "
               "/F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>"});
    return pdf;
}

// Glyphs in the clip modes clip what follows their text object: 7 only clips, 4 fills and clips,
// 5 strokes and clips (in a saved state, so the stroke after it is not clipped); text filled
// with a shading pattern shows the shading only inside its glyphs.
MinimalPdf textClipsAndPatternText()
{
    MinimalPdf pdf;
    pdf.addPage(
        {"q BT /F1 60 Tf 7 Tr 10 140 Td (CLIP) Tj ET 1 0 0 rg 0 130 200 60 re f Q\n"
         "q BT /F1 40 Tf 4 Tr 10 95 Td (Fill) Tj ET 0 0 1 rg 60 95 40 40 re f Q\n"
         "q BT /F1 40 Tf 5 Tr 1 w 110 95 Td (S) Tj ET 0 0.6 0 rg 100 95 100 40 re f Q\n"
         "0 0 1 RG 4 w 150 90 m 190 90 l S\n"
         "BT /Pattern cs /P0 scn /F1 50 Tf 10 20 Td (Shade) Tj ET\n",
         "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >> >> "
         "/Pattern << /P0 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
         "/Coords [10 0 180 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> "
         ">> >> >>"});
    return pdf;
}

// A stencil painted with a shading pattern: the shading shows only through the stencil (it
// flooded the page while the converter ignored the stencil's clip).
MinimalPdf stencilInAShadingPattern()
{
    MinimalPdf pdf;
    const int mask = pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 8 /Height 4 /ImageMask true /BitsPerComponent 1 "
        "/Filter /ASCIIHexDecode",
        hexOf({0xf0, 0xf0, 0x0f, 0x0f}));
    // An inline stencil in the same pattern, and a stroke after both.
    pdf.addPage(
        {"/Pattern cs /P0 scn q 160 0 0 80 20 60 cm /Im1 Do Q\n"
         "q 40 0 0 20 20 150 cm BI /IM true /W 8 /H 4 /BPC 1 /F /AHx ID f0f00f0f> EI Q\n"
         "0 0 1 RG 12 w 100 20 m 180 20 l S\n",
         "/XObject << /Im1 " + std::to_string(mask)
             + " 0 R >> /Pattern << /P0 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
               "/Coords [20 0 180 0] /Extend [true true] /Function << /FunctionType 2 /Domain [0 1] "
               "/C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> >>"});
    return pdf;
}

// A function-based shading, which the library has no brush for (a raster of its area), and a
// focal radial one.
MinimalPdf otherShadings()
{
    MinimalPdf pdf;
    // (x, y) -> (x, y, 0.5)
    const int function = pdf.addStream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ 0.5 }");
    pdf.addPage({"q 10 110 80 80 re W n /Sh1 sh Q\nq 10 10 180 90 re W n /Sh2 sh Q\n",
                 "/Shading << /Sh1 << /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] "
                 "/Matrix [80 0 0 80 10 110] /Function "
                     + std::to_string(function)
                     + " 0 R >> "
                       "/Sh2 << /ShadingType 3 /ColorSpace /DeviceRGB /Coords [60 40 5 100 55 45] /Extend [true true] "
                       "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0 1] /N 1 >> >> >>"});
    return pdf;
}

MinimalPdf softMaskedImage()
{
    MinimalPdf pdf;
    const int mask = pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Filter /ASCIIHexDecode",
        hexOf({255, 0, 0, 255}));
    const int image = pdf.addStream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Filter /ASCIIHexDecode /SMask "
            + std::to_string(mask) + " 0 R",
        hexOf({255, 0, 0, 0, 255, 0, 0, 0, 255, 200, 200, 0}));
    pdf.addPage({"0 0 1 rg 0 90 200 20 re f q 160 0 0 160 20 20 cm /Im1 Do Q\n",
                 "/XObject << /Im1 " + std::to_string(image) + " 0 R >>"});
    return pdf;
}

MinimalPdf separationColours()
{
    MinimalPdf pdf;
    // (cyan, magenta) -> (cyan, magenta, 0, 0)
    const int function = pdf.addStream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0 0 }");
    pdf.addPage(
        {"/CS0 cs 1 scn 10 10 80 80 re f 0.5 scn 110 10 80 80 re f\n"
         "/CS1 cs 0.2 0.9 scn 10 110 80 80 re f\n",
         "/ColorSpace << /CS0 [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
         "/C0 [0 0 0 0] /C1 [0 1 0.5 0] /N 1 >>] /CS1 [/DeviceN [/Cyan /Magenta] /DeviceCMYK "
             + std::to_string(function) + " 0 R] >>"});
    return pdf;
}

// DCT-encoded images in grey, RGB and CMYK (the last with Adobe's inverted inks, which a PDF
// marks with its Decode array): the converter hands their JPEG bytes on as they are.
MinimalPdf jpegImages()
{
    MinimalPdf pdf;
    const auto jpegStream = [&](int components, const char* space, const char* decode, bool adobe) {
        const std::vector<uint8_t> jpeg =
            encodeJpeg(24, 16, components, photoSamples(24, 16, components), JpegCoding::Baseline, adobe);
        return pdf.addStream(std::string("/Type /XObject /Subtype /Image /Width 24 /Height 16 /ColorSpace ") + space
                                 + " /BitsPerComponent 8 " + decode + "/Filter [/ASCIIHexDecode /DCTDecode]",
                             hexOf(std::vector<unsigned char>(jpeg.begin(), jpeg.end())));
    };
    const int grey = jpegStream(1, "/DeviceGray", "", false);
    const int rgb = jpegStream(3, "/DeviceRGB", "", false);
    const int cmyk = jpegStream(4, "/DeviceCMYK", "/Decode [1 0 1 0 1 0 1 0] ", true);
    pdf.addPage({"q 90 0 0 60 5 130 cm /Im1 Do Q\nq 90 0 0 60 105 130 cm /Im2 Do Q\nq 90 0 0 60 55 40 cm /Im3 Do Q\n",
                 "/XObject << /Im1 " + std::to_string(grey) + " 0 R /Im2 " + std::to_string(rgb) + " 0 R /Im3 "
                     + std::to_string(cmyk) + " 0 R >>"});
    return pdf;
}

MinimalPdf tilingPatterns()
{
    MinimalPdf pdf;
    const int plain = pdf.addStream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 "
        "/YStep 20 /Resources << >>",
        "1 0 0 rg 0 0 10 10 re f 0 0 1 rg 10 10 10 10 re f");
    // A cell box away from the origin, under a scaling and shifting pattern matrix.
    const int moved = pdf.addStream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [5 5 17 17] /XStep 12 "
        "/YStep 12 /Matrix [1.5 0 0 1.5 3 7] /Resources << >>",
        "0 0.6 0 rg 5 5 6 6 re f 0 0 0 rg 11 5 3 12 re f");
    // Uncoloured: poppler repeats the cell itself, in the colour given with it.
    const int uncoloured = pdf.addStream(
        "/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 "
        "/YStep 10 /Resources << >>",
        "0 0 5 5 re f");
    pdf.addPage(
        {"/Pattern cs /P1 scn 10 110 80 80 re f\n/Pattern cs /P2 scn 110 110 80 80 re f\n"
         "/CS0 cs 0.8 0.3 0.1 /P3 scn 10 10 180 80 re f\n",
         "/Pattern << /P1 " + std::to_string(plain) + " 0 R /P2 " + std::to_string(moved) + " 0 R /P3 "
             + std::to_string(uncoloured) + " 0 R >> /ColorSpace << /CS0 [/Pattern /DeviceRGB] >>"});
    return pdf;
}

// An uncoloured cell painted in two colours (its own colour operators do not count), a cell whose
// content reaches past its step into the next cells, and one whose box is smaller than its step.
MinimalPdf uncolouredAndOverreachingPatterns()
{
    MinimalPdf pdf;
    const int uncoloured = pdf.addStream(
        "/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>",
        "1 0 0 rg 0 0 5 5 re f 0 0 1 RG 2 w 0 8 m 10 8 l S");
    const int overreaching = pdf.addStream(
        "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 30 24] /XStep 20 /YStep 16 /Resources << >>",
        "0 0.5 0 rg 2 2 6 6 re f 0.9 0.5 0 rg 12 8 14 12 re f 0 0 1 rg 26 0 8 4 re f");
    const int spaced =
        pdf.addStream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 12 /YStep 12 /Resources << >>",
                      "0.5 0 0.5 rg 0 0 10 10 re f");
    pdf.addPage(
        {"/CS0 cs 0 0.6 0.9 /P1 scn 10 110 80 80 re f\n/CS1 cs 0 0.8 0.8 0 /P1 scn 110 110 80 80 re f\n"
         "/Pattern cs /P2 scn 10 10 80 80 re f /P3 scn 110 10 80 80 re f\n",
         "/Pattern << /P1 " + std::to_string(uncoloured) + " 0 R /P2 " + std::to_string(overreaching) + " 0 R /P3 "
             + std::to_string(spaced)
             + " 0 R >> /ColorSpace << /CS0 [/Pattern /DeviceRGB] /CS1 [/Pattern /DeviceCMYK] >>"});
    return pdf;
}

MinimalPdf rotatedPage()
{
    MinimalPdf pdf;
    pdf.addPage({"1 0 0 rg 10 10 60 30 re f 0 0 1 rg 150 60 40 30 re f\n", "", "0 0 200 100", 90});
    pdf.addPage({"0 0.5 0 rg 10 10 30 30 re f\n", "", "0 0 150 120", 270});
    return pdf;
}

// How close the converted pages must come to poppler's rendering of the PDF.
enum class PopplerReference {
    // Shares 99 % of its ink, as with Ghostscript's rendering of the PDF.
    Exact,
    // Where poppler's rendering itself disagrees with Ghostscript's on the PDF (pixels touched
    // rather than centres covered with anti-aliasing off, its own colour conversion and JPEG
    // decoding, nothing painted where an uncoloured cell sets a colour): at least as close as
    // Ghostscript's rendering of the PDF, less the 1 % the two Ghostscript pages may differ by.
    AsCloseAsGhostscript,
};

// The table's short name for it.
constexpr PopplerReference popplerDiffers = PopplerReference::AsCloseAsGhostscript;

struct RenderCase {
    const char* name;
    std::function<MinimalPdf()> make;
    // Besides -q, IN and OUT.
    std::vector<std::string> options = {};
    PopplerReference poppler = PopplerReference::Exact;
};

void PrintTo(const RenderCase& renderCase, std::ostream* out)
{
    *out << renderCase.name;
}

class ConverterRenderTest : public testing::TestWithParam<RenderCase> {};

TEST_P(ConverterRenderTest, ConvertedPagesShareTheInkOfThePdf)
{
    const TemporaryFolder folder;
    const std::string pdf = GetParam().make().bytes();
    writeFile(folder.file("in.pdf"), pdf);
    std::vector<std::string> arguments = GetParam().options;
    for (const std::string& file : {std::string("-q"), folder.file("in.pdf").string(), folder.file("out.ps").string()})
        arguments.push_back(file);
    const ConverterResult run = runConverter(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const std::vector<Raster> reference = renderOrFail(pdf);
    const std::vector<Raster> converted = renderOrFail(readFile(folder.file("out.ps")));
    const std::vector<Raster> poppler = popplerPagesOrFail(pdf);
    ASSERT_EQ(reference.size(), converted.size());
    ASSERT_EQ(poppler.size(), converted.size());
    for (size_t page = 0; page < reference.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        // The fixture holds its feature: the PDF's own page is not blank.
        EXPECT_LT(sharedInk(reference[page], Raster{reference[page].width, reference[page].height, 72,
                                                    std::vector<uint8_t>(reference[page].rgb.size(), 255)}),
                  0.5);
        EXPECT_GE(sharedInk(reference[page], converted[page]), 0.99) << "against Ghostscript's rendering of the PDF";
        const double renderersAgree = sharedInk(poppler[page], reference[page]);
        if (GetParam().poppler == PopplerReference::Exact) {
            EXPECT_GE(sharedInk(poppler[page], converted[page]), 0.99) << "against poppler's rendering of the PDF";
        } else {
            EXPECT_LT(renderersAgree, 0.99) << "the renderers agree on this PDF: hold it to poppler's page exactly";
            EXPECT_GE(sharedInk(poppler[page], converted[page]), renderersAgree - 0.01)
                << "further from poppler's rendering of the PDF than Ghostscript's";
        }
    }
    // KVPS_KEEP_FAILED=<directory> keeps the input and output of a failed case there.
    const char* keep = std::getenv("KVPS_KEEP_FAILED");
    if (keep && HasFailure()) {
        const std::string name = std::string(keep) + "/" + GetParam().name;
        std::filesystem::copy_file(folder.file("in.pdf"), name + ".pdf",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(folder.file("out.ps"), name + ".ps",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Features, ConverterRenderTest,
    testing::Values(
        RenderCase{"FilledRectangles", filledRectangles}, RenderCase{"StrokedPaths", strokedPaths},
        RenderCase{"Clips", clips}, RenderCase{"EvenOddFill", evenOddFill}, RenderCase{"EvenOddClip", evenOddClip},
        RenderCase{"Images", images}, RenderCase{"Text", text}, RenderCase{"Shadings", shadings},
        RenderCase{"StitchedShadings", stitchedShadings},
        RenderCase{"OtherShadings", otherShadings, {}, popplerDiffers}, RenderCase{"SoftMaskedImage", softMaskedImage},
        RenderCase{"SeparationColours", separationColours, {}, popplerDiffers},
        RenderCase{"JpegImages", jpegImages, {}, popplerDiffers},
        RenderCase{"StencilInAShadingPattern", stencilInAShadingPattern},
        RenderCase{"JpegImagesAtLevel2", jpegImages, {"-level2"}, popplerDiffers},
        RenderCase{"TilingPatterns", tilingPatterns, {}, popplerDiffers},
        RenderCase{"UncolouredAndOverreachingPatterns", uncolouredAndOverreachingPatterns, {}, popplerDiffers},
        RenderCase{"UncolouredAndOverreachingPatternsAtLevel2",
                   uncolouredAndOverreachingPatterns,
                   {"-level2"},
                   popplerDiffers},
        RenderCase{"RotatedPages", rotatedPage}, RenderCase{"TypeThreeAndInvisibleText", typeThreeAndInvisibleText},
        RenderCase{"StandardFontsByGlyphName", standardFontsByGlyphName},
        RenderCase{"TextClipsAndPatternText", textClipsAndPatternText},
        RenderCase{"TextClipsAndPatternTextAtLevel2", textClipsAndPatternText, {"-level2"}},
        RenderCase{"EmbeddedCidCff", embeddedCidCffText},
        RenderCase{"EmbeddedCidCffAtLevel2", embeddedCidCffText, {"-level2"}},
        RenderCase{"EmbeddedType1", embeddedType1Text},
        RenderCase{"EmbeddedTrueType", embeddedTrueTypeText, {}, popplerDiffers},
        RenderCase{"EmbeddedCidTrueType", embeddedCidTrueTypeText, {}, popplerDiffers},
        RenderCase{"EmbeddedType1C", embeddedType1CText, {}, popplerDiffers},
        RenderCase{"EmbeddedCidTrueTypeAtLevel2", embeddedCidTrueTypeText, {"-level2"}, popplerDiffers},
        RenderCase{"EmbeddedType1CAtLevel2", embeddedType1CText, {"-level2"}, popplerDiffers},
        RenderCase{"TwoType1CProgramsOfOneName", twoType1CProgramsOfOneName},
        RenderCase{"ShadingsAtLevel2", shadings, {"-level2"}}, RenderCase{"ImagesAtLevel2", images, {"-level2"}},
        RenderCase{"TilingPatternsAtLevel2", tilingPatterns, {"-level2"}, popplerDiffers}),
    [](const testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

// Held against poppler's rendering of a PDF, the converted pages of a PDF drawn 2 pt off or with
// two colours swapped fail, and those of the PDF itself pass. Bars 2 pt wide and 4 pt apart,
// upright between the rectangles and flat beside them, make a shift show in more than edges.
TEST(ConverterComparison, PopplerReferenceRejectsATwoPointShiftAndAColourSwap)
{
    std::string content = filledRectanglesContent + "0 0.5 0 rg\n";
    for (int at = 10; at < 190; at += 6)
        content += std::to_string(at) + " 65 2 40 re f 192 " + std::to_string(at) + " 6 2 re f\n";
    const std::vector<Raster> poppler = popplerPagesOrFail(onePage(content).bytes());
    ASSERT_EQ(poppler.size(), 1u);
    std::string swapped = content;
    swapped.replace(swapped.find("1 0 0 rg"), 8, "0 0 9 rg");
    swapped.replace(swapped.find("0 0 1 rg"), 8, "1 0 0 rg");
    swapped.replace(swapped.find("0 0 9 rg"), 8, "0 0 1 rg");
    const struct {
        const char* name;
        std::string content;
        bool matches;
    } cases[] = {{"as drawn", content, true},
                 {"2 pt to the right", "1 0 0 1 2 0 cm\n" + content, false},
                 {"2 pt up", "1 0 0 1 0 2 cm\n" + content, false},
                 {"red and blue swapped", swapped, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder;
        writeFile(folder.file("in.pdf"), onePage(c.content).bytes());
        const ConverterResult run =
            runConverter({"-q", folder.file("in.pdf").string(), folder.file("out.ps").string()});
        ASSERT_EQ(run.exitCode, 0) << run.messages;
        const std::vector<Raster> converted = renderOrFail(readFile(folder.file("out.ps")));
        ASSERT_EQ(converted.size(), 1u);
        EXPECT_EQ(sharedInk(poppler[0], converted[0]) >= 0.99, c.matches) << sharedInk(poppler[0], converted[0]);
    }
}

// The library draws every one of those cells, repeated by the printer: one cell per colour of
// the uncoloured pattern, one each for the others.
TEST(ConverterPatterns, CellsOfEveryKindAreLibraryPatterns)
{
    const TemporaryFolder folder;
    writeFile(folder.file("in.pdf"), uncolouredAndOverreachingPatterns().bytes());
    const ConverterResult run = runConverter({folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    EXPECT_EQ(run.messages, "");
    const std::string output = readFile(folder.file("out.ps"));
    size_t cells = 0;
    for (size_t at = output.find("/PatternType 1"); at != std::string::npos; at = output.find("/PatternType 1", at + 1))
        ++cells;
    EXPECT_EQ(cells, 4u);
}

// The text is drawn from the document's own programs: nothing stands in for them.
TEST(ConverterFonts, EmbeddedProgramsAreDrawnWithoutSubstitutes)
{
    const struct {
        const char* name;
        MinimalPdf (*make)();
    } cases[] = {{"Type 1", embeddedType1Text},
                 {"TrueType", embeddedTrueTypeText},
                 {"CID TrueType", embeddedCidTrueTypeText},
                 {"Type 1C", embeddedType1CText},
                 {"CID-keyed CFF", embeddedCidCffText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder;
        writeFile(folder.file("in.pdf"), c.make().bytes());
        const ConverterResult run = runConverter({folder.file("in.pdf").string(), folder.file("out.ps").string()});
        ASSERT_EQ(run.exitCode, 0) << run.messages;
        EXPECT_EQ(run.messages, "");
        const std::string output = readFile(folder.file("out.ps"));
        EXPECT_TRUE(output.find("%%BeginResource: font") != std::string::npos
                    || output.find("%%BeginFont:") != std::string::npos)
            << "the program goes with the document";
        EXPECT_EQ(output.find("Helvetica"), std::string::npos);
        EXPECT_EQ(output.find("Times"), std::string::npos);
    }
}

// A bare CID-keyed program is not cut down by the subsetter: only the CIDs the text shows carry
// their outlines (every other CID of the 65,000 the map spans would carry .notdef's, 11 MB here).
TEST(ConverterFonts, BareCidKeyedProgramCarriesOnlyTheCidsShown)
{
    const TemporaryFolder folder;
    writeFile(folder.file("in.pdf"), embeddedCidCffText().bytes());
    const ConverterResult run = runConverter({"-q", folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    EXPECT_LT(std::filesystem::file_size(folder.file("out.ps")), 400'000u);
}

// Type 1C fonts are shown by one-byte codes (printable literal strings, no hex), each program defined under
// a name of its own: two programs of one internal name give two resources of two names.
TEST(ConverterFonts, Type1CProgramsOfOneNameAreOneByteResourcesOfTwoNames)
{
    const TemporaryFolder folder;
    writeFile(folder.file("in.pdf"), twoType1CProgramsOfOneName().bytes());
    const ConverterResult run = runConverter({"-q", folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const std::string output = readFile(folder.file("out.ps"));
    std::set<std::string> names;
    size_t resources = 0;
    size_t oneByteDefinitions = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("%%BeginResource: font ")) {
            ++resources;
            names.insert(line);
        }
        // A CIDFont of one-byte codes under the one-byte CMap.
        oneByteDefinitions += line.find(" /kvpsOneByte [/") != std::string::npos;
    }
    EXPECT_EQ(resources, 2u);
    EXPECT_EQ(names.size(), 2u) << "one name for two programs";
    EXPECT_EQ(output.find("font NimbusRoman"), std::string::npos);
    const std::string page = output.substr(output.find("%%Page:"));
    size_t literalStrings = 0;
    std::istringstream pageLines(page);
    for (std::string line; std::getline(pageLines, line);) {
        EXPECT_FALSE(line.size() > 1 && line[0] == '<' && std::isxdigit(static_cast<unsigned char>(line[1])))
            << "glyph codes as two-byte hex strings: " << line;
        if (!line.starts_with("("))
            continue;
        ++literalStrings;
        // Compact codes come from the printable range first: no octal escapes.
        for (size_t at = line.find('\\'); at != std::string::npos; at = line.find('\\', at + 2))
            EXPECT_FALSE(at + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 1]))) << line;
    }
    EXPECT_GE(literalStrings, 3u) << "a literal string of codes per line of text";
    EXPECT_EQ(oneByteDefinitions, 2u) << "a one-byte definition per resource";
}

// The strings of a line in one font and paint are shown as one run; a new baseline or a new colour
// starts the next.
TEST(ConverterFonts, StringsOfALineInOnePaintAreShownAsOneRun)
{
    const TemporaryFolder folder;
    MinimalPdf pdf;
    pdf.addPage(
        {"BT /F1 20 Tf 10 150 Td [(Kern)-400(ed) 250 (TJ)] TJ ( and more) Tj ET\n"
         "BT /F1 20 Tf 10 110 Td (one) Tj 0 -30 Td (two) Tj 1 0 0 rg ( red) Tj ET\n",
         "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>"});
    writeFile(folder.file("in.pdf"), pdf.bytes());
    const ConverterResult run = runConverter({"-q", folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const std::string output = readFile(folder.file("out.ps"));
    size_t shows = 0;
    std::istringstream words(output.substr(output.find("%%Page:")));
    for (std::string word; words >> word;)
        shows += word == "show" || word == "xshow" || word == "xyshow" || word.ends_with("]Ta");
    EXPECT_EQ(shows, 4u) << output;
}

// Converts the one-page PDF and holds the page to poppler's rendering of it, both ways: for
// features whose rendering Ghostscript's PDF reader gets wrong or does its own way.
void expectPageAsPopplerDrawsIt(const std::string& pdf)
{
    const TemporaryFolder folder;
    writeFile(folder.file("in.pdf"), pdf);
    const ConverterResult run = runConverter({"-q", folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const std::vector<Raster> converted = renderOrFail(readFile(folder.file("out.ps")));
    const std::vector<Raster> poppler = popplerPagesOrFail(pdf);
    ASSERT_EQ(converted.size(), 1u);
    ASSERT_EQ(poppler.size(), 1u);
    EXPECT_GE(sharedInk(poppler[0], converted[0]), 0.99);
    EXPECT_GE(sharedInk(converted[0], poppler[0]), 0.99);
}

// Stroked text whose text space would distort the pen: horizontal scaling, a stretched text
// matrix, and dashes under a scaled one; line width and dash lengths are user-space lengths.
// Ghostscript's PDF reader strokes such text in text space.
TEST(ConverterFonts, StrokedTextKeepsTheLineWidthAndDashesOfUserSpace)
{
    expectPageAsPopplerDrawsIt(onePage("BT /F1 60 Tf 40 Tz 1 Tr 6 w 0 0 1 RG 10 140 Td (HOW) Tj ET\n"
                                       "BT /F1 30 Tf 2 Tr 4 w 1 0 0 rg 0 0.5 0 RG 1 0 0 2.5 100 110 Tm (Ox) Tj ET\n"
                                       "BT /F1 25 Tf 1 Tr 3 w [8 5] 0 d 0 G 2 0 0 2 10 20 Tm (IH) Tj ET\n",
                                       "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >> >>")
                                   .bytes());
}

// A Japanese CID font without a program (the standard fonts have none of its glyphs: the text
// was lost) is drawn in the system font fontconfig gives its language, serif as its flags say;
// Ghostscript's PDF reader substitutes a font of its own.
TEST(ConverterFonts, UnembeddedCjkTextIsDrawnInASystemFontOfItsLanguage)
{
    expectPageAsPopplerDrawsIt(
        onePage("BT /F1 40 Tf 10 120 Td <65e5672c8a9e> Tj ET\nBT /F2 30 Tf 10 40 Td <4e2d6587> Tj ET\n",
                "/Font << /F1 << /Type /Font /Subtype /Type0 /BaseFont /MS-Mincho /Encoding /UniJIS-UCS2-H "
                "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /MS-Mincho "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> "
                "/FontDescriptor << /Type /FontDescriptor /FontName /MS-Mincho /Flags 6 "
                "/FontBBox [0 -141 1000 859] /ItalicAngle 0 /Ascent 859 /Descent -141 /CapHeight 700 /StemV 80 >> "
                "/DW 1000 >>] >> "
                "/F2 << /Type /Font /Subtype /Type0 /BaseFont /SimHei /Encoding /UniGB-UCS2-H "
                "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /SimHei "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> "
                "/FontDescriptor << /Type /FontDescriptor /FontName /SimHei /Flags 4 "
                "/FontBBox [0 -141 1000 859] /ItalicAngle 0 /Ascent 859 /Descent -141 /CapHeight 700 /StemV 80 >> "
                "/DW 1000 >>] >> >>")
            .bytes());
}

// A program no parser accepts is warned about, and its text is drawn in the standard font that
// stands in for it.
TEST(ConverterFonts, UnreadableEmbeddedProgramFallsBackToAStandardFont)
{
    const TemporaryFolder folder;
    MinimalPdf pdf;
    const int junk = pdf.addStream("/Length1 16", "not a font file!");
    const int descriptor = pdf.add(
        "<< /Type /FontDescriptor /FontName /Broken /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
        "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 "
        + std::to_string(junk) + " 0 R >>");
    pdf.addPage({"BT /F1 30 Tf 20 100 Td (Fallback) Tj ET\n",
                 "/Font << /F1 << /Type /Font /Subtype /TrueType /BaseFont /Broken /FirstChar 32 /LastChar 126 "
                 "/Encoding /WinAnsiEncoding /FontDescriptor "
                     + std::to_string(descriptor) + " 0 R >> >>"});
    writeFile(folder.file("in.pdf"), pdf.bytes());
    const ConverterResult run = runConverter({folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    EXPECT_NE(run.messages.find("unreadable embedded font drawn in a substitute"), std::string::npos) << run.messages;
    const std::vector<Raster> pages = renderOrFail(readFile(folder.file("out.ps")));
    ASSERT_EQ(pages.size(), 1u);
    const Raster blank{pages[0].width, pages[0].height, 72, std::vector<uint8_t>(pages[0].rgb.size(), 255)};
    EXPECT_LT(sharedInk(pages[0], blank), 0.5) << "the text is drawn";
}

// Regression (fuzzed PDF): a CFF program that the font library reads but the writer's converter
// refuses (here its Name INDEX's first offset, 1 by rule, set to 255) failed the whole
// conversion as an internal error. Its glyphs are skipped with a warning; the page converts.
TEST(ConverterFonts, EmbeddedProgramTheWriterCannotConvertIsSkippedWithAWarning)
{
    const TemporaryFolder folder;
    std::string cff = nimbusRomanCff();
    cff[7] = '\xFF';
    writeFile(folder.file("in.pdf"), type1CTextIn(cff).bytes());
    const ConverterResult run = runConverter({folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    EXPECT_NE(run.messages.find("glyphs of an embedded font the writer cannot convert skipped"), std::string::npos)
        << run.messages;
    EXPECT_EQ(renderOrFail(readFile(folder.file("out.ps"))).size(), 1u);
}

TEST(ConverterImages, JpegDataPassesThroughUndecoded)
{
    const TemporaryFolder folder;
    writeFile(folder.file("in.pdf"), jpegImages().bytes());
    const ConverterResult run = runConverter({"-q", folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const std::string output = readFile(folder.file("out.ps"));
    size_t filters = 0;
    for (size_t at = output.find("/DCTDecode"); at != std::string::npos; at = output.find("/DCTDecode", at + 1))
        ++filters;
    EXPECT_EQ(filters, 3u) << "each of the three images is read through DCTDecode";
}

// A page without a usable box takes the previous page's size, with a warning; pages of their own
// sizes are converted without a word, each at its size. Regression (fuzzed PDF): a side longer
// than the device takes, or than a float holds, reached the writer, which refused the page, and
// the conversion failed with an internal error.
TEST(ConverterPages, EachPageTakesItsSizeOrThePreviousOne)
{
    const struct {
        const char* secondBox;
        const char* warning;
        int width;
        int height;
    } cases[] = {
        {"0 0 0 0", "page without a usable box", 300, 150},
        {"0 0 100 200", nullptr, 100, 200},
        {"0 0 600000 200", "page without a usable box", 300, 150},
        {"0 0 100 7777777777777777777777777777777777777777777777", "page without a usable box", 300, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondBox);
        const TemporaryFolder folder;
        MinimalPdf pdf;
        pdf.addPage({"1 0 0 rg 0 0 50 50 re f\n", "", "0 0 300 150"});
        pdf.addPage({"0 0 1 rg 0 0 50 50 re f\n", "", c.secondBox});
        writeFile(folder.file("in.pdf"), pdf.bytes());
        const ConverterResult run = runConverter({folder.file("in.pdf").string(), folder.file("out.ps").string()});
        ASSERT_EQ(run.exitCode, 0) << run.messages;
        if (c.warning)
            EXPECT_NE(run.messages.find(c.warning), std::string::npos) << run.messages;
        else
            EXPECT_EQ(run.messages, "");
        const std::vector<Raster> pages = renderOrFail(readFile(folder.file("out.ps")));
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[1].width, c.width);
        EXPECT_EQ(pages[1].height, c.height);
    }
}

TEST(ConverterPages, PaperOptionFitsTurnsAndCentresThePage)
{
    const TemporaryFolder folder;
    MinimalPdf pdf;
    // A landscape page twice as wide as A4: turned, then shrunk to the sheet's height.
    pdf.addPage({"1 0 0 rg 0 0 1684 595 re f\n", "", "0 0 1684 595"});
    writeFile(folder.file("in.pdf"), pdf.bytes());
    const ConverterResult run =
        runConverter({"-q", "-paper", "A4", folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const std::vector<Raster> pages = renderOrFail(readFile(folder.file("out.ps")));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 595);
    EXPECT_EQ(pages[0].height, 842);
    // 842 / 1684 = 0.5: the page becomes 297.5 wide and 842 high, centred across.
    EXPECT_TRUE(near(pages[0].at(297, 421), Rgb{255, 0, 0}, 8));
    EXPECT_TRUE(near(pages[0].at(160, 421), Rgb{255, 0, 0}, 8));
    EXPECT_TRUE(near(pages[0].at(140, 421), Rgb{255, 255, 255}, 8));
    EXPECT_TRUE(near(pages[0].at(455, 421), Rgb{255, 255, 255}, 8));
}

TEST(ConverterPages, PageRangeConvertsOnlyTheChosenPages)
{
    const TemporaryFolder folder;
    MinimalPdf pdf;
    for (const char* colour : {"1 0 0", "0 1 0", "0 0 1"})
        pdf.addPage({std::string(colour) + " rg 0 0 200 200 re f\n", ""});
    writeFile(folder.file("in.pdf"), pdf.bytes());
    const ConverterResult run =
        runConverter({"-q", "-f", "2", "-l", "3", folder.file("in.pdf").string(), folder.file("out.ps").string()});
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const std::vector<Raster> pages = renderOrFail(readFile(folder.file("out.ps")));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(near(pages[0].at(100, 100), Rgb{0, 255, 0}));
    EXPECT_TRUE(near(pages[1].at(100, 100), Rgb{0, 0, 255}));
}

} // namespace

} // namespace kvpsTest
