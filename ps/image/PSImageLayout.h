#pragma once

#include "drawing/Image.h"
#include "drawing/IndexedColorSpace.h"
#include "drawing/JpegImage.h"

#include <cstddef>

namespace Drawing::PS {

// The checked shape of an image's samples as the file carries them. Every image is checked
// before any of it is written, so no writer reads past the data it was given.
//
// Kinds CMYK, RGB, grey and indexed carry one byte per component; a one-bit image carries rows of
// eight pixels per byte, most significant bit first, each row starting on a new byte. A JPEG image
// (JpegImage, grey, RGB or CMYK) carries its JPEG data: its sample bytes are those.
class PSImageLayout {
public:
    // Raises Exception 41004 for a missing colour space or a kind the file cannot carry,
    // InvalidArgumentException for a negative size, samples or alpha shorter than the size needs,
    // or samples past what the interpreter can hold, and NotImplementedException for an indexed
    // image whose palette is empty or does not start with an RGB colour. The layout refers to the
    // image's colour space: keep the image.
    explicit PSImageLayout(const Image& image);

    int getKind() const noexcept { return kind; }
    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    bool isEmpty() const noexcept { return width == 0 || height == 0; }
    // Bytes of samples per pixel (1 for indexed and one-bit images).
    int getComponentCount() const noexcept { return components; }
    size_t getPixelCount() const noexcept { return pixelCount; }
    // Sample bytes the size needs.
    size_t getSampleBytes() const noexcept { return sampleBytes; }
    // The palette of an indexed image, null otherwise.
    const IndexedColorSpace* getIndexedSpace() const noexcept { return indexedSpace; }
    // The image as JPEG data, null for samples.
    const JpegImage* getJpeg() const noexcept { return jpeg; }

    // The longest string an interpreter must support.
    static constexpr size_t maximumStringBytes = 65535;

    // Bytes in one row of a one-bit image.
    static size_t oneBitRowBytes(int width) noexcept { return (static_cast<size_t>(width) + 7) / 8; }

private:
    int kind = 0;
    int width = 0;
    int height = 0;
    int components = 1;
    size_t pixelCount = 0;
    size_t sampleBytes = 0;
    const IndexedColorSpace* indexedSpace = nullptr;
    const JpegImage* jpeg = nullptr;
};

} // namespace Drawing::PS
