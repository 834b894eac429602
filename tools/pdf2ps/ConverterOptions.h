#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Pdf2Ps {

// A sheet size in points; `match` gives every page its own size.
struct PaperChoice {
    bool match = true;
    double width = 0;
    double height = 0;
};

// What the command line asked for.
struct ConverterOptions {
    int firstPage = 1;
    // 0: the document's last page.
    int lastPage = 0;
    int languageLevel = 3;
    PaperChoice paper;
    bool noCrop = false;
    bool duplex = false;
    int copies = 1;
    // Resolution of the rasters that stand in for compositing.
    int rasterDpi = 150;
    // The time the raster fallbacks of one page may take together, in seconds: past it the rest
    // of the page's rasters is left out, with a warning.
    int rasterSeconds = 10;
    std::optional<std::string> userPassword;
    std::optional<std::string> ownerPassword;
    bool quiet = false;
    std::string input;
    // "-" is standard output.
    std::string output;
};

enum class CommandAction { Convert, ShowHelp, ShowVersion };

struct ParsedCommand {
    CommandAction action = CommandAction::Convert;
    ConverterOptions options;
};

// Reads the arguments after the program name; bad usage raises ConversionFailure (UsageOrInternal).
ParsedCommand parseCommandLine(const std::vector<std::string>& arguments);

// "-paper" values: match, A3, A4, A5, letter, legal or WxH in points.
PaperChoice parsePaper(const std::string& value);

std::string usageText();

} // namespace Pdf2Ps
