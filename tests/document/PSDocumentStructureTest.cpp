/*
 * Pins down the PostScript that PSDocument writes around its pages, and how the class behaves when
 * misused, copied or redirected. Some tests compare bytes with text put together by the
 * expected...() helpers; others render the output, or first take one page out with psselect, to
 * show that a page carries its own setup. Byte comparisons that include the creation date need a
 * kvpsTest::FixedClock alive while the document is ended. LogCapture objects are likewise created
 * ahead of the calls whose messages they count.
 */
#include "document/ExpectedProlog.h"
#include "support/FixedClock.h"
#include "support/Ghostscript.h"
#include "support/LogCapture.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include "core/Utilities.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::documentBytes;

namespace {

PSSettings settingsOf(bool kerning, int level)
{
    PSSettings settings;
    settings.enableKerning = kerning;
    settings.languageLevel = level;
    return settings;
}

// The header of a document ended under kvpsTest::FixedClock's default date, unless `date` is given.
std::string expectedHeader(int level, const char* width, const char* height, int pages, const char* date = "7/3/2024")
{
    // Sizes are passed as text, so the caller states the exact digits expected. The missing space
    // after %%Pages: and %%CreationDate: is part of the comparison.
    return std::string("%!PS-Adobe-3.0\r\n%%Title: KAVLO_PS Release\r\n%%Creator: VELQOR PS Encoder 1548456\r\n")
           + "%%LanguageLevel: " + std::to_string(level) + "\r\n%%DocumentMedia: plain " + width + " " + height
           + " 0 () ()\r\n%%BoundingBox: 0 0 " + width + " " + height + "\r\n%%Pages:" + std::to_string(pages)
           + "\r\n%%CreationDate:" + date + "\r\n";
}

// The mixture of bare line feeds and CR LF pairs here and in the other expected strings is
// compared byte for byte, so it must not be tidied.
const std::string defaultOptionsBlock =
    "<<\n\r\n/NumCopies 1\r\n/Tumble false\r\n/ImagingBBox null\r\n>> setpagedevice\r\n";

std::string pageSizeLine(const char* width, const char* height)
{
    return std::string("<</PageSize [") + width + " " + height + "]\n/ImagingBBox null\n>> setpagedevice\r\n";
}

// Uses one number as both page label and ordinal, which fits documents where no started page was
// discarded; otherwise the two drift apart, as in %%Page:2 1.
std::string emptyPage(int number, const std::string& setup)
{
    const std::string n = std::to_string(number);
    return "%%Page:" + n + " " + n + "\r\n%%BeginPageSetup\r\n" + setup + "%%EndPageSetup\r\nic\r\n"
           + "%%PageTrailer\r\nshp\r\n";
}

std::string onePageDocument(const PSSettings& settings)
{
    // Lives until the return value has been built, so the date is written while the clock is
    // fixed.
    const kvpsTest::FixedClock clock;
    return documentBytes(settings, [](PSDocument& document) {
        document.startPage(SizeF(595, 842));
        document.endPage();
    });
}

} // namespace

// The strictest check here: kerning on at level 2, with the whole document compared, so an extra
// or missing line end anywhere fails it.
TEST(PSDocumentStructure, OnePageDocumentHasTheDocumentedBytes)
{
    const std::string expected = expectedHeader(2, "595", "842", 1) + kvpsTest::expectedProcedures() + "\r\n"
                                 + kvpsTest::expectedKerningFunction() + "\r\n" + kvpsTest::expectedKerningProcedures()
                                 + "%%EndResource\n\r\n" + "%%EndProlog\n%%BeginSetup\n\r\n" + defaultOptionsBlock
                                 + "%%EndSetup\r\n" + emptyPage(1, pageSizeLine("595", "842"))
                                 + "%%Trailer\r\n%%EOF\r\n";
    EXPECT_EQ(onePageDocument(settingsOf(true, 2)), expected);
}

