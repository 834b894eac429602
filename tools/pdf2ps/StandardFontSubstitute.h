#pragma once

#include "PopplerHeaders.h"

#include "core/SmartPtr.h"

#include <string>

namespace Drawing {
class Font;
}

namespace Pdf2Ps {

// The standard font that stands in for a PDF font without a usable program of its own: the font
// itself when it is one of the standard fonts; else Courier for fixed-width fonts, Times for
// serif ones, Helvetica otherwise, bold and italic from the font's flags and name.
class StandardFontSubstitute {
public:
    static SmartPtr<Drawing::Font> forFont(const GfxFont& font, float size);
    // Whether the font's name (without subset tag) is one of the standard fonts'.
    static bool isStandardFont(const GfxFont& font);
    // The font's name without a subset tag ("ABCDEF+Name"), or "unnamed".
    static std::string baseName(const GfxFont& font);
};

} // namespace Pdf2Ps
