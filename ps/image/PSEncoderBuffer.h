#pragma once

#include "core/SmartPtr.h"
#include "core/Stream.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Drawing::PS {

// The local buffer of the data encoders: text is collected here and handed to the stream in
// large chunks, never one stream write per character.
class PSEncoderBuffer {
public:
    explicit PSEncoderBuffer(SmartPtr<Core::IO::Stream> stream) : stream(std::move(stream)) {}
    PSEncoderBuffer(const PSEncoderBuffer&) = delete;
    PSEncoderBuffer& operator=(const PSEncoderBuffer&) = delete;

    // Room for `count` more characters (at most `reserveLimit`), flushing first when needed.
    uint8_t* reserve(size_t count)
    {
        if (used + count > bytes.size())
            flush();
        return bytes.data() + used;
    }
    void commit(uint8_t* end) noexcept { used = static_cast<size_t>(end - bytes.data()); }
    void flush()
    {
        if (used != 0)
            stream->writeBytes(bytes.data(), used);
        used = 0;
    }

    static constexpr size_t reserveLimit = 256;

private:
    SmartPtr<Core::IO::Stream> stream;
    std::array<uint8_t, 64 * 1024> bytes{};
    size_t used = 0;
};

} // namespace Drawing::PS
