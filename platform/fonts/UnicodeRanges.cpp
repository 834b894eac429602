#include "fonts/UnicodeRanges.h"

#include <hb.h>

namespace Drawing::Fonts {

bool UnicodeRanges::isMark(char32_t character)
{
    // No ASCII character is a mark; text asks for every one.
    if (character < 0x80)
        return false;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), character)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return false;
    }
}

} // namespace Drawing::Fonts
