#include "GlyphCodeMap.h"

#include "fonts/FontProgram.h"

#include <poppler/fofi/FoFiTrueType.h>
#include <poppler/fofi/FoFiType1C.h>
#include <poppler/goo/gmem.h>

#include <memory>

namespace Pdf2Ps {

namespace {

constexpr int simpleFontCodes = 256;

std::optional<std::vector<int>> trueTypeTable(Gfx8BitFont& font, const std::vector<unsigned char>& data)
{
    const std::unique_ptr<FoFiTrueType> parsed = FoFiTrueType::make(data.data(), static_cast<int>(data.size()));
    if (!parsed)
        return std::nullopt;
    // poppler allocates the map with its own allocator.
    const std::unique_ptr<int, void (*)(void*)> map(font.getCodeToGIDMap(parsed.get()), gfree);
    if (!map)
        return std::nullopt;
    return std::vector<int>(map.get(), map.get() + simpleFontCodes);
}

// An OpenType CID-keyed CFF program's glyph id for each CID, from its charset; empty for a program
// that is not CID-keyed (its glyph ids are then the CIDs).
std::vector<int> openTypeCffCidToGid(const std::vector<unsigned char>& data)
{
    int length = static_cast<int>(data.size());
    const std::unique_ptr<FoFiTrueType> openType = FoFiTrueType::make(data.data(), length);
    char* block = nullptr;
    if (!openType || !openType->getCFFBlock(&block, &length))
        return {};
    const std::unique_ptr<FoFiType1C> cff(FoFiType1C::make(reinterpret_cast<const unsigned char*>(block), length));
    if (!cff)
        return {};
    int count = 0;
    const std::unique_ptr<int, void (*)(void*)> map(cff->getCIDToGIDMap(&count), gfree);
    return map ? std::vector<int>(map.get(), map.get() + count) : std::vector<int>{};
}

} // namespace

std::optional<GlyphCodeMap> GlyphCodeMap::forFont(GfxFont& font, const std::vector<unsigned char>& data,
                                                  const Drawing::Fonts::FontProgram& program)
{
    switch (font.getType()) {
    case fontTrueType:
    case fontTrueTypeOT: {
        std::optional<std::vector<int>> table = trueTypeTable(static_cast<Gfx8BitFont&>(font), data);
        if (!table)
            return std::nullopt;
        return GlyphCodeMap(std::move(*table), false);
    }
    case fontType1:
    case fontType1C:
    case fontType1COT:
        return byGlyphName(static_cast<Gfx8BitFont&>(font), program);
    // The code poppler gives a CID font's glyph is its CID.
    // The font library reads a bare CID-keyed program by CID: there the CID is the glyph id.
    case fontCIDType0C:
        return GlyphCodeMap({}, true);
    case fontCIDType0COT: {
        std::vector<int> table = openTypeCffCidToGid(data);
        const bool identity = table.empty();
        return GlyphCodeMap(std::move(table), identity);
    }
    case fontCIDType0:
    case fontCIDType2:
    case fontCIDType2OT: {
        const auto& cidFont = static_cast<const GfxCIDFont&>(font);
        const int* cidToGid = cidFont.getCIDToGID();
        if (!cidToGid)
            return GlyphCodeMap({}, true);
        return GlyphCodeMap(std::vector<int>(cidToGid, cidToGid + cidFont.getCIDToGIDLen()), false);
    }
    case fontUnknownType:
    case fontType3:
        break;
    }
    return std::nullopt;
}

GlyphCodeMap GlyphCodeMap::byGlyphName(Gfx8BitFont& font, const Drawing::Fonts::FontProgram& program)
{
    char** encoding = font.getEncoding();
    std::vector<int> table(simpleFontCodes, Drawing::Fonts::NoGlyph);
    for (int code = 0; code < simpleFontCodes; ++code) {
        if (encoding[code])
            table[static_cast<size_t>(code)] = program.getGlyphIdByName(encoding[code]);
    }
    return GlyphCodeMap(std::move(table), false);
}

int GlyphCodeMap::glyphFor(CharCode code) const
{
    if (identity)
        return static_cast<int>(code);
    return code < table.size() ? table[code] : Drawing::Fonts::NoGlyph;
}

} // namespace Pdf2Ps
