// kvps-showcase: writes a multi-page PostScript document with everything the library draws.
//
//   kvps-showcase [OUTPUT.ps]     (default: showcase.ps)

#include "kvps.h"

#include "ShowcasePages.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    const char* outputName = argc > 1 ? argv[1] : "showcase.ps";
    try {
        SmartPtr<Core::IO::FileStream> output(new Core::IO::FileStream(Core::String(outputName), false, true, true));
        Drawing::PS::PSSettings settings;
        settings.languageLevel = 3;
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
