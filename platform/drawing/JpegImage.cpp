#include "drawing/JpegImage.h"

#include "core/Exception.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <string>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace Drawing {

namespace {

// What the header says; `error` is empty when it was read.
struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 0;
    bool adobeMarker = false;
    size_t headerBytes = 0;
    char error[JMSG_LENGTH_MAX] = {};
};

struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg reports errors by a call that must not return. A C++ exception cannot cross its C
// frames, so the reader jumps back out, and so does any warning: a header libjpeg has to
// patch (a premature end of data) is a damaged one.
[[noreturn]] void leave(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

void warn(j_common_ptr info, int level)
{
    if (level < 0)
        leave(info);
}

// Only plain data between setjmp and every longjmp: nothing whose destructor the jump skips.
void readHeader(const std::vector<uint8_t>& jpeg, JpegHeader& header)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leave;
    errors.manager.emit_message = warn;
    if (setjmp(errors.jump)) {
        (*info.err->format_message)(reinterpret_cast<j_common_ptr>(&info), header.error);
        if (header.error[0] == 0)
            header.error[0] = '?';
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    header.width = static_cast<int>(info.image_width);
    header.height = static_cast<int>(info.image_height);
    header.components = info.num_components;
    header.precision = info.data_precision;
    header.adobeMarker = info.saw_Adobe_marker;
    header.headerBytes = jpeg.size() - info.src->bytes_in_buffer;
    jpeg_destroy_decompress(&info);
}

[[noreturn]] void refuse(const std::string& why)
{
    Core::raise(Core::InvalidArgumentException("JPEG data " + why), __FILE__, __LINE__);
}

// Entropy-coded data stuffs every 0xFF it holds, so the end-of-image marker after the header
// is the end of the image: data cut before it would end the interpreter's image early.
bool endsItsImage(const std::vector<uint8_t>& jpeg, size_t from)
{
    const uint8_t marker[2] = {0xFF, 0xD9};
    return std::search(jpeg.begin() + static_cast<std::ptrdiff_t>(from), jpeg.end(), marker, marker + 2) != jpeg.end();
}

SmartPtr<ColorSpace> spaceOf(int components)
{
    switch (components) {
    case 1:
        return ColorSpace::gray();
    case 3:
        return ColorSpace::rgb();
    case 4:
        return ColorSpace::cmyk();
    default:
        refuse("of " + std::to_string(components) + " components: only grey, RGB and CMYK are drawn");
    }
}

} // namespace

JpegImage::JpegImage(std::vector<uint8_t> jpeg, Core::String identifier)
    : JpegImage(std::move(jpeg), std::move(identifier), {})
{}

JpegImage::JpegImage(std::vector<uint8_t> data, Core::String identifier, std::vector<float> decodeArray)
    : jpeg(std::move(data)), identifier(std::move(identifier)), decode(std::move(decodeArray))
{
    if (jpeg.empty())
        refuse("is empty");
    JpegHeader header;
    readHeader(jpeg, header);
    if (header.error[0] != 0)
        refuse(std::string("has a damaged header: ") + header.error);
    if (header.precision != 8)
        refuse("of " + std::to_string(header.precision) + "-bit samples: only 8-bit samples are drawn");
    colorSpace = spaceOf(header.components);
    if (!endsItsImage(jpeg, header.headerBytes))
        refuse("ends before its end-of-image marker");
    size = PixelSize{header.width, header.height};
    adobeMarker = header.adobeMarker;

    const size_t decodeLength = 2 * static_cast<size_t>(header.components);
    if (decode.empty()) {
        const bool inverted = adobeMarker && header.components == 4;
        for (size_t i = 0; i < decodeLength; ++i)
            decode.push_back((i % 2 == 0) == inverted ? 1.0f : 0.0f);
    }
    if (decode.size() != decodeLength)
        refuse("drawn with a Decode array of another length than two numbers per component");
    if (!std::all_of(decode.begin(), decode.end(), [](float value) { return std::isfinite(value); }))
        refuse("drawn with a Decode array that is not finite");
}

const std::vector<uint8_t>& JpegImage::getPixelData() const
{
    static const std::vector<uint8_t> none;
    return none;
}

const std::vector<uint8_t>& JpegImage::getAlphaData() const
{
    return getPixelData();
}

} // namespace Drawing
