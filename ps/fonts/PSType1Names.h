#pragma once

#include <string_view>

namespace Drawing::PS::PSType1Names {

// The interpreter's character classes: white space (NUL and form feed among it) and the
// delimiters that end a token and start another.
constexpr bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
}
constexpr bool isDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/'
           || c == '%';
}

// Reads the clear text of a Type 1 font as the interpreter will and refuses text that cannot
// run: a name executed that is neither an operator or value of the interpreter's own
// dictionaries nor a name the text itself gives as a literal ("/RD" before "RD"), a string,
// procedure or dictionary without its end or an end without its start. Damaged text ("readonlhmtxf",
// "12ud") would otherwise end the whole print job where the font is defined. Raises
// UnreacheableCodeException at the fixed clear-text location.
void requireRunnable(std::string_view text);

} // namespace Drawing::PS::PSType1Names
