#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

namespace Drawing {

class ColorSpace;

struct PixelSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// A raster image: 8-bit samples, the components of each pixel side by side, rows from the top.
class Image : public Core::Object {
public:
    // Equal for images that may share one resource in an output document.
    virtual Core::String getIdentifier() const = 0;
    virtual const std::vector<uint8_t>& getPixelData() const = 0;
    // One byte per pixel; empty without alpha.
    virtual const std::vector<uint8_t>& getAlphaData() const = 0;
    virtual PixelSize getPixelSize() const = 0;
    virtual SmartPtr<ColorSpace> getColorSpace() const = 0;
    virtual bool hasAlpha() const = 0;
};

} // namespace Drawing
