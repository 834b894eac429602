#pragma once

#include "drawing/Image.h"
#include "drawing/RGBColor.h"
#include "image/PSImageLayout.h"

#include <cstdint>
#include <vector>

namespace Drawing::PS {

// The samples an image resource is written from, in the kind the file declares: flattened over
// paper when the image has alpha, and with palette indexes clamped to the palette so that the
// interpreter never looks past it.
class PSImageSamples {
public:
    // Raises what PSImageLayout raises. Keeps a reference to the image.
    explicit PSImageSamples(SmartPtr<Image> image);

    const PSImageLayout& getLayout() const noexcept { return layout; }
    // The kind the samples are in: an indexed image with alpha is written as RGB.
    int getKind() const noexcept { return kind; }
    int getWidth() const noexcept { return layout.getWidth(); }
    int getHeight() const noexcept { return layout.getHeight(); }
    const uint8_t* data() const noexcept { return bytes; }
    size_t size() const noexcept { return count; }
    // The palette written for an indexed image: its first 256 entries as RGB, the most 8-bit
    // samples can address.
    std::vector<SmartPtr<RGBColor>> getPalette() const;

private:
    SmartPtr<Image> image;
    PSImageLayout layout;
    int kind;
    std::vector<uint8_t> owned;
    const uint8_t* bytes = nullptr;
    size_t count = 0;
};

} // namespace Drawing::PS
