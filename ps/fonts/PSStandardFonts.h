#pragma once

#include "core/String.h"

namespace Drawing::PS {

// The fonts that every PostScript interpreter holds: the standard 14 and "Times".
class PSStandardFonts {
public:
    // True for one of the resident names, in any case.
    static bool isStandard(const Core::String& name);
    // The name as the interpreter spells the resident font ("times" gives "Times-Roman",
    // "helvetica-bold" "Helvetica-Bold"); any other name is returned unchanged.
    static Core::String residentName(const Core::String& name);
};

} // namespace Drawing::PS
