/*
 * Turns raw samples into JPEG bytes and back through libjpeg, and draws a synthetic picture to
 * feed it. Samples are interleaved 8-bit components in tightly packed rows, so the output of
 * photoSamples can go straight into encodeJpeg, and its result into decodeJpeg. libjpeg's standard
 * error handler ends the process on a fatal error, so callers get no failure value.
 */
#include "support/JpegFixture.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace kvpsTest {

std::vector<uint8_t> encodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                                JpegCoding coding, bool adobeMarker)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates and grows the output itself; freeing it is
    // left to this function.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 4 ? JCS_CMYK : components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    if (components == 4) {
        // This call switches the Adobe marker on for CMYK, so the caller's choice must be written
        // after it.
        jpeg_set_colorspace(&info, JCS_CMYK);
        info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    }
    jpeg_set_quality(&info, 90, TRUE);
    // The progressive scan script depends on the colour space, so it is chosen after that is set.
    if (coding == JpegCoding::Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> jpeg(buffer, buffer + size);
    std::free(buffer);
    return jpeg;
}

std::vector<uint8_t> decodeJpeg(const std::vector<uint8_t>& jpeg)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // The output dimensions are settled only once jpeg_start_decompress has run.
    const size_t rowBytes = static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components);
    std::vector<uint8_t> samples(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = samples.data() + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return samples;
}

std::vector<uint8_t> photoSamples(int width, int height, int components)
{
    std::vector<uint8_t> samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2;
            const int dy = y - height / 2;
            // At height 40 this is 4 * d² < 800, a disc about 14 pixels in radius.
            const bool disc = 4 * (dx * dx + dy * dy) < height * height / 2;
            for (int k = 0; k < components; ++k) {
                // Even components rise left to right, odd ones downwards; at width 40 the last
                // column gives 255 * 39 / 40 = 248.
                const int gradient = k % 2 == 0 ? 255 * x / width : 255 * y / height;
                samples.push_back(static_cast<uint8_t>(disc ? (k == 1 ? 230 : 40) : gradient));
            }
        }
    }
    return samples;
}

} // namespace kvpsTest
