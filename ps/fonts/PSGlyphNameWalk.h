#pragma once

#include "core/ByteArray.h"

namespace Drawing::PS {

// FoFi reads a 'post' table of version 2 when it opens a TrueType font, and finds each name that
// is not the one after the last by walking the table's strings from the first: names out of
// order cost it glyphs × strings steps, seconds for a crafted font of 65,535 glyphs. It reads
// the names only for look-ups by name, which the font resources never make.
class PSGlyphNameWalk {
public:
    // The steps FoFi's walk takes over the font's first 'post' table; 0 for none or another
    // version.
    static uint64_t stepsOf(const Core::ByteArray& font);
    // Marks that table as version 3 (no names) in place when its walk would take more than a
    // font of ordinary order needs; true when it did.
    static bool hideWhenCostly(Core::ByteArray& font);

    static constexpr uint64_t stepLimit = uint64_t(1) << 22;

private:
    // The walk over the version-2 table at `table`, whose first `glyphs` indices FoFi reads.
    static uint64_t stepsOf(const Core::ByteArray& font, size_t table, uint32_t glyphs);
};

} // namespace Drawing::PS
