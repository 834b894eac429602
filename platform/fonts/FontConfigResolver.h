#pragma once

#include "fonts/FontFile.h"
#include "fonts/FontHandles.h"

#include <optional>
#include <string>

namespace Drawing::Fonts {

// Finds font files with fontconfig. Not safe for concurrent use: the font library calls it
// under its own lock.
class FontConfigResolver {
public:
    // Loads the system's fontconfig configuration and font list.
    FontConfigResolver();

    // The best outline font (TrueType, OpenType or Type 1) for the family, weight and slant,
    // as fontconfig ranks them: an unknown family gets fontconfig's substitute. Raises
    // IOException only when the system has no usable font at all.
    FontFile findBestMatch(const std::string& family, bool bold, bool italic) const;
    // The Type 1 font file of that PostScript name that has its AFM file beside it.
    std::optional<FontFile> findType1WithMetrics(const std::string& postScriptName) const;

private:
    FontConfigHandle config;
};

} // namespace Drawing::Fonts
