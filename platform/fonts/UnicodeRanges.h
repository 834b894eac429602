#pragma once

#include "core/String.h"

#include <hb.h>

namespace Drawing::Fonts {

// Character properties from the Unicode database.
namespace UnicodeRanges {

// True for combining marks (general categories Mn, Mc, Me), such as U+0301.
bool isMark(char32_t character);
// The code point starting at UTF-16 index i: a surrogate pair is joined; a lone surrogate
// is given as it is.
char32_t codePointAt(const Core::String& text, int index);
// 2 when index starts a surrogate pair, else 1.
int unitsAt(const Core::String& text, int index);
// The script of the character, as the Unicode database gives it; ASCII without a look-up.
hb_script_t scriptOf(char32_t character);

} // namespace UnicodeRanges

} // namespace Drawing::Fonts
