#pragma once

#include <string_view>

namespace Drawing::PS {

// Whether FoFi can read the charstring of glyph 0 (.notdef) of a CFF program: it writes no
// .notdef for a font whose first CharStrings entry lies outside its INDEX, and an interpreter
// refuses a Type 1 font without one (the whole job fails). Read as FoFi reads the program: the
// Name, Top DICT, String and Global Subrs INDEXes, the first Top DICT's CharStrings offset, and the
// first entry of that INDEX; a program that FoFi itself cannot open reads as false too.
class PSCFFNotdef {
public:
    static bool readable(std::string_view cff);
};

} // namespace Drawing::PS
