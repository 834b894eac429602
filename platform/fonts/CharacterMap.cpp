/*
 * Copies one character map out of a FreeType face into tables that answer character-to-glyph and
 * glyph-to-character queries. fromFace walks the map once and fills the low-character array last,
 * through lookUp. The lookups then read just these tables, so they do not need the face.
 */
#include "fonts/CharacterMap.h"

#include "fonts/FontProgram.h"
#include "fonts/UnicodeRanges.h"

namespace Drawing::Fonts {

namespace {
constexpr char32_t SymbolArea = 0xF000;
}

CharacterMap CharacterMap::fromFace(FT_Face face)
{
    CharacterMap map;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        if (face->num_charmaps == 0)
            return map;
        FT_Set_Charmap(face, face->charmaps[0]);
        map.symbolic = face->charmap->encoding == FT_ENCODING_MS_SYMBOL;
    }
    FT_UInt glyph = 0;
    // FreeType reports the end of the map by setting glyph to 0, which ends the walk.
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
        map.codes.emplace(static_cast<int>(code), static_cast<int>(glyph));
        // Codes arrive in ascending order and emplace keeps the first entry: if 0x20 and 0xA0
        // share glyph 3, characterOf(3) gives 0x20.
        map.characters.emplace(static_cast<int>(glyph), static_cast<char32_t>(code));
    }
    // Must follow the walk and the setting of symbolic, because lookUp reads both.
    map.lowGlyphs.resize(lowCharacters);
    for (char32_t character = 0; character < lowCharacters; ++character)
        map.lowGlyphs[character] = map.lookUp(character);
    return map;
}

int CharacterMap::lookUp(char32_t character) const
{
    auto found = codes.find(static_cast<int>(character));
    if (found == codes.end() && symbolic && character < 0x100)
        found = codes.find(static_cast<int>(SymbolArea + character));
    return found == codes.end() ? NoGlyph : found->second;
}

char32_t CharacterMap::characterOf(int glyph) const
{
    const auto found = characters.find(glyph);
    return found == characters.end() ? 0 : found->second;
}

SmartPtr<Core::RefVector<int>> CharacterMap::glyphIdsOf(const Core::String& text) const
{
    auto glyphs = Core::make<Core::RefVector<int>>();
    const std::u16string_view units = text.u16();
    // One entry per unit: a surrogate pair's second entry stays NoGlyph.
    glyphs->resize(units.size(), NoGlyph);
    int* out = glyphs->data();
    for (size_t i = 0; i < units.size(); i += static_cast<size_t>(UnicodeRanges::unitsAt(units, i)))
        out[i] = glyphOf(UnicodeRanges::codePointAt(units, i));
    return glyphs;
}

} // namespace Drawing::Fonts
