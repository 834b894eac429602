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

// One drawing call or state change of a page (with all it draws into fragments and cells), as
// the document made it.
struct Call {
    // Its place among all the document's calls, from 0.
    size_t index;
    int page;
    const char* what;
};

struct GeneratedDocument {
    std::string bytes;
    std::vector<Drawing::SizeF> pageSizes;
    // The calls made.
    std::vector<Call> calls;
    // How many calls the whole document makes.
    size_t callCount = 0;
};

// Call indices, ascending.
using CallSelection = std::vector<size_t>;

// The random-document test's case of a seed: both language levels, kerning on and off.
Case caseOfSeed(unsigned seed);
// The document of a seed: two to four pages of random drawing. With `only`, the pages make just
// those calls, each as it is in the whole document: a fault can be reduced to the calls it needs.
GeneratedDocument generate(const Case& c, const CallSelection* only = nullptr);
// The document of any byte string: the bytes seed the generator, the first chooses the language
// level, kerning, the compact form and the document's size (mostly one page of 5 to 14 calls,
// now and then two pages or a document of the test's size).
GeneratedDocument generate(const uint8_t* bytes, size_t size);

// The page scripts, each from its "%%Page:" comment up to the next one or the trailer.
std::vector<std::string> pageScripts(const std::string& document);
// The lines "q" and "Q" pair up and never close more than was opened.
bool balancedSaves(const std::string& script);
// A token "nan" or "inf" (any case and sign) stands in the document. Only whole tokens count,
// and ASCII85 data (from "ASCII85Decode" to its "~>") is left out: it may hold the letters, even
// between brackets.
bool hasNonFiniteNumber(const std::string& document);

} // namespace kvpsTest::RandomDrawing
