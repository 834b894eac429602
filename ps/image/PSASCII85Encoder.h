#pragma once

#include "core/ByteArray.h"
#include "image/PSEncoderBuffer.h"

#include <cstdint>

namespace Drawing::PS {

// Writes bytes in base 85 as PostScript's ASCII85Decode filter reads them: four bytes become
// five characters from "!" to "u", or "z" for four zero bytes. Lines hold 121 characters and
// end with a single CR.
class PSASCII85Encoder {
public:
    explicit PSASCII85Encoder(SmartPtr<Core::IO::Stream> stream) : buffer(std::move(stream)) {}

    void encode(const uint8_t* data, size_t size);
    void encode(const Core::ByteArray& bytes) { encode(bytes.ptr(), bytes.size()); }
    // Writes the partial last group (one more digit than it has bytes), the "~>" end mark and a
    // CR, and hands everything to the stream.
    void finish();

private:
    // Appends one character and, after every 121st, a CR.
    void put(uint8_t*& out, uint8_t character) noexcept
    {
        *out++ = character;
        if (lineLength == 120) {
            lineLength = 0;
            *out++ = '\r';
        } else {
            ++lineLength;
        }
    }
    void putGroup(uint8_t*& out, uint32_t group, int digitCount) noexcept;

    PSEncoderBuffer buffer;
    int lineLength = 0;
    uint32_t tuple = 0;
    int tupleCount = 0;
};

} // namespace Drawing::PS
