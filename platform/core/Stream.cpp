/*
 * Checks the ByteArray transfers of a stream and passes them to the raw virtual calls, which a
 * zero count does not reach.
 */
#include "core/Stream.h"

#include "core/Exception.h"
#include "core/SmartPtr.h"

namespace Core::IO {

namespace {

void checkRange(const ByteArray* buffer, size_t offset, size_t count)
{
    if (!buffer)
        throwNullPointer("stream buffer");
    // Compares by subtraction because offset + count could wrap around; the first test keeps the
    // subtraction from going below zero.
    if (offset > buffer->size() || count > buffer->size() - offset)
        raise(InvalidArgumentException("stream transfer outside its buffer"), __FILE__, __LINE__);
}

} // namespace

size_t Stream::read(ByteArray* buffer, size_t offset, size_t count)
{
    checkRange(buffer, offset, count);
    return count ? readBytes(buffer->ptr() + offset, count) : 0;
}

void Stream::write(const ByteArray* buffer, size_t offset, size_t count)
{
    checkRange(buffer, offset, count);
    if (count)
        writeBytes(buffer->ptr() + offset, count);
}

} // namespace Core::IO
