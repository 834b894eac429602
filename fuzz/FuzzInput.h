#pragma once

#include "core/ByteArray.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The input of a fuzz target as the library's byte type.
namespace kvpsFuzz {

inline Core::ByteArray bytesOf(const uint8_t* data, size_t size)
{
    return Core::ByteArray(data, size);
}

inline std::string_view textOf(const uint8_t* data, size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

} // namespace kvpsFuzz
