#pragma once

#include "core/ByteArray.h"
#include "core/String.h"

#include <string>
#include <string_view>

namespace Core {

// Text and byte conversions. The system code page is UTF-8.
namespace Encoder {

std::string convertStringToMultibyte(const String& text);
std::string convertStringToUTF8(const String& text);
String convertMultibyteToString(std::string_view bytes);
String encodeBase64(const uint8_t* data, size_t size);
inline String encodeBase64(const ByteArray& bytes)
{
    return encodeBase64(bytes.ptr(), bytes.size());
}

// Invalid UTF-8 sequences become U+FFFD; lone surrogates are written as U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

} // namespace Encoder

} // namespace Core
