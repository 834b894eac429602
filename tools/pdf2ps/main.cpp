// kvps-pdf2ps: PDF to PostScript, the PDF read by poppler and drawn through the kvps library.

#include "ConverterOptions.h"
#include "ExitCode.h"
#include "PdfConverter.h"
#include "PopplerHeaders.h"
#include "Warnings.h"

#include "core/Exception.h"

#include <iostream>
#include <unistd.h>

using namespace Pdf2Ps;

// Each path out of the try block returns an ExitCode cast to int, so the shell sees a status
// whether the run ends normally or by exception.
int main(int argc, char** argv)
{
    try {
        const ParsedCommand command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (command.action == CommandAction::ShowHelp) {
            std::cout << usageText();
            return static_cast<int>(ExitCode::Done);
        }
        if (command.action == CommandAction::ShowVersion) {
            std::cout << "kvps-pdf2ps " KVPS_PDF2PS_VERSION " (poppler " POPPLER_VERSION ")\n";
            return static_cast<int>(ExitCode::Done);
        }
        const ConverterOptions& options = command.options;
        // Poppler reads its settings through this global, so it has to exist before the converter
        // opens a PDF.
        globalParams = std::make_unique<GlobalParams>();
        Warnings warnings(options.quiet ? nullptr : &std::cerr);
        // The && binds tighter than ?:, so progress needs both no quiet option and a terminal on
        // stderr; with stderr redirected to a file, warnings still go there but progress is null.
        std::ostream* progress = !options.quiet && ::isatty(STDERR_FILENO) ? &std::cerr : nullptr;
        PdfConverter(options, warnings, progress).run();
        // Reached only when run() returns; an exception skips the summary.
        warnings.printSummary();
        return static_cast<int>(ExitCode::Done);
    } catch (const ConversionFailure& failure) {
        std::cerr << "kvps-pdf2ps: " << failure.what() << "\n";
        return static_cast<int>(failure.getCode());
    } catch (const std::exception& failure) {
        std::cerr << "kvps-pdf2ps: internal error: " << failure.what() << "\n";
        return static_cast<int>(ExitCode::UsageOrInternal);
    }
}
