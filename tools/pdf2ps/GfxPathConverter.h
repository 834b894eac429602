#pragma once

#include "PopplerHeaders.h"

#include "core/SmartPtr.h"

namespace Drawing {
class Path;
class Matrix;
} // namespace Drawing

namespace Pdf2Ps {

// A poppler path as a drawing-library path, point for point. Null when the path has nothing to
// draw or holds a non-finite coordinate (the object is skipped).
SmartPtr<Drawing::Path> convertPath(const GfxPath& path);

// A path that encloses nothing: clipping to it hides everything after.
SmartPtr<Drawing::Path> pathEnclosingNothing();

// poppler's [a b c d e f] as the drawing library's matrix (the same element order).
Drawing::Matrix convertMatrix(const double* elements);

// First `first`, then `second`.
Drawing::Matrix compose(const Drawing::Matrix& first, const Drawing::Matrix& second);

} // namespace Pdf2Ps
