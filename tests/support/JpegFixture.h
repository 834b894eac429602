#pragma once

#include <cstdint>
#include <vector>

// JPEG data made and read by libjpeg itself, for the tests that pass JPEG through.
namespace kvpsTest {

enum class JpegCoding { Baseline, Progressive };

// `samples` (components side by side, rows from the top) of grey (1 component), RGB (3) or CMYK
// (4) at quality 90. A CMYK image is stored as CMYK, with an Adobe marker when `adobeMarker`.
std::vector<uint8_t> encodeJpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                                JpegCoding coding = JpegCoding::Baseline, bool adobeMarker = true);

// libjpeg's own decode: the samples as stored, rows from the top.
std::vector<uint8_t> decodeJpeg(const std::vector<uint8_t>& jpeg);

// A small picture of smooth gradients and a disc: something a photograph might hold.
std::vector<uint8_t> photoSamples(int width, int height, int components);

} // namespace kvpsTest
