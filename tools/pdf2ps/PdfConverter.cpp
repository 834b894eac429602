/*
 * Turns a range of PDF pages into PostScript: the input is checked and opened, poppler interprets
 * page after page, and an output device carries the drawing over to a PostScript document that
 * writes to the output stream. During a run the messages of poppler and of the writer reach one
 * Warnings object through global hooks, so two runs must not overlap. The output is committed only
 * once the document has ended without an exception.
 */
#include "PdfConverter.h"

#include "DrawingOutputDev.h"
#include "ExitCode.h"
#include "OutputFile.h"
#include "PageLayout.h"
#include "PdfFontPrograms.h"
#include "PopplerHeaders.h"
#include "RegionRasterizer.h"
#include "Warnings.h"

#include "core/Exception.h"
#include "core/FileStream.h"
#include "core/Log.h"
#include "document/PSDocument.h"
#include "document/PSPrintingOptions.h"
#include "document/PSSettings.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace Pdf2Ps {

namespace {

// A global because poppler's callback is a plain function without a user pointer. It is set only
// while a MessageRouting lives.
Warnings* popplerWarnings = nullptr;

// poppler reports what it recovers from (and what it cannot draw) through one callback.
void reportPopplerMessage(ErrorCategory category, Goffset, const char* message)
{
    if (!popplerWarnings)
        return;
    switch (category) {
    case errSyntaxWarning:
    case errSyntaxError:
        popplerWarnings->warn("damaged or non-conforming PDF, recovered", message);
        break;
    case errUnimplemented:
        popplerWarnings->warn("PDF feature not supported by the reader", message);
        break;
    default:
        popplerWarnings->warn("PDF reader", message);
        break;
    }
}

// Routes poppler's messages and the library's log to the warnings while it lives.
class MessageRouting {
public:
    explicit MessageRouting(Warnings& warnings)
    {
        // Set before the callback is installed, so that the first message already finds its
        // target.
        popplerWarnings = &warnings;
        setErrorCallback(reportPopplerMessage);
        // Pages of different sizes are ordinary in a PDF, and each page's setup states its size:
        // the writer's notice of a size change without new printing options is no warning here.
        previousSink =
            Core::Log::setSink([&warnings, sizeNotice = Core::String::formatS(41000)](int, const Core::String& text) {
                // The notice is known by its whole text, so it must be formatted exactly as the
                // writer formats it.
                if (text != sizeNotice)
                    warnings.warn("PostScript writer", text.toUTF8());
            });
    }
    // The log gets its earlier sink back, but poppler's callback is simply cleared: only one
    // routing may live at a time.
    ~MessageRouting()
    {
        Core::Log::setSink(previousSink);
        setErrorCallback(nullptr);
        popplerWarnings = nullptr;
    }
    // A copy's destructor would end the routing while the original still needs it.
    MessageRouting(const MessageRouting&) = delete;
    MessageRouting& operator=(const MessageRouting&) = delete;

private:
    Core::Log::Sink previousSink;
};

// The header may come after other bytes, so the first 1024 are searched for it. A shorter file
// fails the full read, but gcount still tells how many bytes arrived and the buffer is cut to
// that.
bool startsLikePdf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    return head.find("%PDF-") != std::string::npos;
}

// A password that was not given stays absent instead of becoming an empty string.
std::optional<GooString> password(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return GooString(*text);
}

// Called at the start of a run and again when the rasterizer first needs a document of its own, so
// these failures can also arise in the middle of a conversion.
std::unique_ptr<PDFDoc> openDocument(const ConverterOptions& options)
{
    const std::string& path = options.input;
    // Opened only to find out whether it can be: on failure errno gives the reason for the
    // message.
    std::ifstream probe(path, std::ios::binary);
    if (!probe)
        throw ConversionFailure(ExitCode::CannotOpen, "cannot open " + path + ": " + std::strerror(errno));
    if (!startsLikePdf(path))
        throw ConversionFailure(ExitCode::CannotOpen, path + " is not a PDF file");
    auto document = std::make_unique<PDFDoc>(std::make_unique<GooString>(path), password(options.ownerPassword),
                                             password(options.userPassword));
    if (!document->isOk()) {
        if (document->getErrorCode() == errEncrypted)
            throw ConversionFailure(
                ExitCode::CannotOpen,
                path + " is encrypted and the password is "
                    + (options.userPassword || options.ownerPassword ? "wrong" : "missing (-upw or -opw)"));
        throw ConversionFailure(ExitCode::CannotOpen, path + " is damaged beyond repair");
    }
    if (document->getNumPages() < 1)
        throw ConversionFailure(ExitCode::CannotOpen, path + " has no pages");
    if (!document->okToPrint())
        throw ConversionFailure(ExitCode::PrintingNotPermitted,
                                path + " does not permit printing; the owner password (-opw) lifts that");
    return document;
}