TEST(PSDocumentStructure, KerningOffAndLevelThreeVariants)
{
    const std::string page =
        defaultOptionsBlock + "%%EndSetup\r\n" + emptyPage(1, pageSizeLine("595", "842")) + "%%Trailer\r\n%%EOF\r\n";
    // Without kerning, both the kerning function and its procedures vanish from the prolog, and
    // the resource ends right after the general procedures.
    EXPECT_EQ(onePageDocument(settingsOf(false, 2)), expectedHeader(2, "595", "842", 1) + kvpsTest::expectedProcedures()
                                                         + "\r\n%%EndResource\n\r\n%%EndProlog\n%%BeginSetup\n\r\n"
                                                         + page);
    // At level 3 the text from expectedIdentityCMaps() follows the resource, at the place where
    // the level 2 strings spell out the end of the prolog and the start of the setup.
    EXPECT_EQ(onePageDocument(settingsOf(true, 3)), expectedHeader(3, "595", "842", 1) + kvpsTest::expectedProcedures()
                                                        + "\r\n" + kvpsTest::expectedKerningFunction() + "\r\n"
                                                        + kvpsTest::expectedKerningProcedures() + "%%EndResource\n\r\n"
                                                        + kvpsTest::expectedIdentityCMaps() + "\r\n" + page);
}

TEST(PSDocumentStructure, CreationDateHasNoLeadingZeros)
{
    // Dates are written day first. The cases cover a one-digit day and month, two-digit ones, and
    // a three-digit year that must not be padded to four.
    const struct {
        Core::DateTime date;
        const char* written;
    } cases[] = {
        {Core::DateTime(2031, 1, 9), "9/1/2031"},
        {Core::DateTime(2024, 12, 31), "31/12/2024"},
        {Core::DateTime(905, 10, 1), "1/10/905"},
    };
    for (const auto& c : cases) {
        const kvpsTest::FixedClock clock(c.date);
        const std::string bytes = documentBytes(PSSettings(), [](PSDocument& document) {
            document.startPage(SizeF(100, 100));
            document.endPage();
        });
        // Compares the header alone, as a prefix; the rest of the document does not depend on the
        // date and is covered by the tests above.
        const std::string header = expectedHeader(2, "100", "100", 1, c.written);
        EXPECT_EQ(bytes.substr(0, header.size()), header);
    }
    // Runs after the last FixedClock has gone out of scope. 905 is the year of the last case, so
    // reading it here would mean the override had outlived its object.
    EXPECT_NE(Core::DateTime::getCurrentGMTTime().getYear(), 905) << "the system clock is back";
}

TEST(PSDocumentStructure, PagesOfSeveralSizesEachStandAlone)
{
    const kvpsTest::FixedClock clock;
    const std::string bytes = documentBytes(PSSettings(), [](PSDocument& document) {
        // The repeated size and the changed size take different paths: page 2 gets a conditional
        // size request, page 3 an outright one.
        for (const SizeF size : {SizeF(595.5f, 842.9f), SizeF(595.5f, 842.9f), SizeF(842, 595)}) {
            document.startPage(size);
            document.endPage();
        }
    });
    // The header covers the largest page, truncated.
    EXPECT_NE(bytes.find(expectedHeader(2, "842", "842", 3)), std::string::npos);
    // aload leaves width and height on the stack, so the height is tested first, then the width
    // after exch. On a device already at 595.5 by 842.9 both differences are 0 and nothing is set.
    // On a 612 by 792 device, as when the page is printed alone, the height is off by 50.9, more
    // than 0.5, and the size is requested.
    const std::string guard =
        "currentpagedevice /PageSize get aload pop 842.9 sub abs 0.5 gt exch 595.5 sub abs "
        "0.5 gt or\n{<</PageSize [595.5 842.9]\n/ImagingBBox null\n>> setpagedevice} if\r\n";
    const std::string pages =
        emptyPage(1, pageSizeLine("595.5", "842.9")) + emptyPage(2, guard) + emptyPage(3, pageSizeLine("842", "595"));
    EXPECT_NE(bytes.find(defaultOptionsBlock + "%%EndSetup\r\n" + pages + "%%Trailer\r\n%%EOF\r\n"), std::string::npos)
        << bytes;
}

