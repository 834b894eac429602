#pragma once

#include "core/ByteArray.h"
#include "image/PSEncoderBuffer.h"

#include <cstdint>

namespace Drawing::PS {

// Writes bytes as upper-case hexadecimal digits. A CR LF follows every byte whose index is a
// positive multiple of 40, so the first line holds 41 bytes and every later one 40.
class PSHexEncoder {
public:
    explicit PSHexEncoder(SmartPtr<Core::IO::Stream> stream) : buffer(std::move(stream)) {}

    void encode(const uint8_t* data, size_t size);
    void encode(const Core::ByteArray& bytes) { encode(bytes.ptr(), bytes.size()); }
    // Writes the ">" end mark and hands everything to the stream.
    void finish();

private:
    PSEncoderBuffer buffer;
    uint64_t index = 0;
};

} // namespace Drawing::PS
