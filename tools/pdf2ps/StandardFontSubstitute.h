#pragma once

#include "PopplerHeaders.h"

#include "core/SmartPtr.h"

#include <string>

namespace Drawing {
class Font;
}

namespace Pdf2Ps {

// The standard font that stands in for a PDF font until glyph runs draw the document's own
// programs: Courier for fixed-width fonts, Times for serif ones, Helvetica otherwise; bold and
// italic from the font's flags and name.
class StandardFontSubstitute {
public:
    static SmartPtr<Drawing::Font> forFont(const GfxFont& font, float size);
    // The font's name without a subset tag ("ABCDEF+Name"), or "unnamed".
    static std::string baseName(const GfxFont& font);
};

} // namespace Pdf2Ps
