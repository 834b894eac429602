/*
 * Turns the argument list into a ParsedCommand. One pass from left to right fills the options and
 * collects the remaining words as file names; the checks after the loop then settle input, output
 * and page range, so they do not depend on the order of the options. Bad input at either stage
 * ends in usageError, which throws, so no half-checked command is returned. A help or version
 * request skips the later checks, but not the errors raised inside the loop.
 */
#include "ConverterOptions.h"

#include "ExitCode.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Pdf2Ps {

namespace {

[[noreturn]] void usageError(const std::string& message)
{
    throw ConversionFailure(ExitCode::UsageOrInternal, message + " (see -h)");
}

template <class Number>
Number parseNumber(const std::string& option, const std::string& text)
{
    Number value{};
    const char* end = text.data() + text.size();
    // from_chars skips no leading blanks and takes no plus sign. It stops at the first character
    // that does not fit, so "12pt" is caught by stop not reaching the end; empty text and numbers
    // out of range come back as an error.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        usageError(option + " needs a number, not \"" + text + "\"");
    return value;
}

int parsePositive(const std::string& option, const std::string& text)
{
    // Refusing 0 also keeps it free for lastPage, where it stands for the document's last page and
    // can only come from the default.
    const int value = parseNumber<int>(option, text);
    if (value < 1)
        usageError(option + " needs a number of at least 1");
    return value;
}

struct NamedPaper {
    std::string_view name;
    double width;
    double height;
};

// Upright sizes in whole points of 1/72 inch: A4, 210 by 297 mm, is 595.28 by 841.89 and is
// rounded to 595 by 842.
constexpr std::array<NamedPaper, 5> namedPapers{{
    {"A3", 842, 1191},
    {"A4", 595, 842},
    {"A5", 420, 595},
    {"letter", 612, 792},
    {"legal", 612, 1008},
}};

} // namespace

PaperChoice parsePaper(const std::string& value)
{
    if (value == "match")
        return {};
    // Names are compared exactly, so "a4" is not found here and, having no x, ends in the usage
    // error below.
    for (const NamedPaper& paper : namedPapers) {
        if (value == paper.name)
            return {false, paper.width, paper.height};
    }
    // The first x splits the value: "612x792" gives 612 and 792, while "612x792x1" fails because
    // "792x1" is not wholly a number.
    const size_t cross = value.find('x');
    if (cross != std::string::npos) {
        const double width = parseNumber<double>("-paper", value.substr(0, cross));
        const double height = parseNumber<double>("-paper", value.substr(cross + 1));
        // from_chars reads "inf" and "nan" as valid doubles, so they have to be excluded here
        // along with zero and negative sizes.
        if (std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)
            return {false, width, height};
    }
    usageError("-paper takes match, A3, A4, A5, letter, legal or WxH in points, not \"" + value + "\"");
}

ParsedCommand parseCommandLine(const std::vector<std::string>& arguments)
{
    ParsedCommand command;
    ConverterOptions& options = command.options;
    std::vector<std::string> files;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Takes the next argument and moves index past it, so the loop does not read it again as
        // an option or a file. The value is taken whatever it looks like, which lets "-o -" work;
        // argument still refers to the option's name for messages.
        const auto value = [&]() -> const std::string& {
            if (index + 1 >= arguments.size())
                usageError(argument + " needs a value");
            return arguments[++index];
        };
        // Where an option is repeated the last one wins, and so does the later of -h and -v. A
        // lone "-" is too short for the unknown option test and is collected as a file name.
        if (argument == "-h" || argument == "--help")
            command.action = CommandAction::ShowHelp;
        else if (argument == "-v" || argument == "--version")
            command.action = CommandAction::ShowVersion;
        else if (argument == "-f")
            options.firstPage = parsePositive(argument, value());
        else if (argument == "-l")
            options.lastPage = parsePositive(argument, value());
        else if (argument == "-level2")
            options.languageLevel = 2;
        else if (argument == "-level3")
            options.languageLevel = 3;
        else if (argument == "-paper")
            options.paper = parsePaper(value());
        else if (argument == "-nocrop")
            options.noCrop = true;
        else if (argument == "-duplex")
            options.duplex = true;
        else if (argument == "-copies")
            options.copies = parsePositive(argument, value());
        else if (argument == "-r")
            options.rasterDpi = parsePositive(argument, value());
        else if (argument == "-rtime")
            options.rasterSeconds = parsePositive(argument, value());
        else if (argument == "-upw")
            options.userPassword = value();
        else if (argument == "-opw")
            options.ownerPassword = value();
        else if (argument == "-q")
            options.quiet = true;
        else if (argument == "-o")
            options.output = value();
        else if (argument.size() > 1 && argument[0] == '-')
            usageError("unknown option " + argument);
        else
            files.push_back(argument);
    }
    if (command.action != CommandAction::Convert)
        return command;
    if (files.empty())
        usageError("no input file");
    // A second file name is the output, so it cannot be combined with -o.
    if (files.size() > 2 || (files.size() == 2 && !options.output.empty()))
        usageError("too many files");
    options.input = files[0];
    if (files.size() == 2)
        options.output = files[1];
    if (options.output.empty()) {
        const std::string& input = options.input;
        const size_t dot = input.find_last_of('.');
        const size_t slash = input.find_last_of('/');
        // A dot counts as the start of an extension only after the last slash: "dir/in.pdf"
        // becomes "dir/in.ps", but "a.b/in" becomes "a.b/in.ps".
        const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        options.output = (hasExtension ? input.substr(0, dot) : input) + ".ps";
    }
    // A lastPage of 0 is exempt because it means no limit: "-f 5" alone passes, "-f 5 -l 3" does
    // not.
    if (options.lastPage != 0 && options.lastPage < options.firstPage)
        usageError("-l is before -f");
    return command;
}

// The defaults quoted here repeat the initialisers of ConverterOptions, and the paper names repeat
// namedPapers, so a change there has to be made here too.
std::string usageText()
{
    return "Usage: kvps-pdf2ps [options] IN.pdf [OUT.ps]\n"
           "Converts a PDF file to PostScript. OUT defaults to IN with .ps; - writes to standard output.\n"
           "  -f N            first page (default 1)\n"
           "  -l N            last page (default: the last)\n"
           "  -level2         PostScript language level 2\n"
           "  -level3         PostScript language level 3 (default)\n"
           "  -paper P        match (each page its size, default), A3, A4, A5, letter, legal or WxH in points:\n"
           "                  pages are fitted, centred and turned when that fits better\n"
           "  -nocrop         use the media box, not the crop box\n"
           "  -duplex         ask the printer for two-sided printing\n"
           "  -copies N       ask the printer for N copies\n"
           "  -r DPI          resolution of raster fallbacks (default 150)\n"
           "  -rtime S        seconds the raster fallbacks of a page may take (default 10)\n"
           "  -upw PW         user password\n"
           "  -opw PW         owner password\n"
           "  -q              no progress and no warnings\n"
           "  -o FILE         output file\n"
           "  -h              this help\n"
           "  -v              version\n"
           "Exit status: 0 done, 1 cannot open the PDF, 2 output not writable, 3 printing not permitted,\n"
           "99 usage or internal error.\n";
}

} // namespace Pdf2Ps
