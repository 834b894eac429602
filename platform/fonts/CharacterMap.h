#pragma once

#include "core/RefVector.h"
#include "core/SmartPtr.h"
#include "core/String.h"
#include "fonts/FontHandles.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace Drawing::Fonts {

// A font's Unicode character map: which glyph shows a character.
class CharacterMap {
public:
    CharacterMap() = default;
    // The face's Unicode map, or its first map when it has none (symbol fonts); FreeType
    // derives a Type 1 font's Unicode map from its glyph names.
    static CharacterMap fromFace(FT_Face face);

    // The glyph of the character, or NoGlyph. A symbol font's map places its codes at
    // U+F000 and up, so a miss is looked up there as well.
    int glyphOf(char32_t character) const
    {
        return character < lowGlyphs.size() ? lowGlyphs[character] : lookUp(character);
    }
    // A character that the glyph shows (the lowest one), or 0 when none does.
    char32_t characterOf(int glyph) const;
    // One entry per UTF-16 unit (see FontProgram::getGlyphIds).
    SmartPtr<Core::RefVector<int>> glyphIdsOf(const Core::String& text) const;
    const std::map<int, int>& getCodes() const noexcept { return codes; }

private:
    // Characters below this are looked up in `lowGlyphs`: Latin, Greek, Cyrillic, Hebrew and
    // Arabic, most of all text, without a tree search per character.
    static constexpr char32_t lowCharacters = 0x800;
    int lookUp(char32_t character) const;

    std::map<int, int> codes;
    std::vector<int> lowGlyphs;
    std::unordered_map<int, char32_t> characters;
    bool symbolic = false;
};

} // namespace Drawing::Fonts
