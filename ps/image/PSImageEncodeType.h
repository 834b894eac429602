#pragma once

namespace Drawing::PS {

// How an image resource carries its samples in the file.
enum ImageEncodeType : int {
    ImageEncodeHex = 0,
    ImageEncodeASCII85 = 1,
    // Flate then hexadecimal in the reusable-stream writer; the array writer refuses both.
    ImageEncodeFlateHexStream = 2,
    ImageEncodeFlateHexStreamAlt = 3,
    ImageEncodeFlateHex = 4,
    ImageEncodeFlateASCII85 = 5,
};

} // namespace Drawing::PS
