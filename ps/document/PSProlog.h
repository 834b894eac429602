#pragma once

#include <string_view>

namespace Drawing::PS::Prolog {

// The procedure set every page script calls, from "%%For:" to the last procedure; one line.
extern const std::string_view procedures;
// The procedures of compact output: a fill that keeps the path, the ellipse as one call.
extern const std::string_view compactProcedures;
// Pair kerning by glyph names, written only when kerning is on.
extern const std::string_view kerningFunction;
// Show a kerned array: strings are shown, numbers move the pen (ten lines each).
extern const std::string_view fillKernLines[10];
extern const std::string_view strokeKernLines[10];
// Identity-H and Identity-V, level 3 only; ends the prolog and opens the setup.
extern const std::string_view identityCMaps;

} // namespace Drawing::PS::Prolog
