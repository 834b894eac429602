#include "compression/ByteArrayZipper.h"

#include "core/Exception.h"

#include <libdeflate.h>

#include <memory>

namespace Compression {

namespace {

// Level 6 gives nearly the size of the slowest levels at several times their speed on image
// samples.
constexpr int compressionLevel = 6;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const noexcept { libdeflate_free_compressor(compressor); }
};

} // namespace

Core::ByteArray ByteArrayZipper::compress(const Core::ByteArray& bytes)
{
    return compress(bytes.ptr(), bytes.size());
}

Core::ByteArray ByteArrayZipper::compress(const uint8_t* data, size_t size)
{
    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(compressionLevel));
    if (!compressor)
        Core::raise(Core::IOException("cannot allocate a deflate compressor"), __FILE__, __LINE__);
    Core::ByteArray result(libdeflate_zlib_compress_bound(compressor.get(), size));
    const size_t written = libdeflate_zlib_compress(compressor.get(), data, size, result.ptr(), result.size());
    // The bound holds for any input, so a zero size means libdeflate itself failed.
    if (written == 0)
        Core::raise(Core::IOException("deflate compression failed"), __FILE__, __LINE__);
    result.resize(written);
    return result;
}

} // namespace Compression
