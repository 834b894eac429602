/*
 * Turns images into resource text as they are registered and copies that text out on demand.
 * Registration appends to one stream and notes where the new text starts and how long it is;
 * output replays those stretches in the map's order. The shape kept beside each stretch answers
 * lookups without the image.
 */
#include "image/PSImageResources.h"

#include "image/PSImageLayout.h"
#include "image/PSImageResourceWriter.h"

namespace Drawing::PS {

PSImageResources::PSImageResources(ImageEncodeType encodeType, size_t memoryCap)
    : encodeType(encodeType), memoryCap(memoryCap)
{}

void PSImageResources::add(const Core::String& key, const SmartPtr<Image>& image)
{
    if (resources.find(key) != resources.end())
        return;
    if (!encoded)
        encoded = new Core::IO::SpillStream(memoryCap);
    // A failed encoding leaves its partial text behind, outside every range: it is never copied.
    const uint64_t start = encoded->size();
    PSImageResourceWriter(encoded, encodeType).write(key, image);
    const PSImageLayout layout(*image);
    // An image of zero width or height writes no text: it gets a length of 0 here, yet its key
    // counts as taken and its shape can be found.
    resources.emplace(key, Range{start, encoded->size() - start,
                                 PSImageShape{layout.getKind(), layout.getWidth(), layout.getHeight()}});
}

const PSImageShape* PSImageResources::findShape(const Core::String& key) const
{
    const auto found = resources.find(key);
    return found == resources.end() ? nullptr : &found->second.shape;
}

void PSImageResources::writeTo(const SmartPtr<Core::IO::Stream>& stream) const
{
    if (resources.empty())
        return;
    PSImageResourceWriter(stream, encodeType).writeProcedures();
    for (const auto& [key, range] : resources)
        encoded->copyTo(*stream, range.offset, range.length);
}

void PSImageResources::clear()
{
    resources.clear();
    encoded = nullptr;
}

Core::String PSImageResources::spillFileName() const
{
    return encoded ? encoded->spillFileName() : Core::String();
}

} // namespace Drawing::PS
