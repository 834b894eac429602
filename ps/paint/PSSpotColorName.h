#pragma once

#include "core/String.h"

#include <string>

namespace Drawing::PS {

// The PostScript token that names a spot colour's ink. A separating device makes a plate of
// exactly that name, so the name is never altered: a plain name is written as "/Name"; any other
// (white space, delimiters, controls, non-ASCII) as an escaped string turned into a name with
// "cvn", which keeps every byte of it.
namespace PSSpotColorName {

// The interpreter's limit on a name's length in bytes: "cvn" of a longer string fails
// (limitcheck) and the whole job with it. Longer spot names are refused before they are written.
inline constexpr size_t maxNameBytes = 1023;

// The name fits the limit; otherwise InvalidArgumentException.
void requireWritable(const Core::String& colorName);

std::string token(const Core::String& colorName);

} // namespace PSSpotColorName

} // namespace Drawing::PS
