/*
 * Wraps a HarfBuzz face and font over shared font bytes and turns UTF-16 text into positioned
 * glyphs. The constructor builds blob, face and font in that order, each holding a reference to
 * the one before; shape then uses a new buffer per call, so calls share only the immutable font.
 */
#include "fonts/HarfBuzzShaper.h"

#include <hb-ot.h>

#include <algorithm>

namespace Drawing::Fonts {

namespace {

// Frees the heap-allocated shared pointer when HarfBuzz drops the blob, giving up that one share
// of the bytes.
void releaseBytes(void* userData)
{
    delete static_cast<FontBytes*>(userData);
}

} // namespace

HarfBuzzShaper::HarfBuzzShaper(const FontBytes& bytes, int faceIndex)
{
    // The blob holds its own reference to the bytes, so they live as long as HarfBuzz reads them.
    HarfBuzzBlobHandle blob(hb_blob_create(reinterpret_cast<const char*>(bytes->ptr()),
                                           static_cast<unsigned>(bytes->size()), HB_MEMORY_MODE_READONLY,
                                           new FontBytes(bytes), releaseBytes));
    // A FreeType face index can carry a variation instance above its low 16 bits; only the low
    // half selects the face: 0x00020001 opens face 1.
    face.reset(hb_face_create(blob.get(), static_cast<unsigned>(faceIndex) & 0xFFFFu));
    font.reset(hb_font_create(face.get()));
    const auto unitsPerEm = static_cast<int>(hb_face_get_upem(face.get()));
    // A scale equal to the em makes one HarfBuzz unit one font unit, so results can be subtracted
    // from FreeType's unscaled advances.
    hb_font_set_scale(font.get(), unitsPerEm, unitsPerEm);
    hb_font_make_immutable(font.get());
}

std::vector<HarfBuzzShaper::Glyph> HarfBuzzShaper::shape(const Core::String& run,
                                                         const std::vector<hb_feature_t>& features) const
{
    HarfBuzzBufferHandle buffer(hb_buffer_create());
    const std::u16string& units = run.u16();
    hb_buffer_add_utf16(buffer.get(), reinterpret_cast<const uint16_t*>(units.data()), static_cast<int>(units.size()),
                        0, static_cast<int>(units.size()));
    // Fills in direction, script and language from the text; hb_shape needs the direction set.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(font.get(), buffer.get(), features.data(), static_cast<unsigned>(features.size()));
    if (HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buffer.get())))
        hb_buffer_reverse(buffer.get());

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    std::vector<Glyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph id, no longer a character.
        glyphs[i].glyph = static_cast<int>(infos[i].codepoint);
        glyphs[i].cluster = static_cast<int>(infos[i].cluster);
        glyphs[i].xAdvance = static_cast<float>(positions[i].x_advance);
        glyphs[i].xOffset = static_cast<float>(positions[i].x_offset);
        glyphs[i].yOffset = static_cast<float>(positions[i].y_offset);
    }
    return glyphs;
}

bool HarfBuzzShaper::hasPositioning() const
{
    return hb_ot_layout_has_positioning(face.get());
}

} // namespace Drawing::Fonts