// Whether the page's own media box (when it has one) encloses an area.
bool hasUsableBox(PDFDoc& document, int pageNumber)
{
    Page* page = document.getPage(pageNumber);
    if (!page)
        return false;
    // The page's own dictionary is read here, so the corners are judged as the file states them.
    const Object pageObject = document.getXRef()->fetch(page->getRef());
    const Object box = pageObject.isDict() ? pageObject.dictLookup("MediaBox") : Object();
    // A page without a box of its own may inherit one from its parent in the page tree, so this is
    // no reason to reject it.
    if (!box.isArray())
        return true;
    if (box.arrayGetLength() != 4)
        return false;
    std::array<double, 4> corners{};
    for (int index = 0; index < 4; ++index) {
        const Object corner = box.arrayGet(index);
        if (!corner.isNum())
            return false;
        corners[static_cast<size_t>(index)] = corner.getNum();
    }
    // The corners may be given in any order, hence the absolute differences: 0 792 612 0 is 612 by
    // 792 and passes, while 0 0 612 0 has no height and fails.
    return std::abs(corners[2] - corners[0]) >= 1 && std::abs(corners[3] - corners[1]) >= 1;
}

} // namespace

void PdfConverter::run()
{
    // Declared first so that it catches messages from opening the file and is destroyed after
    // everything that may still report something.
    MessageRouting messages(warnings);
    const std::unique_ptr<PDFDoc> document = openDocument(options);
    const int pageCount = document->getNumPages();
    // A range past the end falls back to the last page: with 5 pages, 9 to 12 becomes 5 to 5. A
    // last page of 0 means up to the end.
    const int first = std::min(options.firstPage, pageCount);
    const int last = options.lastPage == 0 ? pageCount : std::min(options.lastPage, pageCount);

    // Created only after the input has passed its checks, so a PDF that cannot be opened never
    // gets as far as the output.
    OutputFile output(options.output);
    try {
        Drawing::PS::PSSettings settings;
        // The PDF positions every glyph itself.
        settings.enableKerning = false;
        // Nothing reads the converter's output byte for byte: it takes the shorter form, which
        // draws the same.
        settings.compact = true;
        settings.languageLevel = options.languageLevel;
        auto target = Core::make<Drawing::PS::PSDocument>(&output.stream(), settings);
        // With one copy and no duplex no printing options are set at all. Copies alone pass
        // DuplexDefault.
        if (options.duplex || options.copies != 1) {
            Drawing::PS::PSPrintingOptions printing;
            printing.numCopies = options.copies;
            printing.duplex = options.duplex ? Drawing::PS::DuplexOn : Drawing::PS::DuplexDefault;
            target->setPrintingOptions(printing);
        }
        PageLayout layout(options.paper);
        PdfFontPrograms fonts(target->getResourceManager(), warnings);
        // The document is not opened again here; the rasterizer calls this when it first has
        // something to render.
        RegionRasterizer rasterizer(options, [this] { return openDocument(options); });
        // Built last from the objects above, so it is destroyed before them.
        DrawingOutputDev device(target, *document, layout, fonts, warnings, &rasterizer);
        int pagesRead = 0;
        for (int page = first; page <= last; ++page) {
            if (progress)
                *progress << "\rpage " << page << "/" << last << std::flush;
            // poppler draws nothing of a page whose object is lost: it is left out.
            if (!document->getPage(page)) {
                warnings.warn("page that cannot be read skipped", std::to_string(page));
                continue;
            }
            // Has to come before displayPage, which starts the page on the device.
            layout.setNextBoxUsable(hasUsableBox(*document, page));
            // At 72 dpi one device unit is one point. noCrop selects the media box instead of the
            // crop box, and the final argument asks for the page as it would print.
            document->displayPage(&device, page, 72, 72, 0, options.noCrop, true, true);
            ++pagesRead;
        }
        if (progress)
            *progress << "\n";
        // Pages that were skipped do not count. A range whose first page lies after its last, such
        // as 4 to 2, ends here as well.
        if (pagesRead == 0)
            throw ConversionFailure(ExitCode::CannotOpen, options.input + " has no page that can be read");
        // Inside the try block, so that a write error while finishing is reported like one on any
        // page.
        target->endDocument();
    } catch (const Core::IOException& failure) {
        throw ConversionFailure(ExitCode::OutputNotWritable, "cannot write " + options.output + ": " + failure.what());
    }
    // Every exception above bypasses this line, so a partial document is never committed.
    output.commit();
}

} // namespace Pdf2Ps
