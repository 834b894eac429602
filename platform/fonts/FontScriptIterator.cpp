/*
 * Cuts a text into single-script runs when constructed, then hands them out one at a time. The
 * constructor first finds the script that opens the text, then scans again and closes a run
 * wherever a different script begins. Runs are stored as offsets in UTF-16 units, and next slices
 * the text by them, so callers check hasMore before each call.
 */
#include "fonts/FontScriptIterator.h"

#include "core/Exception.h"
#include "fonts/UnicodeRanges.h"

#include <hb.h>

#include <algorithm>

namespace Drawing::Fonts {

namespace {

bool hasOwnScript(hb_script_t script)
{
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

Core::String slice(const Core::String& text, int start, int end)
{
    return Core::String(text.u16().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

} // namespace

FontScriptIterator::FontScriptIterator(const Core::String& source, bool rightToLeft) : text(source)
{
    const std::u16string_view units = text.u16();
    // ASCII, most text, is one run: its letters are Latin (left to right), all else is Common.
    if (std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x80; })) {
        if (!units.empty()) {
            const bool letters = std::any_of(units.begin(), units.end(), [](char16_t unit) {
                return UnicodeRanges::scriptOf(unit) == HB_SCRIPT_LATIN;
            });
            // The direction passed in counts only without letters: "123" follows it, while "abc"
            // is left to right even when it asks for right to left.
            runs.push_back({0, text.length(), letters ? false : rightToLeft});
        }
        return;
    }
    // Characters before the first one with a script of its own belong to that first run.
    hb_script_t current = HB_SCRIPT_COMMON;
    // Starting with the first real script keeps the main loop from closing an empty or scriptless
    // run at the front.
    for (size_t i = 0; i < units.size(); i += UnicodeRanges::unitsAt(units, i)) {
        const hb_script_t script = UnicodeRanges::scriptOf(UnicodeRanges::codePointAt(units, i));
        if (hasOwnScript(script)) {
            current = script;
            break;
        }
    }

    int start = 0;
    for (size_t i = 0; i < units.size(); i += UnicodeRanges::unitsAt(units, i)) {
        const hb_script_t script = UnicodeRanges::scriptOf(UnicodeRanges::codePointAt(units, i));
        // Characters without their own script extend the open run. Two Hebrew letters followed by
        // " 12 ab" give units 0 to 6 right to left, with the digits and both spaces, then 6 to 8
        // left to right.
        if (!hasOwnScript(script) || script == current)
            continue;
        const int at = static_cast<int>(i);
        runs.push_back({start, at, hb_script_get_horizontal_direction(current) == HB_DIRECTION_RTL});
        start = at;
        current = script;
    }
    // The loop closes a run only when the next one starts, so the last is added here. An empty
    // text adds none.
    if (start < text.length()) {
        const bool rtl =
            hasOwnScript(current) ? hb_script_get_horizontal_direction(current) == HB_DIRECTION_RTL : rightToLeft;
        runs.push_back({start, text.length(), rtl});
    }
}

FontScript FontScriptIterator::next()
{
    if (!hasMore())
        Core::raise(Core::UnreacheableCodeException("no script run left"), __FILE__, __LINE__);
    const Run& run = runs[nextRun++];
    return FontScript(slice(text, run.start, run.end), run.rightToLeft);
}

} // namespace Drawing::Fonts
