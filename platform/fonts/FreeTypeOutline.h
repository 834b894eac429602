#pragma once

#include "core/SmartPtr.h"
#include "drawing/Path.h"
#include "fonts/FreeTypeFace.h"

namespace Drawing::Fonts {

// The outline of glyph `glyph` of the face in font units (unscaled, unhinted), y upwards: each
// contour a closed subpath, quadratic segments raised to cubic ones. A glyph without an outline
// (a space, a bitmap glyph) gives an empty path; an id outside the face raises
// InvalidArgumentException. Holds the face's guard while FreeType reads it.
SmartPtr<Path> glyphOutlineOf(const FreeTypeFace& face, int glyph);

} // namespace Drawing::Fonts
