#include "fonts/UnicodeRanges.h"

#include <hb.h>

namespace Drawing::Fonts {

namespace {
bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
} // namespace

bool UnicodeRanges::isMark(char32_t character)
{
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), character)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return false;
    }
}

char32_t UnicodeRanges::codePointAt(const Core::String& text, int index)
{
    const char32_t unit = text[index];
    if (unitsAt(text, index) == 1)
        return unit;
    return 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(text[index + 1]) - 0xDC00);
}

hb_script_t UnicodeRanges::scriptOf(char32_t character)
{
    // Text is mostly ASCII, whose letters are Latin and everything else Common.
    if (character < 0x80) {
        const char32_t folded = character | 0x20;
        return folded >= U'a' && folded <= U'z' ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON;
    }
    return hb_unicode_script(hb_unicode_funcs_get_default(), character);
}

int UnicodeRanges::unitsAt(const Core::String& text, int index)
{
    return isHighSurrogate(text[index]) && index + 1 < text.length() && isLowSurrogate(text[index + 1]) ? 2 : 1;
}

} // namespace Drawing::Fonts
