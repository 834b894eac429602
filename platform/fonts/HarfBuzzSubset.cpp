#include "fonts/HarfBuzzSubset.h"

#include <hb-subset.h>

#include <algorithm>
#include <memory>

namespace Drawing::Fonts::HarfBuzzSubset {

namespace {

using SubsetInputHandle = std::unique_ptr<hb_subset_input_t, HandleDeleter<hb_subset_input_t, hb_subset_input_destroy>>;
using SubsetPlanHandle = std::unique_ptr<hb_subset_plan_t, HandleDeleter<hb_subset_plan_t, hb_subset_plan_destroy>>;

// .notdef keeps its outline so that a code without a glyph shows what the font shows for it.
SubsetInputHandle inputFor(const std::vector<int>& glyphs, hb_subset_flags_t flags)
{
    SubsetInputHandle input(hb_subset_input_create_or_fail());
    if (!input)
        return input;
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input.get());
    hb_set_add(glyphSet, 0);
    for (const int glyph : glyphs) {
        if (glyph > 0)
            hb_set_add(glyphSet, static_cast<hb_codepoint_t>(glyph));
    }
    hb_subset_input_set_flags(input.get(), flags | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    // The layout tables go: no output of a subset writes them, and kept, they take into the
    // subset every glyph a substitution could reach from those given (alternates, small capitals,
    // ligatures), which nothing draws: a Latin text's DejaVu Sans came out nearly four times the
    // size, and took longer to make.
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "mort", "kerx"})
        hb_set_add(dropped, hb_tag_from_string(tag, 4));
    return input;
}

Core::ByteArray bytesOf(hb_face_t* face)
{
    const HarfBuzzBlobHandle blob(hb_face_reference_blob(face));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob.get(), &length);
    if (data == nullptr || length == 0)
        return {};
    return Core::ByteArray(reinterpret_cast<const uint8_t*>(data), length);
}

} // namespace

Core::ByteArray keepingGlyphIds(hb_face_t* face, const std::vector<int>& glyphs)
{
    // Retained ids keep the codes that text output wrote valid.
    const SubsetInputHandle input = inputFor(glyphs, HB_SUBSET_FLAGS_RETAIN_GIDS);
    if (!input)
        return {};
    const HarfBuzzFaceHandle subset(hb_subset_or_fail(face, input.get()));
    return subset ? bytesOf(subset.get()) : Core::ByteArray();
}

FontProgram::RenumberedSubset renumbering(hb_face_t* face, const std::vector<int>& glyphs)
{
    const SubsetInputHandle input = inputFor(glyphs, HB_SUBSET_FLAGS_DEFAULT);
    if (!input)
        return {};
    const SubsetPlanHandle plan(hb_subset_plan_create_or_fail(face, input.get()));
    if (!plan)
        return {};
    const HarfBuzzFaceHandle subset(hb_subset_plan_execute_or_fail(plan.get()));
    if (!subset)
        return {};
    FontProgram::RenumberedSubset result{bytesOf(subset.get()), {}};
    const hb_map_t* newIds = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
    int largest = 0;
    for (const int glyph : glyphs)
        largest = std::max(largest, glyph);
    result.newIds.assign(static_cast<size_t>(largest) + 1, NoGlyph);
    for (int glyph = 0; glyph <= largest; ++glyph) {
        const hb_codepoint_t newId = hb_map_get(newIds, static_cast<hb_codepoint_t>(glyph));
        if (newId != HB_MAP_VALUE_INVALID)
            result.newIds[static_cast<size_t>(glyph)] = static_cast<int>(newId);
    }
    return result;
}

} // namespace Drawing::Fonts::HarfBuzzSubset
