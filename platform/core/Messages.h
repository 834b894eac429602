#pragma once

namespace Core::Messages {

// Text of a numbered message of the library's table ("" for an unknown number).
const char* text(int number) noexcept;

} // namespace Core::Messages
