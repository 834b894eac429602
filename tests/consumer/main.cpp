// A program built against the installed kvps: writes a one-page document to the file it is given.

#include "kvps.h"

#include <cstdio>
#include <exception>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvps-consumer OUTPUT.ps\n");
        // Status 2 stands for a wrong call and 1 for a failure caught below, so a script that runs
        // the program can tell the two apart.
        return 2;
    }
    try {
        SmartPtr<Core::IO::FileStream> output(new Core::IO::FileStream(Core::String(argv[1]), false, true, true));
        // The document is handed the stream's raw pointer while output keeps its own reference. As
        // output is declared first, it is destroyed after the document.
        SmartPtr<Drawing::PS::PSDocument> document(
            new Drawing::PS::PSDocument(output.get(), Drawing::PS::PSSettings()));
        document->startPage(Drawing::SizeF(595, 842));
        document->setFill(SmartPtr<Drawing::Brush>(new Drawing::SolidColorBrush(new Drawing::RGBColor(30, 60, 120))));
        document->drawRectangle(50, 50, 200, 100, 0, 0);
        const SmartPtr<Drawing::Font> font(new Drawing::Font(Core::String("Helvetica"), false, false, 24));
        document->setFont(font);
        const Core::String text("installed kvps");
        document->drawText(text, text.length(), 50, 200, 0, false);
        // Glyphs found by name in the font's program, each placed by hand.
        const SmartPtr<Drawing::Fonts::FontProgram> program = document->getResourceManager()->getFont(font);
        std::vector<uint32_t> glyphs;
        std::vector<Drawing::PointF> origins;
        for (const char* name : {"k", "v", "p", "s"}) {
            glyphs.push_back(static_cast<uint32_t>(program->getGlyphIdByName(name)));
            // The size is read before the new origin is added, so the glyphs stand 20 units apart:
            // k at x = 50, v at 70, p at 90 and s at 110.
            origins.push_back(Drawing::PointF(50 + 20 * static_cast<float>(origins.size()), 250));
        }
        document->drawGlyphs(glyphs, origins);
        document->endPage();
        document->endDocument();
        // Flushed inside the try block, so that an exception raised here also ends in the message
        // and status 1.
        output->flush();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kvps-consumer: %s\n", error.what());
        return 1;
    }
}
