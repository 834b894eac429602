#pragma once

#include "core/String.h"

#include <cstdint>
#include <string>
#include <variant>

namespace Core {

class VariantArray;

// Composite formatting: "{N}" is argument N; "{N:0.###}" fixed point with at most three
// decimals; "{N:X02}"/"{N:x}" hexadecimal (upper/lower case, optional minimum width);
// "{N:D03}"/"{N:O03}" decimal/octal with leading zeros. "{{" is one "{"; a lone "}" is copied.
// A placeholder without its argument is copied unchanged.
class StringFormatStream {
public:
    explicit StringFormatStream(String format);

    StringFormatStream& operator<<(const String& value);
    StringFormatStream& operator<<(const std::string& value);
    StringFormatStream& operator<<(const char* value);
    StringFormatStream& operator<<(int value);
    StringFormatStream& operator<<(unsigned value);
    StringFormatStream& operator<<(uint16_t value);
    StringFormatStream& operator<<(uint64_t value);
    StringFormatStream& operator<<(int64_t value);
    StringFormatStream& operator<<(float value);
    StringFormatStream& operator<<(double value);
    StringFormatStream& operator<<(const VariantArray& values);

    String getString() const;

private:
    using Argument = std::variant<String, int64_t, uint64_t, float, double>;

    void appendArgument(std::u16string& out, const Argument& argument, std::u16string_view specifier) const;

    String format;
    Vector<Argument> arguments;
};

} // namespace Core
