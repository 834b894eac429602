#pragma once

#include "drawing/ColorSpace.h"
#include "drawing/Image.h"

namespace Drawing {

// An image held in memory, kept exactly as given; sizes are checked where it is drawn.
class RasterImage : public Image {
public:
    RasterImage(int width, int height, SmartPtr<ColorSpace> colorSpace, std::vector<uint8_t> pixels,
                Core::String identifier);
    RasterImage(int width, int height, SmartPtr<ColorSpace> colorSpace, std::vector<uint8_t> pixels,
                std::vector<uint8_t> alpha, Core::String identifier);

    Core::String getIdentifier() const override { return identifier; }
    const std::vector<uint8_t>& getPixelData() const override { return pixels; }
    const std::vector<uint8_t>& getAlphaData() const override { return alpha; }
    PixelSize getPixelSize() const override { return size; }
    SmartPtr<ColorSpace> getColorSpace() const override { return colorSpace; }
    // True when alpha samples were given.
    bool hasAlpha() const override { return !alpha.empty(); }

private:
    PixelSize size;
    SmartPtr<ColorSpace> colorSpace;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> alpha;
    Core::String identifier;
};

} // namespace Drawing
