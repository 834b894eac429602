#pragma once

#include "core/String.h"

namespace Drawing::PS {

// The fonts that every PostScript interpreter holds, as the resources name them: the standard 14
// and "Times" (platform/fonts/StandardFontNames holds the table).
namespace PSStandardFonts {

// True for one of the resident names, in any case.
bool isStandard(const Core::String& name);
// The name as the interpreter spells the resident font ("times" gives "Times-Roman",
// "helvetica-bold" "Helvetica-Bold"); any other name is returned unchanged.
Core::String residentName(const Core::String& name);

} // namespace PSStandardFonts

} // namespace Drawing::PS
