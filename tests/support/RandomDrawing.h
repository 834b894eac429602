#pragma once

#include "kvps.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Random drawing sequences through the public interface, as a renderer sends them, hostile
// calls included: the random-document test and the drawing-sequence fuzz target make their
// documents here.
namespace kvpsTest::RandomDrawing {

struct Case {
    unsigned seed;
    int level;
    bool kerning;
    // The compact form of the same drawing.
    bool compact = false;
};

struct GeneratedDocument {
    std::string bytes;
    std::vector<Drawing::SizeF> pageSizes;
};

// The document of a seed: two to four pages of random drawing.
GeneratedDocument generate(const Case& c);
// The document of any byte string: the bytes seed the generator, the first chooses the language
// level and kerning.
GeneratedDocument generate(const uint8_t* bytes, size_t size);

// The page scripts, each from its "%%Page:" comment up to the next one or the trailer.
std::vector<std::string> pageScripts(const std::string& document);
// The lines "q" and "Q" pair up and never close more than was opened.
bool balancedSaves(const std::string& script);
// A token "nan" or "inf" (any case and sign) stands in the document. Only whole tokens count:
// ASCII85 image data may hold the letters.
bool hasNonFiniteNumber(const std::string& document);

} // namespace kvpsTest::RandomDrawing
