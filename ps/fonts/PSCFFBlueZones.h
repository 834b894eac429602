#pragma once

#include "core/ByteArray.h"

namespace Drawing::PS {

// A CFF program's blue zones come in pairs (bottom and top); the converter copies an odd count
// as it is into the Type 1 Private dictionary, and the interpreter refuses that font and the
// whole job (rangecheck in definefont). `withPairedZones` gives the program back with each such
// entry (BlueValues, OtherBlues, FamilyBlues, FamilyOtherBlues, of the Top DICT's Private DICT
// and of every FDArray font's) turned into a reserved operator, which readers skip: the font
// keeps its glyphs and loses only the broken hint. Other programs come back as they are.
class PSCFFBlueZones {
public:
    static Core::ByteArray withPairedZones(Core::ByteArray cff);
};

} // namespace Drawing::PS
