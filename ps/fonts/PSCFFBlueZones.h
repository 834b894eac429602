#pragma once

#include "core/ByteArray.h"

namespace Drawing::PS {

// A CFF program's blue zones come in pairs (bottom and top), and its BlueFuzz lies between 0 and
// 1999; the converter copies an odd count of zones, or another fuzz, as it is into the Type 1
// Private dictionary, and the interpreter refuses that font and the whole job (rangecheck in
// definefont). `withSoundBlues` gives the program back with each such entry (BlueValues,
// OtherBlues, FamilyBlues, FamilyOtherBlues, BlueFuzz, of the Top DICT's Private DICT and of every
// FDArray font's) turned into a reserved operator, which readers skip: the font keeps its glyphs
// and loses only the broken hint. Other programs come back as they are.
class PSCFFBlueZones {
public:
    static Core::ByteArray withSoundBlues(Core::ByteArray cff);
};

} // namespace Drawing::PS
