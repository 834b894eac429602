#include "fonts/HarfBuzzSubset.h"

#include <hb-subset.h>

#include <memory>

namespace Drawing::Fonts::HarfBuzzSubset {

namespace {

using SubsetInputHandle = std::unique_ptr<hb_subset_input_t, HandleDeleter<hb_subset_input_t, hb_subset_input_destroy>>;

} // namespace

Core::ByteArray keepingGlyphIds(hb_face_t* face, const std::vector<int>& glyphs)
{
    const SubsetInputHandle input(hb_subset_input_create_or_fail());
    if (!input)
        return {};
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input.get());
    hb_set_add(glyphSet, 0);
    for (const int glyph : glyphs) {
        if (glyph > 0)
            hb_set_add(glyphSet, static_cast<hb_codepoint_t>(glyph));
    }
    // Retained ids keep the codes that text output wrote valid; .notdef keeps its outline so that
    // a code without a glyph shows what the font shows for it.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    const HarfBuzzFaceHandle subset(hb_subset_or_fail(face, input.get()));
    if (!subset)
        return {};
    const HarfBuzzBlobHandle blob(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob.get(), &length);
    if (data == nullptr || length == 0)
        return {};
    return Core::ByteArray(reinterpret_cast<const uint8_t*>(data), length);
}

} // namespace Drawing::Fonts::HarfBuzzSubset
