#pragma once

#include "core/ByteArray.h"

namespace Drawing::Fonts {

// The segmented binary form of a Type 1 font (PFB): a cleartext segment, the eexec-encrypted
// part as binary, and the trailer of zeros and cleartomark, each behind a 0x80 marker, type
// byte and little-endian length, closed by 0x80 0x03.
namespace Type1Segments {

// True for bytes that hold a Type 1 font in either form.
bool isType1(const Core::ByteArray& font);
// The font in segmented binary form. A plain-text file (.pfa, .t1, a PDF FontFile: the
// encrypted part in hexadecimal or binary, the trailer of zeros and cleartomark present or not)
// is split and converted; a font already in that form comes back unchanged. Bytes that are no
// Type 1 font raise InvalidArgumentException.
Core::ByteArray toSegmentedBinary(const Core::ByteArray& font);

} // namespace Type1Segments

} // namespace Drawing::Fonts
