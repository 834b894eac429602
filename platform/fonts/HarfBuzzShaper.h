#pragma once

#include "core/String.h"
#include "fonts/FontHandles.h"
#include "fonts/FreeTypeFace.h"

#include <vector>

namespace Drawing::Fonts {

// Shapes text with HarfBuzz's OpenType layout, at a scale of one font unit. The HarfBuzz font
// is never changed after construction, so shaping is safe from any thread.
class HarfBuzzShaper {
public:
    struct Glyph {
        int glyph = 0;
        // Index of the run's first UTF-16 unit that the glyph shows.
        int cluster = 0;
        float xAdvance = 0;
        float xOffset = 0;
        float yOffset = 0;
    };

    // Reads face faceIndex of an OpenType or TrueType font (the bytes stay shared with it).
    HarfBuzzShaper(const FontBytes& bytes, int faceIndex);

    // The run's glyphs in logical order (a right-to-left run is shaped right to left and then
    // turned back). features lists HarfBuzz feature settings such as "-liga".
    std::vector<Glyph> shape(const Core::String& run, const std::vector<hb_feature_t>& features = {}) const;
    // True when the font has a GPOS table.
    bool hasPositioning() const;
    // The face read, for other HarfBuzz operations on the same font (subsetting).
    hb_face_t* getFace() const noexcept { return face.get(); }

private:
    HarfBuzzFaceHandle face;
    HarfBuzzFontHandle font;
};

} // namespace Drawing::Fonts
