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

// A PDF font's embedded program as the library has it: handed over under a family of its own.
struct EmbeddedFont {
    Core::String family;
    SmartPtr<Drawing::Fonts::FontProgram> program;
    GlyphCodeMap glyphs;
};

// The embedded programs of a document's fonts, each handed over to the library once per font
// object (pages, forms and pattern cells share it), CID and TrueType fonts with two-byte codes.
class EmbeddedFontCatalog {
public:
    EmbeddedFontCatalog(SmartPtr<Drawing::ResourceManager> resources, Warnings& warnings);
    ~EmbeddedFontCatalog();
    EmbeddedFontCatalog(const EmbeddedFontCatalog&) = delete;
    EmbeddedFontCatalog& operator=(const EmbeddedFontCatalog&) = delete;

    // The font's program, or null when it has none embedded or its program cannot be used (the
    // latter warned once per font): its text is then drawn in a substitute.
    const EmbeddedFont* find(GfxFont& font, XRef* xref);

private:
    std::optional<EmbeddedFont> handOver(GfxFont& font, XRef* xref);

    SmartPtr<Drawing::ResourceManager> resources;
    Warnings& warnings;
    // By the font object's reference; empty for a font whose program is not used.
    std::map<std::pair<int, int>, std::optional<EmbeddedFont>> fonts;
};

} // namespace Pdf2Ps
