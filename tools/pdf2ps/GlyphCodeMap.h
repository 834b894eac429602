#pragma once

#include "PopplerHeaders.h"

#include <optional>
#include <vector>

namespace Drawing::Fonts {
class FontProgram;
}

namespace Pdf2Ps {

// Which glyph of a font's embedded program each character code of the PDF font shows, as the
// program handed over to the library numbers its glyphs.
class GlyphCodeMap {
public:
    // TrueType simple fonts through the font's code to glyph id map (its cmap and encoding),
    // Type 1 and CFF simple fonts through the encoding's glyph names looked up in `program`, CID
    // fonts through their CIDToGIDMap, a CID-keyed CFF program's charset or else the CID itself. Empty for a font of no
    // such kind, or whose TrueType data poppler cannot read.
    static std::optional<GlyphCodeMap> forFont(GfxFont& font, const std::vector<unsigned char>& data,
                                               const Drawing::Fonts::FontProgram& program);

    // A simple font's codes through its encoding's glyph names, looked up in `program`.
    static GlyphCodeMap byGlyphName(Gfx8BitFont& font, const Drawing::Fonts::FontProgram& program);

    // The glyph id, or Drawing::Fonts::NoGlyph for a code the program has no glyph for.
    int glyphFor(CharCode code) const;

private:
    GlyphCodeMap(std::vector<int> table, bool identity) : table(std::move(table)), identity(identity) {}

    std::vector<int> table;
    // Codes are glyph ids themselves (a CID font without a CIDToGIDMap).
    bool identity;
};

} // namespace Pdf2Ps
