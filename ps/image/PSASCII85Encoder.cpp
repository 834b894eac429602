/*
 * Gathers bytes into the four-byte group tuple, first byte highest, and writes each full group as
 * base-85 text. The tuple, its byte count and the line length outlive a call of encode, so data
 * may arrive in pieces of varying size with the same result. An incomplete group is written by
 * finish alone, which therefore comes last.
 */
#include "image/PSASCII85Encoder.h"

#include <algorithm>

namespace Drawing::PS {

void PSASCII85Encoder::putGroup(uint8_t*& out, uint32_t group, int digitCount) noexcept
{
    uint8_t digits[5];
    // Digits come out lowest first, so the array fills from its end. A lone byte 1 is the group
    // 0x01000000 and gives "!<" with digitCount 2.
    for (int k = 4; k >= 0; --k) {
        digits[k] = static_cast<uint8_t>(group % 85 + 33);
        group /= 85;
    }
    for (int k = 0; k < digitCount; ++k)
        put(out, digits[k]);
}

void PSASCII85Encoder::encode(const uint8_t* data, size_t size)
{
    // A group takes at most ten characters: five digits, each possibly followed by a CR.
    constexpr size_t groupsPerChunk = PSEncoderBuffer::reserveLimit / 10;
    const uint8_t* const end = data + size;
    while (data != end) {
        uint8_t* out = buffer.reserve(groupsPerChunk * 10);
        for (size_t groups = 0; groups < groupsPerChunk && data != end;) {
            // Four bytes are taken at once only when no earlier bytes wait in tuple; otherwise
            // they would overwrite those.
            if (tupleCount == 0 && end - data >= 4) {
                tuple = static_cast<uint32_t>(data[0]) << 24 | static_cast<uint32_t>(data[1]) << 16
                        | static_cast<uint32_t>(data[2]) << 8 | data[3];
                data += 4;
                tupleCount = 4;
            } else {
                tuple |= static_cast<uint32_t>(*data++) << (24 - 8 * tupleCount);
                ++tupleCount;
            }
            if (tupleCount < 4)
                continue;
            if (tuple == 0)
                put(out, 'z');
            else
                putGroup(out, tuple, 5);
            tuple = 0;
            tupleCount = 0;
            ++groups;
        }
        buffer.commit(out);
    }
}

void PSASCII85Encoder::finish()
{
    uint8_t* out = buffer.reserve(16);
    if (tupleCount != 0)
        putGroup(out, tuple, tupleCount + 1);
    // From 119 characters on, a CR goes first, so that "~>" stays on one line.
    if (lineLength + 2 > 120)
        *out++ = '\r';
    *out++ = '~';
    *out++ = '>';
    *out++ = '\r';
    buffer.commit(out);
    buffer.flush();
    tuple = 0;
    tupleCount = 0;
}

} // namespace Drawing::PS
