/*
 * Chooses the bytes an image is written from and the kind they are in. They are the image's own
 * pixels where these can stand as they are, otherwise a buffer held here: flattened samples, or a
 * copy with corrected palette indexes. The palette getter applies the same entry limit as the
 * index correction, so the two agree.
 */
#include "image/PSImageSamples.h"

#include "image/PSAlphaFlattener.h"

#include <algorithm>

namespace Drawing::PS {

namespace {

constexpr size_t maximumPaletteEntries = 256;

} // namespace

PSImageSamples::PSImageSamples(SmartPtr<Image> source)
    : image(std::move(source)), layout(*image), kind(layout.getKind())
{
    if (image->hasAlpha()) {
        owned = PSAlphaFlattener::getTransparentBytes(*image, layout).data();
        kind = PSAlphaFlattener::flattenedKind(kind);
        bytes = owned.data();
        count = owned.size();
        return;
    }
    bytes = image->getPixelData().data();
    count = layout.getSampleBytes();
    if (kind != ColorSpaceIndexed)
        return;
    // The layout refuses an empty palette, so the subtraction below cannot wrap. With 16 entries
    // highest is 15, and a sample of 200 becomes 15.
    const size_t entries = std::min(layout.getIndexedSpace()->getPalette().size(), maximumPaletteEntries);
    const auto highest = static_cast<uint8_t>(entries - 1);
    if (std::all_of(bytes, bytes + count, [highest](uint8_t index) { return index <= highest; }))
        return;
    owned.assign(bytes, bytes + count);
    for (uint8_t& index : owned)
        index = std::min(index, highest);
    bytes = owned.data();
}

std::vector<SmartPtr<RGBColor>> PSImageSamples::getPalette() const
{
    std::vector<SmartPtr<RGBColor>> palette;
    if (kind != ColorSpaceIndexed)
        return palette;
    const auto& entries = layout.getIndexedSpace()->getPalette();
    const size_t used = std::min(entries.size(), maximumPaletteEntries);
    palette.reserve(used);
    for (size_t index = 0; index < used; ++index)
        palette.push_back(entries[index]->toRGB());
    return palette;
}

} // namespace Drawing::PS
