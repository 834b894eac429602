#pragma once

#include "drawing/Brush.h"
#include "drawing/Matrix.h"
#include "drawing/Path.h"
#include "drawing/Stroke.h"

#include <initializer_list>

namespace Drawing::PS {

// Checks a drawing call makes before it writes anything, so that a refused call leaves no
// half-written primitive (an unmatched "q", a path without paint) in the page script.
class PSDrawingCheck {
public:
    // Every value is finite; otherwise InvalidArgumentException naming `what`.
    static void requireFinite(std::initializer_list<float> values, const char* what);
    static void requireFinite(const Matrix& matrix, const char* what);
    // Every point of every command is finite; otherwise InvalidArgumentException naming `what`.
    static void requireFinitePath(const Path& path, const char* what);
    // A gradient or pattern can be written: every number (geometry, stop offsets, matrix, tile
    // offset) finite, radii not negative and the matrix invertible, else
    // InvalidArgumentException; every stop with a colour, else NullPointerException. A null
    // brush and solid colours pass.
    static void requireWritablePaint(const Brush* brush);
    // The line cap is one the page script can write (0 to 3); otherwise UnreacheableCodeException.
    static void requireKnownLineCap(const Stroke& stroke);
};

} // namespace Drawing::PS
