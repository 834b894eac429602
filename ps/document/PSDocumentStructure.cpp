#include "core/Exception.h"
#include "core/Log.h"
#include "core/Utilities.h"
#include "document/PSDocument.h"
#include "document/PSLineFeedStream.h"
#include "document/PSProlog.h"
#include "drawing/PathCommand.h"
#include "fonts/PSConvertedFont.h"
#include "fonts/PSFontResource.h"
#include "syntax/PSLine.h"

#include <algorithm>
#include <cmath>

namespace Drawing::PS {

namespace {

// An exact comparison in which NaN on either side counts as a change.
bool sizeDiffers(const SizeF& a, const SizeF& b)
{
    return !(a.width == b.width) || !(a.height == b.height);
}

int truncated(float value)
{
    return static_cast<int>(std::trunc(value));
}

// Puts `replacement` in the place of the stream in `slot` for as long as it lives, the original
// back afterwards (also when an exception ends the writing).
class ScopedStream {
public:
    ScopedStream(SmartPtr<Core::IO::Stream>& slot, SmartPtr<Core::IO::Stream> replacement) : slot(slot), original(slot)
    {
        slot = std::move(replacement);
    }
    ScopedStream(const ScopedStream&) = delete;
    ScopedStream& operator=(const ScopedStream&) = delete;
    ~ScopedStream() { slot = original; }

private:
    SmartPtr<Core::IO::Stream>& slot;
    SmartPtr<Core::IO::Stream> original;
};

} // namespace

void PSDocument::requireDrawablePage() const
{
    if (!pageStore)
        return;
    if (documentEnded)
        Core::raise(Core::InvalidArgumentException("drawing after the document was ended"), __FILE__, __LINE__);
    if (!pageOpen)
        Core::raise(Core::InvalidArgumentException("drawing outside a page: no page is open"), __FILE__, __LINE__);
}

void PSDocument::startPage(const SizeF& size)
{
    if (documentEnded)
        Core::raise(Core::InvalidArgumentException("a page started after the document was ended"), __FILE__, __LINE__);
    Core::NumberFormat::requireFinite(size.width, "the page width");
    Core::NumberFormat::requireFinite(size.height, "the page height");
    // The page device refuses a page without area (configurationerror), and the whole job with it.
    if (size.width <= 0 || size.height <= 0)
        Core::raise(Core::InvalidArgumentException("a page of no area"), __FILE__, __LINE__);
    // The page device refuses larger sides (configurationerror); the header's sizes stay ints.
    if (size.width > largestPageSide || size.height > largestPageSide)
        Core::raise(Core::InvalidArgumentException("a page side beyond 524288 points"), __FILE__, __LINE__);
    if (!pageBuffer)
        pageBuffer = new Core::IO::MemoryStream;
    pageBuffer->clear();
    scriptStream = pageBuffer;
    pageOpen = true;
    // The first page to be finished carries the block, whatever unfinished page came before.
    const bool firstPage = finishedPages == 0;
    pagePrintingOptions = writtenPrintingOptions;
    const bool sizeChanged = !graphicsState || sizeDiffers(graphicsState->getPageSize(), size);
    if (graphicsState) {
        graphicsState->setClip(
            content.pageClip(graphicsState->getClip(), PathCommand::rectangle(0, 0, size.width, size.height, 0, 0)));
        graphicsState->setPageSize(size);
    } else {
        graphicsState = new PSGraphicsState(size);
    }
    ++pageIndex;

    // The page's own setup (options and size) follows its page comment, so that a page taken
    // out of the file by a print tool still prints as it did here.
    PSLine pageComment;
    pageComment.text("%%Page:").integer(pageIndex + 1).character(' ').integer(finishedPages + 1);
    writeLn(scriptStream, pageComment);
    writeLn(scriptStream, std::string_view("%%BeginPageSetup"));
    writePrintingOptions(firstPage);
    if (sizeChanged)
        writePageSize();
    else
        writePageSizeGuard();
    writeLn(scriptStream, std::string_view("%%EndPageSetup"));
    writeLn(scriptStream, std::string_view("ic"));

    content.beginPage(scriptStream);
    content.carryOver(*graphicsState);
    if (!printingOptionsChanged && sizeChanged && printingOptions.duplex != DuplexOn)
        Core::Log::warning(Core::String::formatS(41000));
    printingOptionsChanged = false;
}

void PSDocument::endPage()
{
    if (!scriptStream)
        Core::throwNullPointer("no page was started");
    if (documentEnded)
        Core::raise(Core::InvalidArgumentException("a page ended after the document was ended"), __FILE__, __LINE__);
    // A second end would append the page, and its "shp", once more.
    if (!pageOpen)
        Core::raise(Core::UnreacheableCodeException("the page was already ended"), __FILE__, __LINE__);
    content.closeOpenLevels();
    writeLn(scriptStream, std::string_view("%%PageTrailer"));
    writeLn(scriptStream, std::string_view("shp"));
    const std::vector<uint8_t>& bytes = pageBuffer->data();
    pageStore->writeBytes(bytes.data(), bytes.size());
    if (finishedPages == 0)
        setupPrintingOptions = pagePrintingOptions;
    ++finishedPages;
    pageOpen = false;
    writtenPrintingOptions = pagePrintingOptions;
    const SizeF& size = graphicsState->getPageSize();
    largestPageSize.width = std::max(largestPageSize.width, size.width);
    largestPageSize.height = std::max(largestPageSize.height, size.height);
}

void PSDocument::writePageSize()
{
    const SizeF& size = graphicsState->getPageSize();
    PSLine line;
    line.text("<</PageSize [").shortest(size.width).character(' ').shortest(size.height);
    line.text("]\n/ImagingBBox null\n>> setpagedevice");
    writeLn(scriptStream, line);
}

// A page of the previous page's size asks for its size only when the device holds another one:
// a setpagedevice that changes nothing still starts a new sheet on some printers.
void PSDocument::writePageSizeGuard()
{
    const SizeF& size = graphicsState->getPageSize();
    PSLine line;
    line.text("currentpagedevice /PageSize get aload pop ").shortest(size.height);
    line.text(" sub abs 0.5 gt exch ").shortest(size.width).text(" sub abs 0.5 gt or\n");
    line.text("{<</PageSize [").shortest(size.width).character(' ').shortest(size.height);
    line.text("]\n/ImagingBBox null\n>> setpagedevice} if");
    writeLn(scriptStream, line);
}

void PSDocument::writeHeader()
{
    writeLn(outputStream, std::string_view("%!PS-Adobe-3.0"));
    writeLn(outputStream, std::string_view("%%Title: KAVLO_PS Release"));
    writeLn(outputStream, std::string_view("%%Creator: VELQOR PS Encoder 1548456"));
    PSLine level;
    level.text("%%LanguageLevel: ").integer(settings.languageLevel);
    writeLn(outputStream, level);

    const int width = truncated(largestPageSize.width);
    const int height = truncated(largestPageSize.height);
    PSLine media;
    media.text("%%DocumentMedia: plain ").integer(width).character(' ').integer(height).text(" 0 () ()");
    writeLn(outputStream, media);
    PSLine box;
    box.text("%%BoundingBox: 0 0 ").integer(width).character(' ').integer(height);
    writeLn(outputStream, box);
    PSLine pages;
    pages.text("%%Pages:").integer(finishedPages);
    writeLn(outputStream, pages);
    const Core::DateTime now = Core::DateTime::getCurrentGMTTime();
    PSLine date;
    date.text("%%CreationDate:").integer(now.getDay()).character('/').integer(now.getMonth()).character('/');
    date.integer(now.getYear());
    writeLn(outputStream, date);
}

void PSDocument::writeProlog()
{
    writeLn(outputStream, Prolog::procedures);
    if (settings.compact)
        writeLn(outputStream, Prolog::compactProcedures);
    if (settings.enableKerning) {
        writeLn(outputStream, Prolog::kerningFunction);
        for (const std::string_view line : Prolog::fillKernLines)
            writeLn(outputStream, line);
        for (const std::string_view line : Prolog::strokeKernLines)
            writeLn(outputStream, line);
    }
    writeLn(outputStream, std::string_view("%%EndResource\n"));
    const auto usesOneByteCMap = [](const auto& entry) {
        return std::any_of(entry.second.begin(), entry.second.end(),
                           [](const SmartPtr<PSFontResource>& resource) { return resource->usesOneByteCMap(); });
    };
    if (std::any_of(registry->getFontResources().begin(), registry->getFontResources().end(), usesOneByteCMap))
        writeLn(outputStream, PSConvertedFont::oneByteCMap);
    if (settings.languageLevel == 3)
        writeLn(outputStream, Prolog::identityCMaps);
    else
        writeLn(outputStream, std::string_view("%%EndProlog\n%%BeginSetup\n"));
}

void PSDocument::endDocument()
{
    if (!outputStream)
        Core::throwNullPointer("the document has no output stream");
    if (writtenToOutput)
        Core::raise(Core::InvalidArgumentException("the document was already written to this stream"), __FILE__,
                    __LINE__);
    // The header needs a page size; refused before its first byte.
    if (finishedPages == 0 && !pageOpen)
        Core::throwNullPointer("no page was started: the document has no page");
    if (pageOpen)
        endPage();
    documentEnded = true;
    writtenToOutput = true;
    // Compact output has LF line ends, everything the file holds converted on its way out.
    const ScopedStream lineEnds(
        outputStream, settings.compact ? SmartPtr<Core::IO::Stream>(new PSLineFeedStream(outputStream)) : outputStream);
    writeHeader();
    writeProlog();
    for (const auto& [key, resources] : registry->getFontResources()) {
        for (const SmartPtr<PSFontResource>& resource : resources)
            resource->writeResource(outputStream);
    }
    registry->getImages().writeTo(outputStream);
    writeFragmentGradientAndPatternResources();
    if (finishedPages > 0)
        writePrintingOptionsBlock(outputStream, setupPrintingOptions);
    writeLn(outputStream, std::string_view("%%EndSetup"));
    pageStore->copyTo(*outputStream);
    writeLn(outputStream, std::string_view("%%Trailer"));
    writeLn(outputStream, std::string_view("%%EOF"));
    outputStream->flush();
}

} // namespace Drawing::PS
