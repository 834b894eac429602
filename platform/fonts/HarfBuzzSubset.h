#pragma once

#include "core/ByteArray.h"
#include "fonts/FontHandles.h"
#include "fonts/FontProgram.h"

#include <vector>

namespace Drawing::Fonts::HarfBuzzSubset {

// The face cut down to `glyphs` and .notdef (with its outline), every glyph under its own id, as
// complete font bytes; empty when HarfBuzz cannot make the subset. Ids the face lacks are left
// out.
Core::ByteArray keepingGlyphIds(hb_face_t* face, const std::vector<int>& glyphs);

// The face cut down to `glyphs`, .notdef (with its outline) and the glyphs composites draw from,
// renumbered from 0 in their old order, with each old id's new one; an empty font when HarfBuzz
// cannot make the subset.
FontProgram::RenumberedSubset renumbering(hb_face_t* face, const std::vector<int>& glyphs);

} // namespace Drawing::Fonts::HarfBuzzSubset
