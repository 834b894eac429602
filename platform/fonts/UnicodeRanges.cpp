#include "fonts/UnicodeRanges.h"

#include <hb.h>

namespace Drawing::Fonts {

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

hb_script_t UnicodeRanges::scriptOf(char32_t character)
{
    // Text is mostly ASCII, whose letters are Latin and everything else Common.
    if (character < 0x80) {
        const char32_t folded = character | 0x20;
        return folded >= U'a' && folded <= U'z' ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON;
    }
    return hb_unicode_script(hb_unicode_funcs_get_default(), character);
}

} // namespace Drawing::Fonts
