/*
 * Hands Type 1 font programs to the font resources as embedded fonts, draws one row of text with
 * each on a single tall page and has Ghostscript render it. The list from fontLines drives
 * everything: its order fixes the row of each font, and its length fixes the page height and the
 * expected number of embedded fonts. Each row is then searched for ink on its own, so a failure
 * names the font. The whole test runs once for each language level.
 */
#include "drawing/ResourceManagerImpl.h"
#include "drawing/SolidColorBrush.h"
#include "fonts/PSFontTestDoubles.h"
#include "fonts/PSType1FontResource.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

// Must exceed the font size plus 3, the height of the band searched for ink, or neighbouring rows
// would count each other's pixels.
constexpr float lineHeight = 20;
constexpr float fontSize = 14;
constexpr float pageWidth = 300;

const char* const pfbFolder = "/usr/share/fonts/X11/Type1/";
const char* const t1File = "/usr/share/fonts/type1/urw-base35/NimbusRoman-Italic.t1";

// Each name serves as file name, as key for sampleFor and as part of the family name.
const char* const urwFonts[] = {
    "C059-BdIta",
    "C059-Bold",
    "C059-Italic",
    "C059-Roman",
    "D050000L",
    "NimbusMonoPS-Bold",
    "NimbusMonoPS-BoldItalic",
    "NimbusMonoPS-Italic",
    "NimbusMonoPS-Regular",
    "NimbusRoman-Bold",
    "NimbusRoman-BoldItalic",
    "NimbusRoman-Italic",
    "NimbusRoman-Regular",
    "NimbusSans-Bold",
    "NimbusSans-BoldItalic",
    "NimbusSans-Italic",
    "NimbusSans-Regular",
    "NimbusSansNarrow-Bold",
    "NimbusSansNarrow-BoldOblique",
    "NimbusSansNarrow-Oblique",
    "NimbusSansNarrow-Regular",
    "P052-Bold",
    "P052-BoldItalic",
    "P052-Italic",
    "P052-Roman",
    "StandardSymbolsPS",
    "URWBookman-Demi",
    "URWBookman-DemiItalic",
    "URWBookman-Light",
    "URWBookman-LightItalic",
    "URWGothic-Book",
    "URWGothic-BookOblique",
    "URWGothic-Demi",
    "URWGothic-DemiOblique",
    "Z003-MediumItalic",
};

// A file that cannot be opened gives an empty string and no error, so callers have to check.
// Binary mode keeps the font bytes unchanged.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A program handed over as a source document's renderer hands it over.
void handOver(ResourceManager& fonts, const std::string& bytes, const std::string& family)
{
    // The view carries its own length, so zero bytes inside the font do not cut it short.
    fonts.addEmbeddedFont(Core::ByteArray(std::string_view(bytes)), Core::String(family), false, false, false);
}

struct Line {
    std::string name;
    std::string bytes;
    std::u16string text;
};

// The two symbol fonts get symbols and Greek letters in place of Latin text, since each row has to
// leave ink.
std::u16string sampleFor(const std::string& name)
{
    if (name == "D050000L")
        return u"\u2701\u2702\u2708\u2729\u274f";
    if (name == "StandardSymbolsPS")
        return u"\u03b1\u03b2\u03b3 \u2211\u221e";
    return u"Hamburg 1234 AVA";
}

// The 35 files, the plain-text form of one of them, and variants of it that the font library
// accepts and a careless writer would not: no trailer, bytes after the end, no end segment.
std::vector<Line> fontLines()
{
    std::vector<Line> lines;
    for (const char* name : urwFonts)
        lines.push_back({name, readFile(std::string(pfbFolder) + name + ".pfb"), sampleFor(name)});
    const std::string t1 = readFile(t1File);
    lines.push_back({"NimbusRoman-Italic.t1", t1, u"plain text form"});
    // Steps back from the last cleartomark over the zeros and line ends before it and yields the
    // length to keep. For "ab\n00\n00\ncleartomark" the search starts at index 8, stops at the b
    // at index 1 and gives 2, leaving "ab".
    const size_t zeros = t1.find_last_not_of("0\r\n", t1.rfind("cleartomark") - 1) + 1;
    lines.push_back({"NimbusRoman-Italic.t1 without trailer", t1.substr(0, zeros), u"no trailer"});
    const std::string pfb = readFile(std::string(pfbFolder) + "NimbusSans-Regular.pfb");
    // 0x80 opens a segment in a PFB file, but 4 is not one of the format's segment types (1 to 3),
    // so these bytes look like a segment only at first glance.
    lines.push_back({"bytes after the end segment", pfb + "\x80\x04junk after the end", u"trailing bytes"});
    // The end segment is just the two bytes 0x80 0x03, so dropping the last two removes it whole.
    lines.push_back({"no end segment", pfb.substr(0, pfb.size() - 2), u"no end segment"});
    return lines;
}

