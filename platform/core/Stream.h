#pragma once

#include "core/ByteArray.h"
#include "core/Object.h"

#include <cstdint>

namespace Core::IO {

enum SeekOrigin { SeekBegin = 0, SeekCurrent = 1, SeekEnd = 2 };

// A byte stream. The ByteArray overloads check their ranges and forward to the raw ones, which
// subclasses implement.
class Stream : public Object {
public:
    // Count read; 0 at the end.
    size_t read(ByteArray* buffer, size_t offset, size_t count);
    void write(const ByteArray* buffer, size_t offset, size_t count);
    virtual int64_t length() = 0;
    // New position.
    virtual int64_t seek(int64_t position, SeekOrigin origin) = 0;

    virtual size_t readBytes(uint8_t* buffer, size_t count) = 0;
    virtual void writeBytes(const uint8_t* data, size_t count) = 0;
    // Hands buffered bytes to the device.
    virtual void flush() {}
};

} // namespace Core::IO
