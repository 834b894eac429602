#pragma once

#include "pdf2ps/MinimalPdf.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvpsTest {

// Pieces of real font files from the system, as a PDF embeds them.

// A segmented Type 1 font (PFB) as a PDF FontFile stream: the clear text, the binary encrypted
// part and the trailer run together, with their lengths.
struct Type1FontFile {
    std::string data;
    size_t clearLength = 0;
    size_t binaryLength = 0;
    size_t trailerLength = 0;
};
Type1FontFile type1FontFileOf(const std::string& pfb);

// A TrueType or OpenType file's table (the tag as "CFF " or "hmtx"); empty when it has none.
std::string sfntTable(const std::string& font, const std::string& tag);
// The advance of each glyph in thousandths of the em, from the font's hmtx table.
std::vector<int> sfntAdvances(const std::string& font);

// A CID-keyed OpenType font (face `index` of a collection) cut down to the glyphs of `characters`:
// the bare CFF program, and for each character its CID and advance in thousandths of the em. The
// cut keeps the CIDs but renumbers the glyphs, so a CID reaches its glyph only through the
// program's charset.
struct CidKeyedCff {
    std::string program;
    std::vector<int> cids;
    std::vector<int> advances;
};
CidKeyedCff cidKeyedCffOf(const std::string& path, unsigned index, const std::vector<uint32_t>& characters);

// An AFM file's advance widths by glyph name, and its glyph names by standard code.
struct AfmMetrics {
    std::map<std::string, int> widthByName;
    std::map<int, std::string> nameByCode;
};
AfmMetrics afmMetricsOf(const std::string& afm);

// Adds a font descriptor object with the program stream `fontFile` under `fileKey` (FontFile,
// FontFile2 or FontFile3) and returns its number.
int addFontDescriptor(MinimalPdf& pdf, const std::string& name, int flags, const std::string& fileKey, int fontFile);

} // namespace kvpsTest
