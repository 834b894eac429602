#pragma once

#include "core/Exception.h"

#include <utility>

// Source locations that some refusals report in place of their own file and line. Callers of
// the output device tell these refusals apart by them, so they stay the same when the code
// moves: they are part of the interface, not a record of where the code stands.
namespace Drawing::PS::CodeLocations {

struct CodeLocation {
    const char* file;
    int line;
};

// A document has no hash key: only fragments have one.
inline constexpr CodeLocation documentHashKey{"PSDocument", 98};
// 3D and media objects cannot be drawn in PostScript.
inline constexpr CodeLocation draw3DObject{"PSDocument", 2061};
inline constexpr CodeLocation drawMediaObject{"PSDocument", 2066};
// A font program of no known type.
inline constexpr CodeLocation unknownFontType{"PSDocument", 1929};
// A Type 1 font file that cannot be written whole: a segment without its marker, a segment of
// no known type or one cut short (a header of fewer bytes than its type needs, a length past the
// end, segments out of order), and a clear-text part without line ends, FontName or eexec line.
// Callers tell a damaged font apart from other refusals by these three.
inline constexpr CodeLocation type1SegmentMarker{"PSType1FontResource", 32};
inline constexpr CodeLocation type1SegmentType{"PSType1FontResource", 46};
inline constexpr CodeLocation type1ClearText{"PSType1FontResource", 97};
// Fragments are created by the document, not by a fragment.
inline constexpr CodeLocation fragmentOfFragment{"PSDocumentFragment", 27};

// Core::raise with a fixed location.
template <class E>
[[noreturn]] void raiseAt(E error, const CodeLocation& location)
{
    Core::raise(std::move(error), location.file, location.line);
}

} // namespace Drawing::PS::CodeLocations
