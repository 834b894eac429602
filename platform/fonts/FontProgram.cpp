#include "fonts/FontProgram.h"

#include "core/Exception.h"
#include "fonts/UnicodeRanges.h"

#include <hb.h>

#include <algorithm>

namespace Drawing::Fonts {

namespace {

// Scripts whose glyphs join, reorder or change shape with their neighbours, so that nominal
// glyphs laid side by side would show them wrongly.
bool needsShaping(hb_script_t script)
{
    switch (script) {
    case HB_SCRIPT_ARABIC:
    case HB_SCRIPT_SYRIAC:
    case HB_SCRIPT_THAANA:
    case HB_SCRIPT_NKO:
    case HB_SCRIPT_MONGOLIAN:
    case HB_SCRIPT_HEBREW:
    case HB_SCRIPT_DEVANAGARI:
    case HB_SCRIPT_BENGALI:
    case HB_SCRIPT_GURMUKHI:
    case HB_SCRIPT_GUJARATI:
    case HB_SCRIPT_ORIYA:
    case HB_SCRIPT_TAMIL:
    case HB_SCRIPT_TELUGU:
    case HB_SCRIPT_KANNADA:
    case HB_SCRIPT_MALAYALAM:
    case HB_SCRIPT_SINHALA:
    case HB_SCRIPT_THAI:
    case HB_SCRIPT_LAO:
    case HB_SCRIPT_TIBETAN:
    case HB_SCRIPT_MYANMAR:
    case HB_SCRIPT_KHMER:
    case HB_SCRIPT_JAVANESE:
    case HB_SCRIPT_BALINESE:
        return true;
    default:
        return false;
    }
}

} // namespace

bool FontProgram::isComplexScript(const Core::String& run) const
{
    const std::u16string_view units = run.u16();
    // ASCII is Latin and Common only, neither of which needs shaping.
    if (std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit < 0x80; }))
        return false;
    for (size_t i = 0; i < units.size(); i += UnicodeRanges::unitsAt(units, i)) {
        if (needsShaping(UnicodeRanges::scriptOf(UnicodeRanges::codePointAt(units, i))))
            return true;
    }
    return false;
}

SizeF FontProgram::measureString(const Core::String& text, float size) const
{
    if (metrics.unitsPerEm <= 0)
        return {};
    float advance = 0;
    // Held in a local: a range over *getGlyphIds(...) would outlive the vector it reads.
    const SmartPtr<Core::RefVector<int>> glyphs = getGlyphIds(text, false);
    for (const int glyph : *glyphs) {
        if (glyph != NoGlyph)
            advance += getGlyphAdvance(glyph);
    }
    const float scale = size / static_cast<float>(metrics.unitsPerEm);
    return SizeF(advance * scale, (metrics.ascent - metrics.descent) * scale);
}

FontProgram::RenumberedSubset FontProgram::subsetRenumbered(const std::vector<int>&) const
{
    Core::raise(Core::NotImplementedException("only TrueType font programs can be subset"), __FILE__, __LINE__);
}

Core::ByteArray FontProgram::subset(const std::vector<int>&) const
{
    Core::raise(Core::NotImplementedException("only TrueType font programs can be subset"), __FILE__, __LINE__);
}

} // namespace Drawing::Fonts
