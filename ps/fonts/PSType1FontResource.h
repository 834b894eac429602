#pragma once

#include "fonts/PSFontResource.h"
#include "fonts/PSType1Segments.h"

namespace Drawing::PS {

// A Type 1 font program written into the document: its clear-text header rewritten (the font
// key as its name, an Encoding of the glyphs the text used under the base's one-byte codes),
// the encrypted part as hexadecimal, then its trailer, or the standard one when it has none.
// The font defines itself under the key with its own definefont, so no prolog procedure is
// called.
class PSType1FontResource : public PSFontResource {
public:
    // The program's whole file is checked here, before any text in the font is written: a
    // damaged file raises UnreacheableCodeException at one of the fixed Type 1 locations. A
    // program without data is not for this class (the document draws it in its substitute).
    PSType1FontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName,
                        bool kerning);

    void writeResource(SmartPtr<Core::IO::Stream> stream) override;
    bool is16Bit() const override { return false; }

private:
    // The glyph names in code order.
    std::vector<std::string> encodingNames() const;

    PSType1Segments file;
};

} // namespace Drawing::PS
