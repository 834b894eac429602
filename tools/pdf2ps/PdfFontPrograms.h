#pragma once

#include "GlyphCodeMap.h"
#include "PopplerHeaders.h"

#include "core/SmartPtr.h"
#include "core/String.h"

#include <map>
#include <optional>
#include <utility>

namespace Drawing {
class ResourceManager;
namespace Fonts {
class FontProgram;
}
} // namespace Drawing

namespace Pdf2Ps {

class Warnings;

// The program a PDF font's glyphs are drawn from, as the library finds it by family and style.
struct PdfFontProgram {
    Core::String family;
    bool bold = false;
    bool italic = false;
    SmartPtr<Drawing::Fonts::FontProgram> program;
    GlyphCodeMap glyphs;
    // The font's own program, handed over; else a standard font standing in for it.
    bool embedded = false;
};

// The programs of a document's fonts, each found once per font object (pages, forms and pattern
// cells share them): an embedded program is handed over to the library under a family of its
// own, CID and TrueType fonts with two-byte codes; a simple font without a usable program is
// drawn by glyph name in the standard font that stands in for it (itself, when it is one of the
// standard fonts).
class PdfFontPrograms {
public:
    PdfFontPrograms(SmartPtr<Drawing::ResourceManager> resources, Warnings& warnings);
    ~PdfFontPrograms();
    PdfFontPrograms(const PdfFontPrograms&) = delete;
    PdfFontPrograms& operator=(const PdfFontPrograms&) = delete;

    // Null for a CID font without a usable program (its text is then drawn from its Unicode
    // text) and for a Type 3 font.
    const PdfFontProgram* find(GfxFont& font, XRef* xref);

private:
    std::optional<PdfFontProgram> programOf(GfxFont& font, XRef* xref);
    std::optional<PdfFontProgram> handOver(GfxFont& font, XRef* xref);
    std::optional<PdfFontProgram> standardStandIn(GfxFont& font);

    SmartPtr<Drawing::ResourceManager> resources;
    Warnings& warnings;
    // By the font object's reference.
    std::map<std::pair<int, int>, std::optional<PdfFontProgram>> fonts;
};

} // namespace Pdf2Ps
