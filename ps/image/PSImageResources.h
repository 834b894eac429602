#pragma once

#include "core/SmartPtr.h"
#include "core/SpillStream.h"
#include "core/Stream.h"
#include "core/String.h"
#include "drawing/Image.h"
#include "image/PSImageEncodeType.h"

#include <cstddef>
#include <cstdint>
#include <map>

namespace Drawing::PS {

// What a registered image's resource can draw: images of that kind and size only.
struct PSImageShape {
    int kind;
    int width;
    int height;
    friend bool operator==(const PSImageShape&, const PSImageShape&) = default;
};

// The image resources of one file. Each image is encoded when it is first registered, and its
// text waits in a spill stream (memory up to a cap, then a temporary file) instead of its pixels,
// so that a document of many images holds only the images its caller still holds. The resources
// are written in key order after the procedures they use, as if each were encoded then.
//
// A copy registers on its own but shares the spill stream, which only ever grows: the ranges of
// each copy stay valid.
class PSImageResources {
public:
    PSImageResources(ImageEncodeType encodeType, size_t memoryCap);

    // Encodes `image` under `key` with PSImageResourceWriter, unless the key has a resource (the
    // first image of a key is the one written). What the writer raises leaves no resource.
    void add(const Core::String& key, const SmartPtr<Image>& image);
    bool empty() const noexcept { return resources.empty(); }
    // The shape of the image registered under `key`, null when there is none.
    const PSImageShape* findShape(const Core::String& key) const;
    // The procedures, then every resource in key order.
    void writeTo(const SmartPtr<Core::IO::Stream>& stream) const;
    // Lets go of every resource and of the spill stream.
    void clear();
    // The spill stream's temporary file; empty while the resources fit in memory.
    Core::String spillFileName() const;

private:
    struct Range {
        uint64_t offset;
        uint64_t length;
        PSImageShape shape;
    };

    ImageEncodeType encodeType;
    size_t memoryCap;
    SmartPtr<Core::IO::SpillStream> encoded;
    std::map<Core::String, Range, Core::StringLess> resources;
};

} // namespace Drawing::PS
