#pragma once

namespace Drawing::PS {

// How an image resource carries its samples in the file: the text the data is written as, and
// whether it is compressed with Flate first.
enum class ImageEncodeType {
    Hex,
    ASCII85,
    FlateHex,
    FlateASCII85,
};

} // namespace Drawing::PS
