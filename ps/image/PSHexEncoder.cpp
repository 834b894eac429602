/*
 * Converts bytes to hexadecimal text in chunks sized to the shared buffer's limit. The running
 * index lives in the object, so line breaks fall in the same places however the data is split over
 * calls of encode; finish then adds the end mark and flushes.
 */
#include "image/PSHexEncoder.h"

#include "syntax/PSSyntax.h"

#include <algorithm>

namespace Drawing::PS {

void PSHexEncoder::encode(const uint8_t* data, size_t size)
{
    // Each byte takes at most four characters: two digits and a line break.
    constexpr size_t perByte = 4;
    while (size != 0) {
        // With a limit of 256 characters, a chunk is at most 64 bytes.
        const size_t count = std::min(size, PSEncoderBuffer::reserveLimit / perByte);
        uint8_t* out = buffer.reserve(count * perByte);
        for (size_t k = 0; k < count; ++k, ++index) {
            const uint8_t byte = data[k];
            *out++ = static_cast<uint8_t>(PSSyntax::hexDigit(byte >> 4));
            *out++ = static_cast<uint8_t>(PSSyntax::hexDigit(byte));
            if (index != 0 && index % 40 == 0) {
                *out++ = '\r';
                *out++ = '\n';
            }
        }
        buffer.commit(out);
        data += count;
        size -= count;
    }
}

void PSHexEncoder::finish()
{
    uint8_t* out = buffer.reserve(1);
    *out++ = '>';
    buffer.commit(out);
    buffer.flush();
}

} // namespace Drawing::PS
