#pragma once

#include "core/String.h"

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

} // namespace UnicodeRanges

} // namespace Drawing::Fonts