// Counts dark pixels in the rows from top up to, but not including, bottom. Page units are used
// directly as pixel rows, which needs a page rendered at one pixel per unit, and the band must lie
// inside the page.
int inkedPixels(const kvpsTest::Raster& page, float top, float bottom)
{
    int count = 0;
    for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
        for (int x = 0; x < page.width; ++x) {
            const kvpsTest::Rgb pixel = page.pixel(x, y);
            count += pixel.r + pixel.g + pixel.b < 3 * 128 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class PSType1Render : public testing::TestWithParam<int> {};

// Every URW Type 1 font, handed over as an embedded program, is written whole and draws its line
// with ink, without any error and without the interpreter substituting a font.
TEST_P(PSType1Render, EveryUrwFontEmbedsAndDrawsItsText)
{
    // Stops early when the fonts are not installed, as the missing files would otherwise be read
    // as empty programs.
    ASSERT_FALSE(readFile(std::string(pfbFolder) + "NimbusSans-Regular.pfb").empty()) << "fonts-urw-base35";
    const std::vector<Line> lines = fontLines();
    SmartPtr<ResourceManagerImpl> fonts(new ResourceManagerImpl);
    // The family name built here must match the one given to setFont below.
    for (const Line& line : lines)
        handOver(*fonts, line.bytes, "Handed " + line.name);
    PSSettings settings;
    settings.languageLevel = GetParam();
    // One row more than there are lines keeps the last baseline and its band on the page: 39 lines
    // give a height of 800, with the last baseline at 780.
    const float pageHeight = lineHeight * static_cast<float>(lines.size() + 1);
    size_t resources = 0;
    const std::string document = kvpsTest::fontDocumentBytes(settings, fonts, [&](kvpsTest::FontTestDocument& page) {
        page.startPage(SizeF(pageWidth, pageHeight));
        page.setTransform(Matrix());
        page.setStroke(nullptr);
        page.setFill(SmartPtr<Brush>(new SolidColorBrush(new GrayScaleColor(0))));
        float y = lineHeight;
        for (const Line& line : lines) {
            page.setFont(kvpsTest::font(("Handed " + line.name).c_str(), fontSize));
            page.drawText(Core::String(line.text), static_cast<int>(line.text.size()), 10, y, 0, false);
            // Checked after drawText, while the resource used for this row is still the current
            // one.
            EXPECT_TRUE(dynamic_cast<PSType1FontResource*>(page.current().get())) << line.name;
            y += lineHeight;
        }
        page.endPage();
        // Copied out here because the page is only at hand inside the callback.
        resources = page.resources().size();
    });
    // One resource per line: the altered copies of a font must not be merged with the font they
    // were made from.
    EXPECT_EQ(resources, lines.size());
    EXPECT_EQ(kvpsTest::occurrences(document, "%%BeginFont:"), lines.size());
    EXPECT_EQ(kvpsTest::occurrences(document, "%%EndFont\n"), lines.size());
    const kvpsTest::Raster page = kvpsTest::renderedPage(document);
    ASSERT_GT(page.height, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const float baseline = lineHeight * static_cast<float>(i + 1);
        // The band runs from 14 above the baseline to 3 below: rows 6 to 22 for the first line,
        // and from 26 for the second, so no pixel counts twice.
        EXPECT_GT(inkedPixels(page, baseline - fontSize, baseline + 3), 20) << lines[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PSType1Render, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });
