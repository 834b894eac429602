#pragma once

#include "core/ByteArray.h"

#include <cstddef>
#include <cstdint>

namespace Compression {

// Deflate compression into the zlib format (RFC 1950: header, deflate data, Adler-32), the
// format PostScript's FlateDecode filter reads.
namespace ByteArrayZipper {

Core::ByteArray compress(const Core::ByteArray& bytes);
Core::ByteArray compress(const uint8_t* data, size_t size);

} // namespace ByteArrayZipper

} // namespace Compression
