// Caller text of every kind that reaches the output, crafted to break out of its value: the file
// and every page a print tool takes out of it render without error and as if the value were
// harmless; nothing of it is run or defined.
#include "document/PSDocumentFragment.h"
#include "support/FixedClock.h"
#include "support/Ghostscript.h"
#include "support/LogCapture.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

// Each ends its token, string, comment or line and then prints; none may print.
std::vector<std::string> craftedValues()
{
    // Starts at 1, so the NUL byte is not among the values; every other byte is.
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte)
        everyByte.push_back(static_cast<char>(byte));
    // The values aim at different contexts: line ends for comments, then the closing delimiters of
    // strings, hex strings, procedures and dictionaries. The backslash before a parenthesis
    // catches a writer that escapes only the parenthesis: it would give two backslashes, which
    // read as one literal backslash, and then a bare closing parenthesis. The 300 letters exceed
    // the line length checked further down.
    return {
        "x\n%%Page: 2 2\n(INJECTED) print flush\n%%",
        "x\r%%Trailer\r(INJECTED) print flush\r%%EOF\r",
        "x) (INJECTED) print flush (",
        "x> (INJECTED) print flush <",
        "x} (INJECTED) print flush {",
        "x>> (INJECTED) print flush <<",
        "x/ (INJECTED) print flush %",
        "\\) (INJECTED) print flush \\(",
        std::string(300, 'x') + "\n%%Page: 2 2\n(INJECTED) print flush\n",
        everyByte,
    };
}

// Where a caller text enters: what the test sets or draws with it on each page.
struct Entry {
    // Shown in failure traces and, reduced to letters and digits, used as the test's name.
    const char* name;
    // Runs inside an open page and may leave any fill, font or options behind, since twoPages sets
    // what its green square needs afterwards.
    std::function<void(PSDocument&, const std::string&)> use;
};

Core::String textOf(const std::string& bytes)
{
    // One unit per byte: every byte value reaches the text writer, whatever its encoding.
    std::u16string units;
    // The cast keeps bytes from 128 up in range: where char is signed, 0xFF would otherwise widen
    // to 0xFFFF and not 0x00FF.
    for (const char c : bytes)
        units.push_back(static_cast<unsigned char>(c));
    return Core::String(units);
}

// Starts from default options, so the one field that `change` sets is the only difference.
PSPrintingOptions optionsWith(const std::function<void(PSPrintingOptions&)>& change)
{
    PSPrintingOptions options;
    change(options);
    return options;
}

const std::vector<Entry>& entries()
{
    // Built on first call, because the suite below asks for the size during static initialisation.
    // It lives until the program ends, so the references that tests hold stay valid.
    static const std::vector<Entry> all = {
        {"spot name",
         [](PSDocument& d, const std::string& value) {
             // The crafted text is the name of the spot colour; the blue substitute gives the
             // square an ordinary colour beside it.
             d.setFill(SmartPtr<Brush>(
                 new SolidColorBrush(new SpotColor(textOf(value), ColorSubstitute::fromRGB(0, 0, 255)))));
             d.drawRectangle(10, 10, 20, 20, 0, 0);
         }},
        {"media colour",
         [](PSDocument& d, const std::string& value) {
             d.setPrintingOptions(optionsWith([&](PSPrintingOptions& o) { o.mediaColor = textOf(value); }));
         }},
        {"media position",
         [](PSDocument& d, const std::string& value) {
             d.setPrintingOptions(optionsWith([&](PSPrintingOptions& o) { o.mediaPosition = textOf(value); }));
         }},
        {"jog",
         [](PSDocument& d, const std::string& value) {
             d.setPrintingOptions(optionsWith([&](PSPrintingOptions& o) { o.jog = textOf(value); }));
         }},
        {"font family",
         [](PSDocument& d, const std::string& value) {
             d.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 0))));
             d.setFont(SmartPtr<Font>(new Font(textOf(value), false, false, 10)));
             // An unknown family resolves to a system font; one whose program cannot be embedded
             // yet is refused, which must leave the page harmless too.
             try {
                 d.drawText(Core::String("Aa"), 2, 10, 40, 0, false);
             } catch (const Core::NotImplementedException&) {}
         }},
        {"image identifier",
         [](PSDocument& d, const std::string& value) {
             // Four zero bytes are the 2 by 2 grey samples, so only the identifier carries the
             // crafted text.
             d.drawImage(
                 SmartPtr<Image>(new RasterImage(2, 2, ColorSpace::gray(), std::vector<uint8_t>(4, 0), textOf(value))),
                 10, 10, 2, 2, 0);
         }},
        {"text",
         [](PSDocument& d, const std::string& value) {
             d.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 0))));
             d.setFont(SmartPtr<Font>(new Font(Core::String("Helvetica"), false, false, 4)));
             // The length comes from the converted string, one unit per byte, so the whole value
             // is drawn and not just its start.
             const Core::String text = textOf(value);
             d.drawText(text, text.length(), 2, 40, 0, false);
         }},
        {"text in a fragment",
         [](PSDocument& d, const std::string& value) {
             const SmartPtr<IOutputContext> fragment = d.createDocumentFragment(100, 50);
             // The fragment gets its own fill and font, and its text reaches the page only through
             // drawDocumentFragment.
             fragment->setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 0, 0))));
             fragment->setFont(SmartPtr<Font>(new Font(Core::String("Times-Roman"), false, false, 4)));
             const Core::String text = textOf(value);
             fragment->drawText(text, text.length(), 2, 40, 0, false);
             d.drawDocumentFragment(fragment);
         }},
    };
    return all;
}