TEST(PSDocumentStructure, RendersEveryPageAtItsOwnSize)
{
    const std::string bytes = documentBytes(PSSettings(), [](PSDocument& document) {
        for (const SizeF size : {SizeF(200, 300), SizeF(200, 300), SizeF(400, 100)}) {
            document.startPage(size);
            document.endPage();
        }
    });
    const auto pages = kvpsTest::renderOrFail(bytes);
    ASSERT_EQ(pages.size(), 3u);
    // Page sizes in points equal raster sizes in pixels, so the rendering has to run at 72 dots
    // per inch.
    const int expected[3][2] = {{200, 300}, {200, 300}, {400, 100}};
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].width, expected[i][0]) << "page " << i + 1;
        EXPECT_EQ(pages[i].height, expected[i][1]) << "page " << i + 1;
    }
}

TEST(PSDocumentStructure, PageCountCountsFinishedPages)
{
    // Two starts and one end: the discarded page uses up label 1 but is neither written nor
    // counted, so the surviving page is labelled 2 with ordinal 1.
    const std::string bytes = documentBytes(PSSettings(), [](PSDocument& document) {
        document.startPage(SizeF(100, 100));
        document.startPage(SizeF(100, 100)); // the first page is discarded unfinished
        document.endPage();
    });
    EXPECT_NE(bytes.find("%%Pages:1\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("%%Page:2 1\r\n"), std::string::npos) << "label advances, ordinal stays sequential";
    EXPECT_EQ(bytes.find("%%Page:1 1\r\n"), std::string::npos);
}

TEST(PSDocumentStructure, MergedOutputStreamReceivesTheWholeDocument)
{
    // Fixes the date for the endDocument() call below; onePageDocument() sets up its own clock
    // with the same default date, which makes the two results comparable.
    const kvpsTest::FixedClock clock;
    SmartPtr<Core::IO::MemoryStream> first(new Core::IO::MemoryStream);
    SmartPtr<Core::IO::MemoryStream> second(new Core::IO::MemoryStream);
    SmartPtr<PSDocument> document(new PSDocument(first.get(), PSSettings()));
    document->startPage(SizeF(595, 842));
    document->endPage();
    // Swapped after a page is finished but before endDocument(). The first stream staying empty
    // shows that no byte goes out before the document is ended, so a late change of stream loses
    // nothing.
    document->setMergedOutputStream(second);
    EXPECT_EQ(document->getDocStm().get(), second.get());
    document->endDocument();
    EXPECT_EQ(first->length(), 0);
    const auto& bytes = second->data();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), onePageDocument(PSSettings()));
}

TEST(PSDocumentStructure, RefusesCallsWithoutTheirObjects)
{
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    {
        // None of these calls has a page to work on, so each must throw, and the stream must still
        // be empty afterwards.
        PSDocument noPages(output.get(), PSSettings());
        EXPECT_THROW(noPages.endPage(), Core::NullPointerException);
        EXPECT_THROW(noPages.setFill(new SolidColorBrush(new RGBColor(1, 2, 3))), Core::NullPointerException);
        EXPECT_THROW(noPages.setTransform(Matrix()), Core::NullPointerException);
        EXPECT_THROW(noPages.endDocument(), Core::NullPointerException);
        EXPECT_EQ(output->length(), 0) << "a document without pages is refused before its first byte";
    }
    // The missing stream is no obstacle to starting and finishing a page; it is refused when
    // endDocument() has to write.
    PSDocument noOutput(nullptr, PSSettings());
    noOutput.startPage(SizeF(10, 10));
    noOutput.endPage();
    EXPECT_THROW(noOutput.endDocument(), Core::NullPointerException);
}

