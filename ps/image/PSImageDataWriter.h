#pragma once

#include "core/SmartPtr.h"
#include "core/Stream.h"

#include <cstddef>
#include <cstdint>

namespace Drawing::PS {

// Writes sample bytes as the text a decode filter chain reads: hexadecimal ending in ">" and
// CR LF, or ASCII85 ending in "~>" and CR; compressed into a zlib stream first when asked.
namespace PSImageDataWriter {

enum Text { Hexadecimal, ASCII85 };

void write(const SmartPtr<Core::IO::Stream>& stream, const uint8_t* data, size_t size, Text text, bool compressed);

} // namespace PSImageDataWriter

} // namespace Drawing::PS
