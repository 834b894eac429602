#include "core/Log.h"
#include "core/StringFormatStream.h"
#include "core/Utilities.h"
#include "core/VariantArray.h"
#include "document/PSDocument.h"
#include "syntax/PSLine.h"
#include "syntax/PSSyntax.h"

namespace Drawing::PS {

namespace {

// The page device takes a media position as a tray number; a negative or huge one is a
// rangecheck that ends the job.
constexpr int largestMediaPosition = 1000;

void warnDropped(int message, const Core::String& value)
{
    Core::StringFormatStream text(Core::String::loadString(message));
    text << Core::VariantArray().add(value);
    Core::Log::warning(text.getString());
}

} // namespace

void PSDocument::setPrintingOptions(PSPrintingOptions options)
{
    printingOptions = std::move(options);
    printingOptionsChanged = true;
}

void PSDocument::writePrintingOptions(bool firstPage)
{
    pagePrintingOptions = printingOptions;
    if (firstPage)
        return;
    if (printingOptions == setupPrintingOptions && printingOptions == writtenPrintingOptions)
        return;
    writePrintingOptionsBlock(scriptStream, printingOptions);
}

void PSDocument::writePrintingOptionsBlock(const SmartPtr<Core::IO::Stream>& stream, const PSPrintingOptions& options)
{
    writeLn(stream, std::string_view("<<\n"));
    if (options.duplex != DuplexDefault)
        writeLn(stream, std::string_view(options.duplex == DuplexOn ? "/Duplex true" : "/Duplex false"));
    if (options.manualFeed)
        writeLn(stream, std::string_view("/ManualFeed true"));
    if (!options.mediaPosition.empty()) {
        int position = 0;
        if (Core::Format::parseInt(options.mediaPosition, position) && position >= 0
            && position <= largestMediaPosition) {
            PSLine line;
            line.text("/MediaPosition ").integer(position);
            writeLn(stream, line);
        } else {
            warnDropped(41005, options.mediaPosition);
        }
    }
    if (!options.mediaColor.empty() && options.mediaColor.compare(Core::String("null")) != 0) {
        PSLine line;
        line.text("/MediaColor ");
        PSSyntax::appendString(line, options.mediaColor.toUTF8());
        writeLn(stream, line);
    }
    // 0 copies would print nothing at all, without any sign of it.
    if (options.numCopies >= 1) {
        PSLine line;
        line.text("/NumCopies ").integer(options.numCopies);
        writeLn(stream, line);
    }
    if (!options.jog.empty()) {
        int jog = 0;
        if (Core::Format::parseInt(options.jog, jog)) {
            PSLine line;
            line.text("/Jog ").integer(jog);
            writeLn(stream, line);
        } else {
            warnDropped(41006, options.jog);
        }
    }
    writeLn(stream, std::string_view("/Tumble false"));
    writeLn(stream, std::string_view("/ImagingBBox null"));
    writeLn(stream, std::string_view(">> setpagedevice"));
    // The caller's code runs from a string, so that no line of it (a "%%Page:" comment above all)
    // can take part in the document's structure.
    if (options.useCustomCode && !options.customCode.empty()) {
        PSLine code;
        PSSyntax::appendString(code, options.customCode.toUTF8());
        code.text(" cvx exec");
        writeLn(stream, code);
    }
}

} // namespace Drawing::PS