TEST(PSDocumentStructure, OperationsThatDoNothingOrRefuse)
{
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    SmartPtr<PSDocument> primary(new PSDocument(output.get(), PSSettings()));
    SmartPtr<Core::IO::MemoryStream> script(new Core::IO::MemoryStream);
    // The constructor that takes a size makes a sub-document, which has a graphic state without
    // startPage() being called.
    SmartPtr<PSDocument> sub(new PSDocument(script.get(), SizeF(50, 50), PSSettings()));
    EXPECT_EQ(primary->getType(), 3);
    EXPECT_EQ(sub->getType(), 3);
    EXPECT_FALSE(primary->isFragmentOf(sub));
    EXPECT_NO_THROW(primary->startDocument());
    EXPECT_NO_THROW(primary->addMetadata(nullptr));
    EXPECT_NE(primary->getResourceManager().get(), nullptr);
    EXPECT_NE(sub->getGraphicState().get(), nullptr) << "a sub-document has its state from the start";

    // Created after the harmless calls above, so the count at the end covers the refusals alone.
    kvpsTest::LogCapture log;
    // Each row gives the call and the line number its error must report, so moving the raising
    // code in PSDocument means updating these numbers.
    const struct {
        const char* name;
        std::function<void()> call;
        int line;
    } refusals[] = {
        {"getHashKey", [&] { primary->getHashKey(); }, 98},
        {"draw3DObject", [&] { primary->draw3DObject(nullptr, 0, 0, 1, 1); }, 2061},
        {"drawMediaObject", [&] { primary->drawMediaObject(nullptr, 0, 0, 1, 1); }, 2066},
    };
    for (const auto& refusal : refusals) {
        // A try block instead of EXPECT_THROW, because the caught error's file and line are
        // inspected. An exception of another type escapes the catch and fails the test.
        try {
            refusal.call();
            ADD_FAILURE() << refusal.name << " did not refuse";
        } catch (const Core::UnreacheableCodeException& error) {
            EXPECT_EQ(error.getFile(), "PSDocument") << refusal.name;
            EXPECT_EQ(error.getLine(), refusal.line) << refusal.name;
        }
    }
    EXPECT_EQ(log.messages.size(), 3u) << "each refusal is logged";
}

// Regression: every raised error was logged, so a caller that caught its own mistake still
// found an error in the log. Only library faults (UnreacheableCodeException, above) are logged.
TEST(PSDocumentStructure, RefusedCallerCallsLogNoError)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    SmartPtr<PSDocument> document(new PSDocument(output.get(), PSSettings()));
    SmartPtr<PSDocument> noOutput(new PSDocument(nullptr, PSSettings()));
    kvpsTest::LogCapture log;
    // The rows run in order on a shared document. The endPage() case must stay ahead of the
    // coordinate case, which opens a page and would leave endPage() with something to finish.
    const struct {
        const char* name;
        std::function<void()> call;
    } refusals[] = {
        {"end before a page", [&] { document->endPage(); }},
        {"NaN page width", [&] { document->startPage(SizeF(nan, 100)); }},
        {"page of no area", [&] { document->startPage(SizeF(0, 100)); }},
        {"NaN coordinate",
         [&] {
             document->startPage(SizeF(100, 100));
             document->setStroke(new Stroke);
             document->drawLine(nan, 0, 10, 10);
         }},
        {"no output stream", [&] { noOutput->endDocument(); }},
    };
    for (const auto& refusal : refusals) {
        // Cleared per row, so a stray message is blamed on the call that caused it.
        log.messages.clear();
        EXPECT_THROW(refusal.call(), Core::Exception) << refusal.name;
        // The streamed text is evaluated only when the check fails, and then there is at least one
        // message, so front() is valid.
        EXPECT_TRUE(log.messages.empty()) << refusal.name << ": " << log.messages.front().text;
    }
}

