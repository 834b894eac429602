#pragma once

#include "drawing/Path.h"
#include "drawing/Stroke.h"

namespace Drawing::PS {

// Checks a drawing call makes before it writes anything, so that a refused call leaves no
// half-written primitive (an unmatched "q", a path without paint) in the page script.
class PSDrawingCheck {
public:
    // Every point of every command is finite; otherwise InvalidArgumentException naming `what`.
    static void requireFinitePath(const Path& path, const char* what);
    // The line cap is one the page script can write (0 to 3); otherwise UnreacheableCodeException.
    static void requireKnownLineCap(const Stroke& stroke);
};

} // namespace Drawing::PS
