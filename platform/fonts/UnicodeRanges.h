#pragma once

#include "core/String.h"

#include <hb.h>

#include <stdexcept>
#include <string_view>

namespace Drawing::Fonts {

// Character properties from the Unicode database.
namespace UnicodeRanges {

// True for combining marks (general categories Mn, Mc, Me), such as U+0301.
bool isMark(char32_t character);
// Inline: text output asks both for every character.
inline bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
// 2 when index starts a surrogate pair, else 1. The forms over a view take an index inside the
// text and check nothing, for loops over every character.
inline int unitsAt(std::u16string_view text, size_t index) noexcept
{
    return isHighSurrogate(text[index]) && index + 1 < text.size() && isLowSurrogate(text[index + 1]) ? 2 : 1;
}
// The code point starting at UTF-16 index i: a surrogate pair is joined; a lone surrogate
// is given as it is.
inline char32_t codePointAt(std::u16string_view text, size_t index) noexcept
{
    const char32_t unit = text[index];
    if (unitsAt(text, index) == 1)
        return unit;
    return 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[index + 1]) - 0xDC00);
}
// The String forms refuse an index outside the text (std::out_of_range), as String's [] does.
inline size_t checkedIndex(const Core::String& text, int index)
{
    if (index < 0 || index >= text.length())
        throw std::out_of_range("a character index outside the text");
    return static_cast<size_t>(index);
}
inline int unitsAt(const Core::String& text, int index)
{
    return unitsAt(text.u16(), checkedIndex(text, index));
}
inline char32_t codePointAt(const Core::String& text, int index)
{
    return codePointAt(text.u16(), checkedIndex(text, index));
}
// The script of the character, as the Unicode database gives it; ASCII, whose letters are Latin
// and everything else Common, without a look-up.
inline hb_script_t scriptOf(char32_t character)
{
    if (character < 0x80) {
        const char32_t folded = character | 0x20;
        return folded >= U'a' && folded <= U'z' ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON;
    }
    return hb_unicode_script(hb_unicode_funcs_get_default(), character);
}

} // namespace UnicodeRanges

} // namespace Drawing::Fonts
