// kvps-showcase: writes a multi-page PostScript document with everything the library draws.
//
//   kvps-showcase [--compact] [OUTPUT.ps]     (default: showcase.ps; --compact writes the compact form)

#include "kvps.h"

#include "ShowcasePages.h"

#include <cstdio>
#include <cstring>
#include <exception>

// Opens the output file, lets each page of Showcase::pages() draw itself between startPage and
// endPage, and then ends the document and flushes the stream. A standard exception on the way is
// printed to stderr and gives exit code 1.
int main(int argc, char** argv)
{
    const bool compact = argc > 1 && std::strcmp(argv[1], "--compact") == 0;
    // The option counts only as the first argument. With `--compact` alone argc is 2, which is not
    // above 2, so the default name is used.
    const int firstName = compact ? 2 : 1;
    const char* outputName = argc > firstName ? argv[firstName] : "showcase.ps";
    try {
        // Declared before the document, which is given a plain pointer to it, so this handle is
        // released last.
        SmartPtr<Core::IO::FileStream> output(new Core::IO::FileStream(Core::String(outputName), false, true, true));
        Drawing::PS::PSSettings settings;
        settings.languageLevel = 3;
        settings.compact = compact;
        SmartPtr<Drawing::PS::PSDocument> document(new Drawing::PS::PSDocument(output.get(), settings));
        Drawing::PS::PSPrintingOptions printing;
        printing.duplex = Drawing::PS::DuplexOn;
        printing.numCopies = 2;
        document->setPrintingOptions(printing);
        for (const Showcase::Page& page : Showcase::pages()) {
            document->startPage(page.size);
            page.draw(*document);
            document->endPage();
        }
        document->endDocument();
        output->flush();
        std::printf("%s: %zu pages\n", outputName, Showcase::pages().size());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kvps-showcase: %s\n", error.what());
        return 1;
    }
}