// Two pages, each with `value` entered as `entry` and a green square at (60, 10).
std::string twoPages(const Entry& entry, const std::string& value, int level)
{
    PSSettings settings;
    settings.languageLevel = level;
    const kvpsTest::FixedClock clock;
    return kvpsTest::documentBytes(settings, [&](PSDocument& document) {
        for (int page = 0; page < 2; ++page) {
            document.startPage(SizeF(100, 50));
            document.setStroke(nullptr);
            // The entry comes first and the green square last, so the square covers text that runs
            // across it. Transform and fill are set again in between, which leaves a missing or
            // recoloured square as a sign that the value did harm.
            entry.use(document, value);
            document.setTransform(Matrix());
            document.setFill(SmartPtr<Brush>(new SolidColorBrush(new RGBColor(0, 255, 0))));
            document.drawRectangle(60, 10, 30, 30, 0, 0);
            document.endPage();
        }
    });
}

// Asks for three things: no error, no printed output and the expected number of pages, each with
// its square. The sample at (75, 25) is the centre of the 30 by 30 square at (60, 10). A failed
// ASSERT leaves only this function, so the caller goes on with its next document.
void rendersHarmlessly(const std::string& document, size_t pages)
{
    const kvpsTest::RenderResult result = kvpsTest::render(document);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.output, "") << "the file printed";
    ASSERT_EQ(result.pages.size(), pages);
    for (const kvpsTest::Raster& page : result.pages)
        EXPECT_TRUE(kvpsTest::near(page.at(75, 25), {0, 255, 0}));
}

} // namespace

// The parameter is an index into entries(), which gives every way in a test of its own.
class CallerText : public testing::TestWithParam<size_t> {};

// Ten values at two language levels make 20 documents per entry, and each is rendered whole and
// then once for each page taken out: 60 renderings.
TEST_P(CallerText, RendersAsAHarmlessValueInTheFileAndInEveryPageTakenOut)
{
    kvpsTest::LogCapture log;
    const Entry& entry = entries()[GetParam()];
    const std::vector<std::string> values = craftedValues();
    for (size_t v = 0; v < values.size(); ++v) {
        for (const int level : {2, 3}) {
            SCOPED_TRACE(std::string(entry.name) + ", value #" + std::to_string(v) + ", level "
                         + std::to_string(level));
            const std::string document = twoPages(entry, values[v], level);
            for (size_t start = 0; start < document.size();) {
                // A last line without a line feed ends at the size of the document, since find
                // then returns npos. The difference leaves out the line feed but counts a CR, so
                // at most 254 bytes plus the line feed pass, within the 255 characters that the
                // document structuring conventions allow.
                const size_t end = std::min(document.find('\n', start), document.size());
                ASSERT_LT(end - start, 255u) << document.substr(start, 80);
                start = end + 1;
            }
            rendersHarmlessly(document, 2);
            for (int page = 1; page <= 2; ++page) {
                SCOPED_TRACE("page " + std::to_string(page) + " taken out");
                // A page taken out has to work without its neighbour, so one page is expected and
                // its square must still be there.
                rendersHarmlessly(kvpsTest::extractedPage(document, page), 1);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PSInjection, CallerText, testing::Range<size_t>(0, entries().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             // GoogleTest accepts no spaces in test names, so "text in a fragment"
                             // becomes "textinafragment". Names of new entries must stay distinct
                             // after this reduction.
                             std::string name;
                             for (const char c : std::string(entries()[info.param].name))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name.push_back(c);
                             return name;
                         });
