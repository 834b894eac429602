#pragma once

#include "core/ByteArray.h"

#include <cstdint>

namespace Drawing::PS {

// How a TrueType font's loca reads, settled in the data handed to the converters where damage
// would have them write a font that breaks its definition in the job. The offset size: head's
// indexToLocFormat is 0 (two-byte offsets) or 1 (four-byte ones); interpreters read any other
// value their own way (one as long, another as a shift), so such a value is settled by loca's
// own length. The offsets themselves, and how many there are.
class PSLocaFormat {
public:
    // True for four-byte offsets: the field says so, or, for a value other than 0 and 1, loca holds
    // four bytes for every glyph and one more.
    static bool isLong(int indexToLocFormat, uint32_t locaLength, uint32_t glyphCount);
    // Writes 0 or 1 into the font's head where it holds another value; true when it did. A font
    // without a readable head, maxp or loca is left as it is.
    static bool settle(Core::ByteArray& font);
    // FoFi reads a four-byte offset as an int and takes one past glyf's end as glyf's end, but
    // not one of 2^31 or more, which it reads as negative: the glyf it then writes is some 2 GB
    // long in its directory, and the interpreter refuses the font and the job (rangecheck). Such
    // offsets become glyf's length here, as FoFi makes the others; true when one did. A font
    // without a readable head, maxp, loca or glyf, or whose offsets are two-byte ones, is left
    // as it is.
    static bool clampOffsets(Core::ByteArray& font);
    // FoFi reads maxp's count of glyphs and one more offsets from loca, past its end if loca
    // holds fewer: the bytes of the tables after it become offsets (negative ones among them,
    // see clampOffsets). A count beyond what loca holds becomes that; true when it did. Call it
    // once the size is settled.
    static bool fitGlyphCount(Core::ByteArray& font);
    // Whether head and maxp hold the fields the converter reads from them (head's offset size,
    // maxp's count of glyphs). It reads them where they would lie, from the next table when one
    // is cut short, and the count so read breaks the font it writes (a loca of tens of thousands
    // of offsets beside a maxp of one byte: rangecheck in definefont).
    static bool holdsItsCounts(const Core::ByteArray& font);
};

} // namespace Drawing::PS
