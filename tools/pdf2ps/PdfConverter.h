#pragma once

#include "ConverterOptions.h"

#include <ostream>

namespace Pdf2Ps {

class Warnings;

// Converts one PDF file to one PostScript file as the options say. Failures raise
// ConversionFailure with their exit code; nothing is left at the output then.
class PdfConverter {
public:
    // `progress`: where the "page N/M" line is rewritten, null for none.
    PdfConverter(const ConverterOptions& options, Warnings& warnings, std::ostream* progress)
        : options(options), warnings(warnings), progress(progress)
    {}

    void run();

private:
    const ConverterOptions& options;
    Warnings& warnings;
    std::ostream* progress;
};

} // namespace Pdf2Ps
