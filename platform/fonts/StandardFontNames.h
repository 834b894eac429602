#pragma once

#include "core/String.h"

#include <span>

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
    // One of a family of four (regular, bold, italic, bold italic) rather than a font alone.
    bool styled;
};

// The one table of the standard fonts; every other list of them is derived from it.
namespace StandardFontNames {

// The fourteen, each styled family in the order regular, bold, italic, bold italic.
std::span<const StandardFontName> all() noexcept;
// The standard font of a standard name, or of "Times" (no font of its own, the name of
// Times-Roman), compared without case; nullptr for any other name.
const StandardFontName* named(const Core::String& name);
// The standard font for a family named by a standard name ("Helvetica-Bold", compared
// without case) or a standard family ("Helvetica", "Times", "Courier", "Symbol",
// "ZapfDingbats") with the bold and italic flags added to the style the name carries;
// nullptr for any other family.
const StandardFontName* find(const Core::String& family, bool bold, bool italic);
// The longest of the names that `named` knows, in its own spelling ("Times" for the alias),
// with which the lower-case `family` starts; nullptr when none.
const char* longestNamePrefixOf(const Core::String& family);
// The styled standard font closest to descriptor `flags`: fixed pitch Courier, serif Times,
// Helvetica otherwise, with the bold and italic of the flags.
const StandardFontName& closestTo(int flags);

} // namespace StandardFontNames

} // namespace Drawing::Fonts
