#include "EmbeddedFontCatalog.h"

#include "StandardFontSubstitute.h"
#include "Warnings.h"

#include "core/ByteArray.h"
#include "core/Exception.h"
#include "drawing/ResourceManager.h"
#include "fonts/FontProgram.h"

#include <string>

namespace Pdf2Ps {

namespace {

// Codes equal to glyph ids for every program but Type 1: CID fonts address their glyphs that way
// in any case, and a TrueType font's ids are what its codes map to. A CFF simple font too: its
// one-byte resource would take the program's own name, which in a PDF made from PostScript may
// be one of the document's own font keys ("F27").
bool usesTwoByteCodes(const GfxFont& font)
{
    return font.getType() != fontType1;
}

} // namespace

EmbeddedFontCatalog::EmbeddedFontCatalog(SmartPtr<Drawing::ResourceManager> resources, Warnings& warnings)
    : resources(std::move(resources)), warnings(warnings)
{}

EmbeddedFontCatalog::~EmbeddedFontCatalog() = default;

const EmbeddedFont* EmbeddedFontCatalog::find(GfxFont& font, XRef* xref)
{
    const Ref id = *font.getID();
    const std::pair<int, int> key{id.num, id.gen};
    auto known = fonts.find(key);
    if (known == fonts.end())
        known = fonts.emplace(key, handOver(font, xref)).first;
    return known->second ? &*known->second : nullptr;
}

std::optional<EmbeddedFont> EmbeddedFontCatalog::handOver(GfxFont& font, XRef* xref)
{
    Ref programId;
    if (font.getType() == fontType3 || !font.getEmbeddedFontID(&programId))
        return std::nullopt;
    const std::string name = StandardFontSubstitute::baseName(font);
    const std::optional<std::vector<unsigned char>> data = font.readEmbFontFile(xref);
    if (!data || data->empty()) {
        warnings.warn("unreadable embedded font drawn in a substitute", name);
        return std::nullopt;
    }
    // One family per font object: two fonts sharing a program may still encode it differently.
    const Core::String family("PdfFont" + std::to_string(font.getID()->num) + "R" + std::to_string(font.getID()->gen));
    SmartPtr<Drawing::Fonts::FontProgram> program;
    try {
        program = resources->addEmbeddedFont(Core::ByteArray(data->data(), data->size()), family, false, false,
                                             usesTwoByteCodes(font));
    } catch (const Core::InvalidArgumentException& refused) {
        warnings.warn("unreadable embedded font drawn in a substitute", name + ": " + refused.getMessage().toUTF8());
        return std::nullopt;
    }
    std::optional<GlyphCodeMap> glyphs = GlyphCodeMap::forFont(font, *data, *program);
    if (!glyphs) {
        warnings.warn("embedded font without a glyph map drawn in a substitute", name);
        return std::nullopt;
    }
    return EmbeddedFont{family, program, std::move(*glyphs)};
}

} // namespace Pdf2Ps
