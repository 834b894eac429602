#pragma once

#include "fonts/PSFontResource.h"

#include <memory>
#include <string>

class FoFiTrueType;

namespace Drawing::PS {

// A TrueType program that came with the source document. One-byte text takes it
// as a Type 42 font re-encoded to the resource's codes; two-byte text (asked for by the program,
// or any font without a cmap, whose Type 42 form would hold only .notdef) as a Type 0 font over
// Type 42 fonts at level 2 and a CIDFontType 2 font at level 3, both addressed by glyph id, over
// the program cut down to the glyphs shown and renumbered (a document's program often keeps every
// id of the font it was cut from, and the tables that span them would be most of the bytes); the
// whole program when the cut is no smaller.
class PSPDFTTFEmbeddedFontResource : public PSFontResource {
public:
    // Reads the program at once: data the converter cannot read, or whose table directory
    // reaches past its end, raises InvalidArgumentException.
    PSPDFTTFEmbeddedFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName,
                                 bool kerning, bool level2);
    ~PSPDFTTFEmbeddedFontResource() override;

    void writeResource(SmartPtr<Core::IO::Stream> stream) override;
    bool is16Bit() const override { return twoByte; }
    Core::String getFontName() const override { return getUniqueName(); }

    // What writeResource writes.
    std::string resourceText() const;
    // The glyph names of codes 0 to 255, as both the converter's table and the Encoding hold
    // them: the program's name of the glyph with that code, a made-up "g<id>" where that name is
    // empty, no plain name, .notdef or taken by an earlier code; .notdef for codes not given.
    std::vector<std::string> namesByCode() const;

private:
    struct Cut;
    // The two-byte cut for `glyphs`; one without a converter when the whole program is written.
    Cut cutFor(const std::vector<int>& glyphs) const;
    std::string oneByteText(const std::string& name) const;

    Core::ByteArray fontData;
    std::unique_ptr<FoFiTrueType> converter;
    bool level2;
    bool twoByte;
};

} // namespace Drawing::PS
