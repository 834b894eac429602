/*
 * Builds a font program from two sources joined by glyph name: the outline font supplies glyph
 * ids, names and shapes, the metrics file supplies widths, codes and kerning. Loading walks the
 * font's glyphs once to fix the name-to-id map, and the encoding and kerning are then translated
 * from names to ids through it. The finished tables and the open face move into the object, and
 * the getters only look things up there.
 */
#include "fonts/StandardFontProgram.h"

#include "fonts/AfmFile.h"
#include "fonts/FreeTypeOutline.h"
#include "fonts/Type1Segments.h"

#include FT_ADVANCES_H

namespace Drawing::Fonts {

namespace {

uint64_t pairKey(int first, int second)
{
    // The cast to 32 bits keeps a negative second id from spreading its sign over the first. The
    // pair (1, 2) becomes 0x100000002, and (2, 1) a different key.
    return (static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32) | static_cast<uint32_t>(second);
}

std::string glyphNameOf(FT_Face face, FT_UInt glyph)
{
    char name[128] = {};
    if (FT_Get_Glyph_Name(face, glyph, name, sizeof name) != 0)
        return {};
    return name;
}

// The printers' metrics give the ascent as the top of "d" and the descent as the bottom of
// "p"; fonts without them (symbols) fall back to the font box.
FontMetrics metricsOf(const StandardFontName& standard, const AfmFile& afm)
{
    FontMetrics metrics;
    // AFM files measure in thousandths of an em.
    metrics.unitsPerEm = 1000;
    metrics.postScriptName = standard.name;
    metrics.boundingBox = afm.getFontBox();
    metrics.capHeight = afm.getCapHeight();
    metrics.italicAngle = afm.getItalicAngle();
    const AfmFile::Glyph* ascender = afm.findGlyph("d");
    const AfmFile::Glyph* descender = afm.findGlyph("p");
    const RectF& box = afm.getFontBox();
    // A value of 0 counts as not given. A "d" whose box starts at -10 and is 693 high then gives
    // an ascent of 683.
    metrics.ascent = afm.getAscender() != 0 ? afm.getAscender()
                     : ascender != nullptr  ? ascender->box.y + ascender->box.height
                                            : box.y + box.height;
    metrics.descent = afm.getDescender() != 0 ? afm.getDescender() : descender != nullptr ? descender->box.y : box.y;
    return metrics;
}

} // namespace

SmartPtr<StandardFontProgram> StandardFontProgram::load(const StandardFontName& standard,
                                                        const FontFile& compatibleFont)
{
    const Core::ByteArray afmBytes = FontFile{compatibleFont.withExtension(".afm"), 0}.read();
    const AfmFile afm = AfmFile::parse(afmBytes.view());

    Tables tables;
    // Converted before the face is opened, so that FreeType reads the same bytes that getFontData
    // later returns.
    tables.fontData = Type1Segments::toSegmentedBinary(compatibleFont.read());
    tables.flags = standard.flags;
    // The face gets a byte array object of its own instead of a pointer to tables.fontData,
    // because tables is moved away at the end.
    auto face = std::make_unique<const FreeTypeFace>(std::make_shared<const Core::ByteArray>(tables.fontData), 0,
                                                     std::string());
    FT_Face ft = face->get();

    const auto glyphCount = static_cast<size_t>(ft->num_glyphs);
    tables.names.resize(glyphCount);
    tables.advances.resize(glyphCount);
    std::unordered_map<std::string, int>& glyphByName = tables.glyphByName;
    for (size_t glyph = 0; glyph < glyphCount; ++glyph) {
        tables.names[glyph] = glyphNameOf(ft, static_cast<FT_UInt>(glyph));
        // emplace keeps the first glyph when a name repeats, so a name leads to the lowest id that
        // bears it.
        glyphByName.emplace(tables.names[glyph], static_cast<int>(glyph));
        const AfmFile::Glyph* metrics = afm.findGlyph(tables.names[glyph]);
        FT_Fixed advance = 0;
        // The metrics file's width comes first, as it is what the printer's font uses. A glyph it
        // does not list takes the font's own advance in unscaled font units, and stays at 0 if
        // that cannot be read.
        if (metrics != nullptr)
            tables.advances[glyph] = metrics->width;
        else if (FT_Get_Advance(ft, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE, &advance) == 0)
            tables.advances[glyph] = static_cast<float>(advance);
    }
    tables.characters = CharacterMap::fromFace(ft);
    for (const AfmFile::Glyph& glyph : afm.getGlyphs()) {
        const auto found = glyphByName.find(glyph.name);
        // AFM files give unencoded glyphs the code -1; they stay reachable by name only. If two
        // glyphs claim a code, the first keeps it.
        if (glyph.code >= 0 && found != glyphByName.end())
            tables.encoding.emplace(glyph.code, found->second);
    }
    for (const auto& [first, second, value] : afm.getKerningPairs()) {
        const auto a = glyphByName.find(first);
        const auto b = glyphByName.find(second);
        // AFM kerning is negative where glyphs move closer, while the table holds the amount to
        // tighten: -70 is stored as 70. Pairs naming a glyph the font lacks are dropped, and so
        // are zeros, which change nothing.
        if (a != glyphByName.end() && b != glyphByName.end() && value != 0)
            tables.kerning.emplace(pairKey(a->second, b->second), -value);
    }
    return SmartPtr<StandardFontProgram>(
        new StandardFontProgram(metricsOf(standard, afm), std::move(tables), std::move(face)));
}

float StandardFontProgram::getGlyphAdvance(int glyph) const
{
    // Ids outside the font add no width, so a caller may sum advances without checking each id.
    if (glyph < 0 || static_cast<size_t>(glyph) >= tables.advances.size())
        return 0;
    return tables.advances[static_cast<size_t>(glyph)];
}

std::string StandardFontProgram::getGlyphName(int glyph) const
{
    if (glyph < 0 || static_cast<size_t>(glyph) >= tables.names.size())
        return {};
    return tables.names[static_cast<size_t>(glyph)];
}

int StandardFontProgram::getGlyphIdByName(const std::string& name) const
{
    // A glyph whose name could not be read is listed under the empty name: no name finds it.
    const auto found = name.empty() ? tables.glyphByName.end() : tables.glyphByName.find(name);
    return found == tables.glyphByName.end() ? NoGlyph : found->second;
}

SmartPtr<Path> StandardFontProgram::getGlyphOutline(int glyph) const
{
    return glyphOutlineOf(*face, glyph);
}

SmartPtr<Core::RefVector<int>> StandardFontProgram::getGlyphIds(const Core::String& run, bool) const
{
    return tables.characters.glyphIdsOf(run);
}

KerningValue StandardFontProgram::getKerning(int first, int second, bool secondIsMark) const
{
    // Marks are not kerned against their base. Negative ids stop here, as pairKey would turn them
    // into large unsigned ones.
    if (secondIsMark || first < 0 || second < 0)
        return {};
    const auto found = tables.kerning.find(pairKey(first, second));
    if (found == tables.kerning.end())
        return {};
    return {true, found->second};
}

SmartPtr<Core::RefVector<GlyphPosition>>
StandardFontProgram::getGlyphPositions(const Core::String&, SmartPtr<Core::RefVector<int>> glyphs) const
{
    // One default position for each glyph, so the result runs parallel to the glyph list; an empty
    // list gives an empty result.
    return Core::make<Core::RefVector<GlyphPosition>>(glyphs->size(), GlyphPosition{});
}

} // namespace Drawing::Fonts
