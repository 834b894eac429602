#pragma once

#include "core/SmartPtr.h"
#include "core/Stream.h"
#include "core/String.h"
#include "drawing/Image.h"
#include "drawing/JpegImage.h"
#include "image/PSImageEncodeType.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Drawing::PS {

class PSImageLayout;
class PSImageSamples;

// Writes images as resources held in the interpreter's memory: ImageData_<key>, an array of
// strings of at most 65,535 bytes filled from the decoded data, and Img_<key>, a form whose
// PaintProc draws them. A one-bit image is drawn by an inline image call that reads Img_<key>: it
// is written as that sample string, or, past the 65,535 bytes a string holds, as a procedure
// that hands out the strings of ImageData_<key> in turn and starts again after the last. A JPEG
// image keeps its JPEG data in ImageData_<key>, in ASCII85 whatever the encoding (JPEG data does
// not compress further), and its form reads it through DCTDecode.
class PSImageResourceWriter {
public:
    // A value outside ImageEncodeType raises UnreacheableCodeException before anything is written.
    PSImageResourceWriter(SmartPtr<Core::IO::Stream> stream, ImageEncodeType encodeType);

    // The CreateDataArray procedure, written once before the first image.
    void writeProcedures();
    // One image under `key`; raises what PSImageLayout raises for an image that cannot be written.
    void write(const Core::String& key, SmartPtr<Image> image);

private:
    void writeDataArray(const std::string& name, const uint8_t* data, size_t size, ImageEncodeType type);
    void writeJpeg(const std::string& name, const JpegImage& jpeg, const PSImageLayout& layout);

    SmartPtr<Core::IO::Stream> stream;
    ImageEncodeType encodeType;
};

} // namespace Drawing::PS
