#pragma once

#include "core/String.h"

#include <string>

namespace Drawing::Fonts {

// One of the fourteen fonts every PostScript interpreter holds, with the metric-compatible
// system font whose metrics stand for the printer's own.
struct StandardFontName {
    // The standard spelling: "Times-Roman", "Helvetica-BoldOblique".
    const char* name;
    // The PostScript name of the metric-compatible Type 1 font on the system.
    const char* compatibleFont;
    // FontFlags of the standard font.
    int flags;
};

// Recognises the standard font names among families asked for.
class StandardFontNames {
public:
    // The standard font for a family named by a standard name ("Helvetica-Bold", compared
    // without case) or a standard family ("Helvetica", "Times", "Courier", "Symbol",
    // "ZapfDingbats") with the bold and italic flags added to the style the name carries;
    // nullptr for any other family.
    static const StandardFontName* find(const Core::String& family, bool bold, bool italic);
};

} // namespace Drawing::Fonts
