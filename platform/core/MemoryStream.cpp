/*
 * Keeps a byte vector and one position that reads and writes share and advance. The position may
 * lie past the end: a read there returns 0, and a write first grows the vector.
 */
#include "core/MemoryStream.h"

#include "core/Exception.h"

#include <algorithm>
#include <cstring>

namespace Core::IO {

int64_t MemoryStream::seek(int64_t offset, SeekOrigin origin)
{
    const int64_t base = origin == SeekBegin     ? 0
                         : origin == SeekCurrent ? static_cast<int64_t>(position)
                                                 : static_cast<int64_t>(bytes.size());
    const int64_t target = base + offset;
    // Checked before `position` changes, so a refused seek leaves the stream where it was.
    if (target < 0)
        raise(IOException("seek before the start of a memory stream"), __FILE__, __LINE__);
    position = static_cast<size_t>(target);
    return target;
}

size_t MemoryStream::readBytes(uint8_t* buffer, size_t count)
{
    if (position >= bytes.size())
        return 0;
    const size_t available = std::min(count, bytes.size() - position);
    std::memcpy(buffer, bytes.data() + position, available);
    position += available;
    return available;
}

void MemoryStream::writeBytes(const uint8_t* data, size_t count)
{
    if (position == bytes.size()) {
        bytes.insert(bytes.end(), data, data + count);
    } else {
        // With 10 bytes and position 12, writing 3 grows the vector to 15 and leaves zeros at 10
        // and 11.
        if (position + count > bytes.size())
            bytes.resize(position + count);
        std::memcpy(bytes.data() + position, data, count);
    }
    position += count;
}

} // namespace Core::IO
