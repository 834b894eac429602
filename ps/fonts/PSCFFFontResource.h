#pragma once

#include "fonts/PSFontResource.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class FoFiType1C;

namespace Drawing::PS {

// A CFF font program: an OpenType font's "CFF " table or a bare CFF font. One-byte text takes it
// as a Type 1 font re-encoded to the resource's codes (or a CIDFont of those codes); two-byte text (asked for by the
// program, or any CID-keyed font) as a Type 0 font at level 2 and a CIDFontType 0 font at level 3, both addressed by
// glyph id, or by dense codes (giveDenseTwoByteCodes). A CID-keyed font is a CIDFontType 0 font at level 2 too: the
// converter's Type 0 form gives each block of 256 glyphs the private dictionary of its first glyph, which garbles the
// glyphs of a font with several (Noto Sans CJK). Of an OpenType font only the glyphs used are written, under their own
// ids (renumbered under dense codes), when the cut-down program keeps every one of them as it was.
class PSCFFFontResource : public PSFontResource {
public:
    // Reads the program at once: data without a readable CFF program (no "CFF " table, a table
    // directory that reaches past the data, CFF data the converter refuses) raises
    // Core::Exception 41002. `byteCodedCIDFont`: one-byte text at level 3 takes the CIDFont form
    // under the one-byte CMap (PSConvertedFont::oneByteCMap).
    PSCFFFontResource(SmartPtr<Font> font, SmartPtr<Fonts::FontProgram> program, Core::String familyName, bool kerning,
                      int languageLevel, bool byteCodedCIDFont = false);
    ~PSCFFFontResource() override;

    void writeResource(SmartPtr<Core::IO::Stream> stream) override;
    bool is16Bit() const override { return twoByte; }
    bool usesOneByteCMap() const override { return byteCodedCIDFont && !twoByte; }
    Core::String getFontName() const override { return getUniqueName(); }

    // What writeResource writes. A language level other than 2 or 3 for two-byte text raises
    // UnreacheableCodeException before anything is made.
    std::string resourceText() const;
    // The name of the CFF font the one-byte form defines: a system program's own (spaces taken
    // out), a handed-over one's the family and the font key, unique to the resource.
    std::string programName() const;

private:
    struct Program;
    Program writtenProgram(const std::vector<int>& glyphs) const;
    std::string oneByteText(FoFiType1C& written) const;
    std::string twoByteText(FoFiType1C& written, const Program& cut) const;
    // The CID to glyph map of dense codes over `written`, which `cut` made.
    std::vector<int> denseCodeMap(const FoFiType1C& written, const Program& cut) const;

    Core::ByteArray cffData;
    std::unique_ptr<FoFiType1C> converter;
    int languageLevel;
    bool byteCodedCIDFont;
    bool twoByte;
    bool cidKeyed;
    // Only an OpenType program can be cut down.
    bool openType;
};

} // namespace Drawing::PS
