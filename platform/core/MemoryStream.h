#pragma once

#include "core/Stream.h"

#include <vector>

namespace Core::IO {

// A stream over a growable in-memory buffer.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;

    int64_t length() override { return static_cast<int64_t>(bytes.size()); }
    int64_t seek(int64_t position, SeekOrigin origin) override;
    size_t readBytes(uint8_t* buffer, size_t count) override;
    void writeBytes(const uint8_t* data, size_t count) override;

    // Empties the stream and keeps its buffer, so that a stream refilled again and again (a page
    // script) stops growing once it has held the largest text.
    void clear() noexcept
    {
        bytes.clear();
        position = 0;
    }
    // A copy of everything written.
    ByteArray getBuffer() const { return ByteArray(bytes); }
    // The bytes without a copy, valid until the next write.
    const std::vector<uint8_t>& data() const noexcept { return bytes; }

private:
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

} // namespace Core::IO
