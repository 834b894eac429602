/*
 * Compresses empty, single-byte, random and smooth data with the byte array zipper, lets zlib
 * restore it for comparison, and bounds the compressed size of the smooth data.
 */
#include "compression/ByteArrayZipper.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <vector>

namespace {

// zlib's own reader: it checks the header, the deflate data and the Adler-32 sum.
std::vector<uint8_t> inflated(const Core::ByteArray& zipped, size_t originalSize)
{
    // One byte more than expected gives empty data a real buffer and lets a stream that is one
    // byte too long show up in the comparison; a still longer one ends in Z_BUF_ERROR.
    std::vector<uint8_t> result(originalSize + 1);
    uLongf size = static_cast<uLongf>(result.size());
    const int status = uncompress(result.data(), &size, zipped.ptr(), static_cast<uLong>(zipped.size()));
    EXPECT_EQ(status, Z_OK);
    result.resize(size);
    return result;
}

} // namespace

TEST(Compression, ZlibStreamsRoundTrip)
{
    std::mt19937 random(3);
    std::vector<uint8_t> noise(100000);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> gradient(3 * 512 * 512);
    // k / 3 is the pixel and % 512 its column, so columns 0 and 1 give 0 and columns 510 and 511
    // give 255, three equal bytes per pixel.
    for (size_t k = 0; k < gradient.size(); ++k)
        gradient[k] = static_cast<uint8_t>(k / 3 % 512 / 2);
    for (const std::vector<uint8_t>& data : {std::vector<uint8_t>{}, std::vector<uint8_t>{42}, noise, gradient}) {
        const Core::ByteArray zipped = Compression::ByteArrayZipper::compress(Core::ByteArray(data));
        ASSERT_GE(zipped.size(), 6u);
        // CMF 0x78: deflate with a 32 KiB window; FCHECK makes the first two bytes a multiple of 31.
        EXPECT_EQ(zipped[0], 0x78);
        EXPECT_EQ((zipped[0] * 256 + zipped[1]) % 31, 0);
        EXPECT_EQ(inflated(zipped, data.size()), data);
    }
}

TEST(Compression, SmoothSamplesShrink)
{
    std::vector<uint8_t> gradient(3 * 512 * 512);
    for (size_t k = 0; k < gradient.size(); ++k)
        gradient[k] = static_cast<uint8_t>(k / 3 % 512 / 2);
    EXPECT_LT(Compression::ByteArrayZipper::compress(Core::ByteArray(gradient)).size(), gradient.size() / 20);
}
