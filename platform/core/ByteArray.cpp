/*
 * Inserts into and copies between byte buffers, refusing a bad position or range with
 * InvalidArgumentException before any byte changes.
 */
#include "core/ByteArray.h"

#include "core/Exception.h"

#include <cstring>

namespace Core {

void ByteArray::insert(size_t position, const uint8_t* data, size_t count)
{
    if (position > bytes.size())
        raise(InvalidArgumentException("insert position past the end of the byte array"), __FILE__, __LINE__);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(position), data, data + count);
}

void ByteArray::copy(const ByteArray& source, size_t sourceOffset, ByteArray& target, size_t targetOffset, size_t count)
{
    // Subtracting from the size, once the offset is known to fit, avoids the wraparound that
    // offset + count could have.
    if (sourceOffset > source.size() || count > source.size() - sourceOffset || targetOffset > target.size()
        || count > target.size() - targetOffset)
        raise(InvalidArgumentException("byte array copy out of bounds"), __FILE__, __LINE__);
    // memmove allows overlapping ranges when source and target are the same array.
    if (count)
        std::memmove(target.ptr() + targetOffset, source.ptr() + sourceOffset, count);
}

} // namespace Core
