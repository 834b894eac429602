#include "fonts/PSStdAdobeFontResource.h"

#include "fonts/PSStandardFonts.h"

namespace Drawing::PS {

PSStdAdobeFontResource::PSStdAdobeFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program,
                                               Core::String familyName, bool kerning)
    : PSFontResource(std::move(font), std::move(program), std::move(familyName), kerning)
{}

// "/F<id> /<resident name>", the glyph names in code order (.notdef for an unused code), then the prolog's
// makeAdobeStdFont: % key name [names] -> -   (defines key as the resident font with that Encoding)
void PSStdAdobeFontResource::writeResource(SmartPtr<Core::IO::Stream> stream)
{
    const Fonts::FontProgram& program = *getFontProgram();
    const Core::String name = escapeFontName(PSStandardFonts::residentName(getFontName()));
    std::string text = "/" + getFontKey().toUTF8() + " /" + name.toUTF8() + "\n[";
    for (const int glyph : getGlyphsByCode()) {
        const std::string glyphName = glyph == Fonts::NoGlyph ? std::string() : program.getGlyphName(glyph);
        text += '/';
        text += glyphName.empty() ? std::string(".notdef") : glyphName;
        text += '\n';
    }
    text += "]\nmakeAdobeStdFont\n";
    stream->writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace Drawing::PS
