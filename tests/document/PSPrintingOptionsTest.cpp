/*
 * Checks the setpagedevice block that PSPrintingOptions puts into a PostScript document, first by
 * its exact text and then by running the file in Ghostscript. The text tests build small documents
 * through pages(), whose callback sets options before a page starts, then compare the block in the
 * document setup and the page blocks that blocks() cuts out. Options stay in force until they are
 * set again, so a callback may act on one page and show its effect on the next. The render tests
 * check that the interpreter accepts such blocks and that caller text stays inside its own value.
 */
#include "support/Ghostscript.h"
#include "support/LogCapture.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::documentBytes;

namespace {

// What default options give: /Duplex, /ManualFeed, /MediaPosition, /MediaColor and /Jog are
// absent, as they are written only when set. The uneven line ends at the start belong to the
// expected bytes, and blocks() recognises a block by them.
const std::string defaultBlock = "<<\n\r\n/NumCopies 1\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n";

// Starts from the defaults, so that a case names just the fields it changes and the rest of its
// expected text stays that of defaultBlock.
PSPrintingOptions optionsWith(const std::function<void(PSPrintingOptions&)>& change)
{
    PSPrintingOptions options;
    change(options);
    return options;
}

// The printing-options block of each page: what stands between "%%BeginPageSetup" and the page
// size (an empty text for a page without a block).
std::vector<std::string> blocks(const std::string& document)
{
    std::vector<std::string> result;
    for (size_t at = document.find("%%BeginPageSetup\r\n"); at != std::string::npos;
         at = document.find("%%BeginPageSetup\r\n", at + 1)) {
        const size_t start = at + std::string("%%BeginPageSetup\r\n").size();
        // The search may run on into a later page's block, so a hit counts only when it lies
        // exactly at `start`; otherwise this page has none and gets an empty entry, which keeps
        // entry i on page i + 1.
        const size_t block = document.find("<<\n\r\n", start);
        // Takes whichever page-size form comes first. A missing one gives npos, the largest
        // size_t, so std::min falls to the other.
        const size_t size = std::min(document.find("<</PageSize", start), document.find("currentpagedevice", start));
        result.push_back(block == start ? document.substr(start, size - start) : std::string());
    }
    return result;
}

// Pages of 100 x 100 points; `before(n)` runs before page n (1-based) starts.
std::string pages(int count, const std::function<void(PSDocument&, int)>& before)
{
    return documentBytes(PSSettings(), [&](PSDocument& document) {
        for (int n = 1; n <= count; ++n) {
            // Runs while no page is open, so options set here already hold when startPage begins
            // page n.
            before(document, n);
            document.startPage(SizeF(100, 100));
            document.endPage();
        }
    });
}

// The first page's options stand in the document setup.
std::string singleBlock(const PSPrintingOptions& options)
{
    return kvpsTest::setupOptionsBlock(
        pages(1, [&](PSDocument& document, int) { document.setPrintingOptions(options); }));
}

} // namespace

