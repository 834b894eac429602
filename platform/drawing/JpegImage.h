#pragma once

#include "drawing/ColorSpace.h"
#include "drawing/Image.h"

namespace Drawing {

// An image carried as JPEG data, baseline or progressive, of 8-bit grey (one component), RGB
// (three: YCbCr or RGB) or CMYK (four: CMYK or YCCK). Output devices that read JPEG pass the
// bytes on as they are, never decoding and encoding them again; the constructor reads only the
// header, for the size and the components. Data whose header cannot be read, of another
// precision or number of components, or cut before its end-of-image marker, raises
// InvalidArgumentException.
//
// There are no decoded samples: getPixelData and getAlphaData are empty.
class JpegImage : public Image {
public:
    JpegImage(std::vector<uint8_t> jpeg, Core::String identifier);
    // `decode` maps each component's samples as a PostScript or PDF Decode array does: two finite
    // numbers per component, the values of sample 0 and of sample 255, in place of the default
    // (getDecode). Another length, or a number not finite, raises InvalidArgumentException.
    JpegImage(std::vector<uint8_t> jpeg, Core::String identifier, std::vector<float> decode);

    Core::String getIdentifier() const override { return identifier; }
    const std::vector<uint8_t>& getPixelData() const override;
    const std::vector<uint8_t>& getAlphaData() const override;
    PixelSize getPixelSize() const override { return size; }
    // Grey, RGB or CMYK, by the number of components.
    SmartPtr<ColorSpace> getColorSpace() const override { return colorSpace; }
    bool hasAlpha() const override { return false; }

    const std::vector<uint8_t>& getJpegData() const noexcept { return jpeg; }
    // The Decode array the samples are drawn with: the one given, else 0 1 for each component;
    // for a CMYK image with an Adobe marker 1 0 for each: Adobe applications write CMYK JPEG
    // with inverted inks, and readers take every such file so.
    const std::vector<float>& getDecode() const noexcept { return decode; }
    bool hasAdobeMarker() const noexcept { return adobeMarker; }

private:
    std::vector<uint8_t> jpeg;
    Core::String identifier;
    PixelSize size;
    SmartPtr<ColorSpace> colorSpace;
    bool adobeMarker = false;
    std::vector<float> decode;
};

} // namespace Drawing
