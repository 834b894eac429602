#pragma once

#include "drawing/Brush.h"
#include "drawing/Matrix.h"
#include "drawing/Path.h"
#include "drawing/Stroke.h"

#include <initializer_list>

namespace Drawing::PS {

// Checks a drawing call makes before it writes anything, so that a refused call leaves no
// half-written primitive (an unmatched "q", a path without paint) in the page script.
namespace PSDrawingCheck {

// Every value is finite; otherwise InvalidArgumentException naming `what`.
void requireFinite(std::initializer_list<float> values, const char* what);
void requireFinite(const Matrix& matrix, const char* what);
// The largest magnitude of a paint number (gradient geometry, the matrices of gradients and
// patterns, tile offsets, cell sizes). Beyond it the interpreter's fixed-point device space
// overflows (rangecheck, limitcheck) or a shading takes seconds to minutes to compute.
inline constexpr float largestPaintMagnitude = 1e6f;
// Every value is finite and within largestPaintMagnitude; otherwise InvalidArgumentException
// naming `what`.
void requirePaintRange(std::initializer_list<float> values, const char* what);
void requirePaintRange(const Matrix& matrix, const char* what);
// Every point of every command is finite; otherwise InvalidArgumentException naming `what`.
void requireFinitePath(const Path& path, const char* what);
// A gradient or pattern can be written: every number (geometry, stop offsets, matrix, tile
// offset) finite, all but the stop offsets within largestPaintMagnitude, radii not negative and
// the matrix invertible, else
// InvalidArgumentException; every stop with a colour, else NullPointerException; a brush whose
// class does not match its kind, InvalidArgumentException; one of an unknown kind,
// UnreacheableCodeException. A null brush and solid colours pass.
void requireWritablePaint(const Brush* brush);
// The most dashes a dashed stroke may lay along its outline. The interpreter lays every dash of
// the outline, on the page or off it: a million take it about half a second, ten million some
// seconds, those along a 1e30-long line minutes and more.
inline constexpr double mostDashes = 1e6;
// A dashed stroke lays at most mostDashes dashes along an outline of `length` (in the units of
// the path, as the dashes are); otherwise InvalidArgumentException, like a number beyond the
// interpreter's range. No stroke, an undashed one and dashes all of length 0 (a solid line) pass.
void requireBoundedDashes(const Stroke& stroke, double length);
// The same, with the outline measured by `lengthOf()` only when the stroke is dashed: most
// strokes are not, and measuring a path costs more than drawing it.
template <class LengthOf>
void requireBoundedDashes(const Stroke* stroke, const LengthOf& lengthOf)
{
    if (stroke && !stroke->getDashArray().empty())
        requireBoundedDashes(*stroke, lengthOf());
}
// What the outline of the path measures at most: its control polygon, with every closing side.
double outlineLength(const Path& path);
// The line cap (0 to 3) and join (0 to 2) are ones the page script knows; otherwise
// UnreacheableCodeException. The stroke's numbers are checked when they are set.
void requireWritableStroke(const Stroke& stroke);

} // namespace PSDrawingCheck

} // namespace Drawing::PS
