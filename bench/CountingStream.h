#pragma once

#include "core/Stream.h"

#include <cstddef>
#include <cstdint>

// Receives a document and keeps only its size: the figures are the library's own work, not
// those of a growing buffer.
class CountingStream : public Core::IO::Stream {
public:
    int64_t length() override { return static_cast<int64_t>(count); }
    int64_t seek(int64_t, Core::IO::SeekOrigin) override { return static_cast<int64_t>(count); }
    size_t readBytes(uint8_t*, size_t) override { return 0; }
    void writeBytes(const uint8_t*, size_t bytes) override { count += bytes; }

    size_t count = 0;
};
