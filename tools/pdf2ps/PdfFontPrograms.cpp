#include "PdfFontPrograms.h"

#include "StandardFontSubstitute.h"
#include "Warnings.h"

#include "core/ByteArray.h"
#include "core/Exception.h"
#include "drawing/Font.h"
#include "drawing/ResourceManager.h"
#include "fonts/FontProgram.h"

#include <string>

namespace Pdf2Ps {

namespace {

// Codes equal to glyph ids for TrueType and CID fonts: CID fonts address their glyphs that way
// in any case, and a TrueType font's ids are what its codes map to. Type 1 and name-keyed CFF
// simple fonts take one-byte codes (the library names each such resource uniquely, so subsets of
// one font do not clash).
bool usesTwoByteCodes(const GfxFont& font)
{
    return font.getType() != fontType1 && font.getType() != fontType1C && font.getType() != fontType1COT;
}

} // namespace

PdfFontPrograms::PdfFontPrograms(SmartPtr<Drawing::ResourceManager> resources, Warnings& warnings)
    : resources(std::move(resources)), warnings(warnings)
{}

PdfFontPrograms::~PdfFontPrograms() = default;

const PdfFontProgram* PdfFontPrograms::find(GfxFont& font, XRef* xref)
{
    const Ref id = *font.getID();
    const std::pair<int, int> key{id.num, id.gen};
    auto known = fonts.find(key);
    if (known == fonts.end())
        known = fonts.emplace(key, programOf(font, xref)).first;
    return known->second ? &*known->second : nullptr;
}

std::optional<PdfFontProgram> PdfFontPrograms::programOf(GfxFont& font, XRef* xref)
{
    if (font.getType() == fontType3)
        return std::nullopt;
    if (std::optional<PdfFontProgram> embedded = handOver(font, xref))
        return embedded;
    return font.isCIDFont() ? std::nullopt : standardStandIn(font);
}

std::optional<PdfFontProgram> PdfFontPrograms::handOver(GfxFont& font, XRef* xref)
{
    Ref programId;
    if (!font.getEmbeddedFontID(&programId))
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
    return PdfFontProgram{family, false, false, program, std::move(*glyphs), true};
}

std::optional<PdfFontProgram> PdfFontPrograms::standardStandIn(GfxFont& font)
{
    const SmartPtr<Drawing::Font> standIn = StandardFontSubstitute::forFont(font, 1);
    if (!StandardFontSubstitute::isStandardFont(font))
        warnings.warn("text drawn in a standard font",
                      StandardFontSubstitute::baseName(font) + " as " + standIn->getFontFamily().toUTF8());
    const SmartPtr<Drawing::Fonts::FontProgram> program = resources->getFont(standIn);
    return PdfFontProgram{standIn->getFontFamily(),
                          standIn->getFontWeight() == Drawing::FontWeightBold,
                          standIn->getFontStyle() == Drawing::FontStyleItalic,
                          program,
                          GlyphCodeMap::byGlyphName(static_cast<Gfx8BitFont&>(font), *program),
                          false};
}

} // namespace Pdf2Ps