TEST(PSDocumentStructure, CopiesShareTheirStreamsAndState)
{
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    PSDocument original(output.get(), PSSettings());
    original.startPage(SizeF(100, 100));
    // Copying duplicates the pointers and not what they point to, so the copy and the original go
    // on working with one graphic state and one output stream.
    PSDocument copy(original);
    EXPECT_EQ(copy.getGraphicState().get(), original.getGraphicState().get());
    EXPECT_EQ(copy.getDocStm().get(), output.get());
    PSDocument assigned(nullptr, PSSettings());
    assigned = original;
    // Self-assignment has to leave the shared state in place; the pointer comparison below would
    // notice if it had been dropped.
    assigned = assigned;
    EXPECT_EQ(assigned.getGraphicState().get(), original.getGraphicState().get());
}

// Printing options are never set here. Two pages of equal size stay silent and the move from 100
// to 200 wide must give exactly one warning, whose text is looked up by its message number.
TEST(PSDocumentStructure, PageSizeChangeWithoutNewOptionsWarns)
{
    kvpsTest::LogCapture log;
    documentBytes(PSSettings(), [](PSDocument& document) {
        document.startPage(SizeF(100, 100));
        document.endPage();
        document.startPage(SizeF(100, 100));
        document.endPage();
        document.startPage(SizeF(200, 100));
        document.endPage();
    });
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(log.warnings()[0], Core::String::formatS(41000).toUTF8());
}

// Page `page` of `document` taken out alone by psselect, as a print spooler does; empty and a
// test failure when psselect fails.
std::string extractedPage(const std::string& document, int page)
{
    namespace fs = std::filesystem;
    // mkdtemp() replaces the X characters in place, so the string must be writable and holds the
    // real directory name afterwards.
    std::string pattern = (fs::temp_directory_path() / "kvps-select-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "no scratch directory";
        return {};
    }
    const fs::path directory = pattern;
    {
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before psselect reads it.
        std::ofstream(directory / "all.ps", std::ios::binary) << document;
    }
    // The page is chosen by its position in the document, counted from 1. Quotes keep a temporary
    // path with spaces in one piece.
    const std::string command = "psselect -q -p" + std::to_string(page) + " '" + (directory / "all.ps").string() + "' '"
                                + (directory / "page.ps").string() + "' 2>&1";
    std::string extracted;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(directory / "page.ps", std::ios::binary);
        extracted.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        ADD_FAILURE() << command;
    }
    // Reached whether or not psselect succeeded, so a failed extraction leaves no scratch
    // directory behind.
    fs::remove_all(directory);
    return extracted;
}

TEST(PSDocumentStructure, PageExtractedByPrintToolKeepsItsSize)
{
    const std::string bytes = documentBytes(PSSettings(), [](PSDocument& document) {
        for (int page = 0; page < 3; ++page) {
            document.startPage(SizeF(300, 200));
            document.endPage();
        }
    });
    // Page 2 repeats the size of page 1, so it carries the conditional request. Taken out alone it
    // must still find that the device has another size and set its own.
    const std::string page = extractedPage(bytes, 2);
    EXPECT_EQ(page.find("%%Page:1 1"), std::string::npos) << "only the second page was kept";
    const auto pages = kvpsTest::renderOrFail(page);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 300) << "the page sets its own size without its predecessors";
    EXPECT_EQ(pages[0].height, 200);
}

