#pragma once

#include "core/SmartPtr.h"
#include "core/Stream.h"
#include "core/String.h"
#include "drawing/Image.h"

namespace Drawing::PS {

// Writes images as language-level-3 resources: ImageData_<key>, a reusable stream decoded once
// from the file, and Img_<key>, a form that rewinds it and draws it. Each resource is framed by
// "%%BeginResource: form Img_<key>" and "%%EndResource". A one-bit image is written as its
// sample string, as the array writer does; one of more than 65,535 bytes raises
// NotImplementedException.
class PSReusableStreamImageWriter {
public:
    // `encodeType` is an ImageEncodeType: hexadecimal, ASCII85, or Flate then hexadecimal (2
    // or 3). Other values raise UnreacheableCodeException before anything is written.
    PSReusableStreamImageWriter(SmartPtr<Core::IO::Stream> stream, int encodeType);

    void write(const Core::String& key, SmartPtr<Image> image);

private:
    SmartPtr<Core::IO::Stream> stream;
    int encodeType;
};

} // namespace Drawing::PS
