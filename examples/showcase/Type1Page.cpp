// The Type 1 page: the 35 URW fonts handed over as embedded programs, as a renderer of real
// documents hands over the fonts that came with them, each line next to its font's name.

#include "ShowcasePages.h"

#include "fonts/FontProgram.h"

#include <string>

using namespace Drawing;

namespace Showcase {

namespace {

// Prints one line for each Type 1 font: its name in small grey Helvetica on the left, and a sample
// set in the font itself on the right. For each table entry, drawType1Page reads the font file,
// registers its bytes with the document's resource manager under a family name made for this page,
// and then selects the font by that same name. Registering has to come before selecting and
// drawing. The files are expected in one fixed folder.
const char* const fontFolder = "/usr/share/fonts/X11/Type1/";

// `file` serves three times: as the file name without its extension, as the end of the family name
// and as the printed name.
struct Sample {
    const char* file;
    const char16_t* text;
};

// The styles of one family share a text, so that their shapes and widths can be compared line by
// line. The last two entries use Greek letters with mathematical signs, and dingbats, in place of
// Latin text.
const Sample samples[] = {
    {"NimbusRoman-Regular", u"Sphinx of black quartz, judge my vow"},
    {"NimbusRoman-Italic", u"Sphinx of black quartz, judge my vow"},
    {"NimbusRoman-Bold", u"Sphinx of black quartz, judge my vow"},
    {"NimbusRoman-BoldItalic", u"Sphinx of black quartz, judge my vow"},
    {"NimbusSans-Regular", u"The quick brown fox jumps over the lazy dog"},
    {"NimbusSans-Italic", u"The quick brown fox jumps over the lazy dog"},
    {"NimbusSans-Bold", u"The quick brown fox jumps over the lazy dog"},
    {"NimbusSans-BoldItalic", u"The quick brown fox jumps over the lazy dog"},
    {"NimbusSansNarrow-Regular", u"Pack my box with five dozen liquor jugs"},
    {"NimbusSansNarrow-Oblique", u"Pack my box with five dozen liquor jugs"},
    {"NimbusSansNarrow-Bold", u"Pack my box with five dozen liquor jugs"},
    {"NimbusSansNarrow-BoldOblique", u"Pack my box with five dozen liquor jugs"},
    {"NimbusMonoPS-Regular", u"for (int i = 0; i < 10; ++i) {}"},
    {"NimbusMonoPS-Italic", u"for (int i = 0; i < 10; ++i) {}"},
    {"NimbusMonoPS-Bold", u"for (int i = 0; i < 10; ++i) {}"},
    {"NimbusMonoPS-BoldItalic", u"for (int i = 0; i < 10; ++i) {}"},
    {"URWBookman-Light", u"\u00c4rger \u00fcber \u00d6l, \u00e7a va, na\u00efve"},
    {"URWBookman-LightItalic", u"\u00c4rger \u00fcber \u00d6l, \u00e7a va, na\u00efve"},
    {"URWBookman-Demi", u"\u00c4rger \u00fcber \u00d6l, \u00e7a va, na\u00efve"},
    {"URWBookman-DemiItalic", u"\u00c4rger \u00fcber \u00d6l, \u00e7a va, na\u00efve"},
    {"URWGothic-Book", u"AVAWAy To Wa LT \u00a9 2024 \u2014 \u201cquoted\u201d"},
    {"URWGothic-BookOblique", u"AVAWAy To Wa LT \u00a9 2024 \u2014 \u201cquoted\u201d"},
    {"URWGothic-Demi", u"AVAWAy To Wa LT \u00a9 2024 \u2014 \u201cquoted\u201d"},
    {"URWGothic-DemiOblique", u"AVAWAy To Wa LT \u00a9 2024 \u2014 \u201cquoted\u201d"},
    {"C059-Roman", u"Jackdaws love my big sphinx of quartz"},
    {"C059-Italic", u"Jackdaws love my big sphinx of quartz"},
    {"C059-Bold", u"Jackdaws love my big sphinx of quartz"},
    {"C059-BdIta", u"Jackdaws love my big sphinx of quartz"},
    {"P052-Roman", u"How vexingly quick daft zebras jump"},
    {"P052-Italic", u"How vexingly quick daft zebras jump"},
    {"P052-Bold", u"How vexingly quick daft zebras jump"},
    {"P052-BoldItalic", u"How vexingly quick daft zebras jump"},
    {"Z003-MediumItalic", u"Calligraphy with flourishes, 1234"},
    {"StandardSymbolsPS", u"\u03b1\u03b2\u03b3\u03b4 \u2211 \u222b \u221e \u2260 \u2264 \u2200\u2203 \u2192"},
    {"D050000L", u"\u2701\u2702\u2703\u2704\u2706\u2708\u2709\u270c\u270d\u2729\u272a\u2756\u2776\u2777\u2778"},
};

// Overloads the helper of the same name in the header for families put together at run time. A
// Core::String argument selects this one, while a string literal would select the one that takes a
// const char*.
SmartPtr<Font> font(const Core::String& family, float size)
{
    return SmartPtr<Font>(new Font(family, false, false, size));
}

// Hands the font file over to the document's resource manager as a program that came with the
// source document, under `family`.
void handOver(PS::PSDocument& document, const std::string& path, const Core::String& family)
{
    // fileBytes returns an empty array for a file it cannot read, and that array is passed on as
    // it is.
    document.getResourceManager()->addEmbeddedFont(fileBytes(path.c_str()), family, false, false, false);
}

} // namespace

void drawType1Page(PS::PSDocument& document)
{
    document.setTransform(Matrix());
    document.setStroke(nullptr);
    document.setFill(SmartPtr<Brush>(new SolidColorBrush(new GrayScaleColor(0))));
    document.setFont(font(Core::String("Helvetica"), 14));
    const Core::String title("The 35 URW Type 1 fonts, embedded as the programs they are");
    document.drawText(title, title.length(), 40, 42, 0, false);
    float y = 66;
    for (const Sample& sample : samples) {
        // The prefix gives the program a name of its own, such as "Embedded C059-Roman", apart
        // from the plain font name. The same string must go to handOver and to the font call
        // below.
        const Core::String family = Core::String("Embedded ") + Core::String(sample.file);
        // The folder already ends in a slash, so the parts join directly, as in
        // /usr/share/fonts/X11/Type1/C059-Roman.pfb.
        handOver(document, std::string(fontFolder) + sample.file + ".pfb", family);
        document.setFill(SmartPtr<Brush>(new SolidColorBrush(new GrayScaleColor(100))));
        // Needed on every pass, since the pass before leaves its embedded font selected.
        document.setFont(font(Core::String("Helvetica"), 7));
        const Core::String name(sample.file);
        document.drawText(name, name.length(), 40, y, 0, false);
        document.setFill(SmartPtr<Brush>(new SolidColorBrush(new GrayScaleColor(0))));
        document.setFont(font(family, 14));
        const Core::String text(sample.text);
        document.drawText(text, text.length(), 170, y, 0, false);
        // The 35 lines run from 66 to 66 + 34 * 21 = 780.
        y += 21;
    }
}

} // namespace Showcase