TEST(PSPrintingOptionsBlock, EachOptionHasItsKey)
{
    // Whole blocks are compared, so the order of the keys and the absence of unset ones are tested
    // too. In "everything" the custom code follows setpagedevice as an escaped string run by "cvx
    // exec"; without the useCustomCode flag it is left out.
    const struct {
        const char* name;
        PSPrintingOptions options;
        const char* block;
    } cases[] = {
        {"defaults", PSPrintingOptions(),
         "<<\n\r\n/NumCopies 1\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n"},
        {"everything", PSPrintingOptions("2", "3", 4, DuplexOn, true, "white", "(custom) pop", true),
         "<<\n\r\n/Duplex true\r\n/ManualFeed true\r\n/MediaPosition 2\r\n/MediaColor (white)\r\n/NumCopies 4\r\n"
         "/Jog 3\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n(\\(custom\\) pop) cvx exec\r\n"},
        {"duplex off", optionsWith([](PSPrintingOptions& o) { o.duplex = DuplexOff; }),
         "<<\n\r\n/Duplex false\r\n/NumCopies 1\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n"},
        {"custom code switched off", optionsWith([](PSPrintingOptions& o) { o.customCode = "(x) pop"; }),
         "<<\n\r\n/NumCopies 1\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n"},
        {"no copy count", optionsWith([](PSPrintingOptions& o) { o.numCopies = -1; }),
         "<<\n\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n"},
        {"zero copies would print nothing: left out", optionsWith([](PSPrintingOptions& o) { o.numCopies = 0; }),
         "<<\n\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n"},
        {"first tray", optionsWith([](PSPrintingOptions& o) { o.mediaPosition = "0"; }),
         "<<\n\r\n/MediaPosition 0\r\n/NumCopies 1\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n"},
        {"last tray accepted", optionsWith([](PSPrintingOptions& o) { o.mediaPosition = "1000"; }),
         "<<\n\r\n/MediaPosition 1000\r\n/NumCopies 1\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n"},
        {"media colour null", optionsWith([](PSPrintingOptions& o) { o.mediaColor = "null"; }), defaultBlock.c_str()},
        {"empty media colour", optionsWith([](PSPrintingOptions& o) { o.mediaColor = ""; }), defaultBlock.c_str()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(singleBlock(c.options), c.block) << c.name;
}

// Caller text is handled in two ways. A media colour may be any text, so it is kept with its
// parentheses and backslashes escaped, without a warning. Jog and media position must be numbers,
// so an unfit value loses its key and is named in one warning; positions run from 0 to 1000, hence
// -1 and 1001 are dropped.
TEST(PSPrintingOptionsBlock, CallerTextCannotLeaveItsValue)
{
    kvpsTest::LogCapture log;
    const struct {
        const char* name;
        PSPrintingOptions options;
        // The lines expected between the opening of the block and /Tumble, which are all that
        // differs between the cases.
        std::string keys;
        // Text that the single warning must contain, or null where no warning may appear.
        const char* warning;
    } cases[] = {
        {"media colour ending its string",
         optionsWith([](PSPrintingOptions& o) { o.mediaColor = "white) /NumCopies 99 ("; }),
         "/MediaColor (white\\) /NumCopies 99 \\()\r\n/NumCopies 1\r\n", nullptr},
        {"media colour with a backslash", optionsWith([](PSPrintingOptions& o) { o.mediaColor = "a\\"; }),
         "/MediaColor (a\\\\)\r\n/NumCopies 1\r\n", nullptr},
        {"jog with code", optionsWith([](PSPrintingOptions& o) { o.jog = "1 /NumCopies 99"; }), "/NumCopies 1\r\n",
         "1 /NumCopies 99"},
        {"jog as a word", optionsWith([](PSPrintingOptions& o) { o.jog = "always"; }), "/NumCopies 1\r\n", "always"},
        {"media position as a word", optionsWith([](PSPrintingOptions& o) { o.mediaPosition = "top"; }),
         "/NumCopies 1\r\n", "top"},
        {"negative media position", optionsWith([](PSPrintingOptions& o) { o.mediaPosition = "-1"; }),
         "/NumCopies 1\r\n", "-1"},
        {"media position past the last tray", optionsWith([](PSPrintingOptions& o) { o.mediaPosition = "1001"; }),
         "/NumCopies 1\r\n", "1001"},
        {"huge media position", optionsWith([](PSPrintingOptions& o) { o.mediaPosition = "5000"; }), "/NumCopies 1\r\n",
         "5000"},
        {"media position with code", optionsWith([](PSPrintingOptions& o) { o.mediaPosition = "1 /Duplex true"; }),
         "/NumCopies 1\r\n", "1 /Duplex true"},
    };
    for (const auto& c : cases) {
        // The capture serves all cases; without clearing it, the second refused value would find
        // two warnings and fail the size check.
        log.messages.clear();
        EXPECT_EQ(singleBlock(c.options),
                  "<<\n\r\n" + c.keys + "/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n")
            << c.name;
        const std::vector<std::string> warnings = log.warnings();
        if (c.warning) {
            // Stops the test here on a wrong count, as the next line indexes the first warning.
            ASSERT_EQ(warnings.size(), 1u) << c.name;
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << c.name;
        }
    }
}

// The setup carries the first page's options; a later page writes a block when its options
// differ from the setup's (taken out alone it needs them) or from the page's before (in the file).
TEST(PSPrintingOptionsPages, SetupCarriesTheFirstPagesOptionsAndPagesTheirOwn)
{
    // Has duplex on as well, so twoCopiesBlock below is not its block: that text belongs to the
    // cases that change the copy count alone.
    const PSPrintingOptions twoCopies = optionsWith([](PSPrintingOptions& o) {
        o.numCopies = 2;
        o.duplex = DuplexOn;
    });
    const std::string twoCopiesBlock =
        "<<\n\r\n/NumCopies 2\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n";
    // `blocks` has one entry per page, and the first is empty in each case because page one's
    // options stand in the setup. The case at index 2 is used again after the loop, so it must
    // keep its place.
    const struct {
        const char* name;
        std::function<void(PSDocument&, int)> before;
        std::string setup;
        std::vector<std::string> blocks;
    } cases[] = {
        {"defaults: the setup only", [](PSDocument&, int) {}, defaultBlock, {"", "", ""}},
        {"the same values again",
         [](PSDocument& d, int) { d.setPrintingOptions(PSPrintingOptions()); },
         defaultBlock,
         {"", "", ""}},
        {"two copies from page three",
         [](PSDocument& d, int n) {
             if (n == 3)
                 d.setPrintingOptions(optionsWith([](PSPrintingOptions& o) { o.numCopies = 2; }));
         },
         defaultBlock,
         {"", "", twoCopiesBlock}},
        {"every other key repeated",
         [&](PSDocument& d, int n) {
             PSPrintingOptions options = twoCopies;
             // Pages one to three ask for 2, 2 and 3 copies. Only the count changes on page three,
             // yet its block repeats /Duplex true, since a block is written whole.
             options.numCopies = n == 3 ? 3 : 2;
             d.setPrintingOptions(options);
         },
         "<<\n\r\n/Duplex true\r\n/NumCopies 2\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n",
         {"", "",
          "<<\n\r\n/Duplex true\r\n/NumCopies 3\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n"}},
        {"only useCustomCode changed",
         [](PSDocument& d, int n) {
             // Page two differs in the flag but sets no custom code, so the text of its block
             // would be the same and none is written.
             d.setPrintingOptions(optionsWith([n](PSPrintingOptions& o) { o.useCustomCode = n == 2; }));
         },
         defaultBlock,
         {"", "", ""}},
        {"own options on two pages: each carries them",
         [](PSDocument& d, int n) {
             // Page three inherits two copies. It equals page two but differs from the setup, so
             // it still needs its own block to print correctly when taken out alone.
             if (n == 2)
                 d.setPrintingOptions(optionsWith([](PSPrintingOptions& o) { o.numCopies = 2; }));
         },
         defaultBlock,
         {"", twoCopiesBlock, twoCopiesBlock}},
        {"back to the setup's options after a page of its own",
         [](PSDocument& d, int n) {
             // The counts are 1, 2, 1. Page three matches the setup but follows a page with two
             // copies, so it writes the default block to undo them in the full file.
             d.setPrintingOptions(optionsWith([n](PSPrintingOptions& o) { o.numCopies = n == 2 ? 2 : 1; }));
         },
         defaultBlock,
         {"", twoCopiesBlock, defaultBlock}},
    };
    for (const auto& c : cases) {
        const std::string document = pages(3, c.before);
        EXPECT_EQ(kvpsTest::setupOptionsBlock(document), c.setup) << c.name;
        EXPECT_EQ(blocks(document), c.blocks) << c.name;
    }

    // The block follows its own page's comment.
    const std::string document = pages(3, cases[2].before);
    EXPECT_NE(document.find("%%Page:3 3\r\n%%BeginPageSetup\r\n<<\n\r\n/NumCopies 2\r\n"), std::string::npos);
}

TEST(PSPrintingOptionsRender, GhostscriptAcceptsTheBlockOnEveryPage)
{
    const std::string document = pages(4, [](PSDocument& d, int n) {
        // The count differs on every page, which forces a block on pages two to four, while duplex
        // alternates and manual feed is on for page three alone. The unbalanced parentheses in the
        // colour would break the syntax if they were not escaped.
        PSPrintingOptions options("1", "2", n, n % 2 ? DuplexOn : DuplexOff, n == 3, "white) (", "", false);
        d.setPrintingOptions(options);
    });
    const std::vector<std::string> pageBlocks = blocks(document);
    ASSERT_EQ(pageBlocks.size(), 4u);
    EXPECT_NE(kvpsTest::setupOptionsBlock(document), "") << "the first page's options";
    // Starts at index 1, since page one's options are in the setup.
    for (size_t page = 1; page < pageBlocks.size(); ++page)
        EXPECT_FALSE(pageBlocks[page].empty()) << "page " << page + 1;
    const kvpsTest::RenderResult result = kvpsTest::render(document);
    EXPECT_EQ(result.error, "");
    // Page n asks for n copies, and Ghostscript renders each copy.
    EXPECT_EQ(result.pages.size(), 1u + 2u + 3u + 4u);
}

TEST(PSPrintingOptionsRender, InjectedTextDoesNotChangeWhatTheFileDoes)
{
    // The custom code reports what the page device holds after the block.
    const std::string report =
        "(COPIES=) print currentpagedevice /NumCopies get == "
        "(MEDIA=) print currentpagedevice /MediaColor get ==";
    const std::string document = pages(1, [&](PSDocument& d, int) {
        // The jog tries to set 98 copies and the colour 99, so a wrong count in the output would
        // tell which of them got through.
        d.setPrintingOptions(PSPrintingOptions("", "1 /NumCopies 98", 1, DuplexDefault, false, "white) /NumCopies 99 (",
                                               Core::String(report), true));
    });
    const kvpsTest::RenderResult result = kvpsTest::render(document);
    ASSERT_EQ(result.error, "");
    // The line end after the 1 rules out a longer number that starts with 1.
    EXPECT_NE(result.output.find("COPIES=1\n"), std::string::npos) << result.output;
    // The operator == prints a string in source form, so the parentheses held in the colour come
    // back escaped, which shows that the whole text arrived as one string.
    EXPECT_NE(result.output.find("MEDIA=(white\\) /NumCopies 99 \\()"), std::string::npos) << result.output;
}