namespace {

// `document` with a probe in its prolog: every page reports, as it is shown, the copy count of the
// page device and the duplex value last asked for ("unset" when none was). The raster device
// renders each copy but keeps no duplex value of its own, so the request is what can be read.
std::string probed(const std::string& document)
{
    // bind resolves the inner setpagedevice and showpage before def takes effect, so the new
    // setpagedevice calls the operator and not itself. In the first procedure, 2 index reaches
    // past the name and userdict to the options dictionary. The overridden shp is what ends each
    // page, so a page prints one line such as DEVICE 2 true.
    const std::string probe =
        "/kvpsDuplex (unset) def\n"
        "/setpagedevice { dup /Duplex known { userdict /kvpsDuplex 2 index /Duplex get put } if "
        "setpagedevice } bind def\n"
        "/shp { (DEVICE ) print currentpagedevice /NumCopies get =only ( ) print kvpsDuplex == "
        "showpage } bind def\n";
    // Inserted just before the end of the prolog, the probe comes after the document's own
    // definitions and overrides shp, and it stays with a page that psselect takes out.
    const size_t at = document.find("%%EndProlog\n");
    if (at == std::string::npos)
        return document;
    return document.substr(0, at) + probe + document.substr(at);
}

std::vector<std::string> deviceReports(const std::string& output)
{
    std::vector<std::string> reports;
    for (size_t at = output.find("DEVICE "); at != std::string::npos; at = output.find("DEVICE ", at + 1))
        reports.push_back(output.substr(at + 7, output.find('\n', at) - at - 7));
    return reports;
}

} // namespace

// Regression: the first page's printing options stood only in the first page's setup, so a later
// page taken out of a two-copy duplex document printed once, single-sided.
TEST(PSDocumentStructure, PageExtractedByPrintToolPrintsWithItsOptionsAndCopies)
{
    PSPrintingOptions twoCopiesDuplex;
    twoCopiesDuplex.numCopies = 2;
    twoCopiesDuplex.duplex = DuplexOn;
    PSPrintingOptions threeCopiesSimplex;
    threeCopiesSimplex.numCopies = 3;
    threeCopiesSimplex.duplex = DuplexOff;
    // The setup's options, two pages of their own, then the setup's again.
    const PSPrintingOptions* pageOptions[] = {&twoCopiesDuplex, &twoCopiesDuplex, &threeCopiesSimplex,
                                              &threeCopiesSimplex, &twoCopiesDuplex};
    const std::vector<std::string> expectedReports = {"2 true", "2 true", "3 false", "3 false", "2 true"};
    const std::string whole = probed(documentBytes(PSSettings(), [&](PSDocument& document) {
        // The square moves 30 units per page, from 10 to 130, so pages can be told apart when
        // their pixels are compared below.
        float x = 10;
        for (const PSPrintingOptions* options : pageOptions) {
            // Set before each startPage(), even when unchanged, so that repeated options are
            // tested as well as new ones.
            document.setPrintingOptions(*options);
            document.startPage(SizeF(200, 100));
            document.setFill(new SolidColorBrush(new RGBColor(200, 0, 0)));
            document.drawRectangle(x, 10, 20, 20, 0, 0);
            document.endPage();
            x += 30;
        }
    }));
    const kvpsTest::RenderResult all = kvpsTest::render(whole);
    ASSERT_EQ(all.error, "");
    ASSERT_EQ(deviceReports(all.output), expectedReports) << all.output;
    // 2 + 2 + 3 + 3 + 2 = 12, as the raster device renders a page again for each copy.
    ASSERT_EQ(all.pages.size(), 12u) << "each page once per copy";

    // Index in the full rendering of the current page's first copy: 0, 2, 4, 7 and 10 for the five
    // pages.
    size_t firstCopy = 0;
    for (int page = 1; page <= 5; ++page) {
        const std::string alone = extractedPage(whole, page);
        const kvpsTest::RenderResult result = kvpsTest::render(alone);
        ASSERT_EQ(result.error, "") << "page " << page;
        EXPECT_EQ(deviceReports(result.output), std::vector<std::string>{expectedReports[page - 1]})
            << "page " << page << " taken out alone";
        // stoi() stops at the space, so a report of 3 false yields 3 copies.
        const size_t copies = static_cast<size_t>(std::stoi(expectedReports[page - 1]));
        // Must hold before the loop below, which indexes the extracted page's copies by the
        // expected count.
        ASSERT_EQ(result.pages.size(), copies) << "page " << page;
        for (size_t copy = 0; copy < copies; ++copy)
            EXPECT_EQ(result.pages[copy].rgb, all.pages[firstCopy + copy].rgb) << "page " << page;
        firstCopy += copies;
    }
}
