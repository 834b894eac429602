#pragma once

#include "core/String.h"
#include "drawing/Stroke.h"

#include <array>
#include <string>
#include <string_view>

namespace Drawing::PS {

class PSLine;

// The line of each stroke parameter, ended by CR LF, in the forms the page script uses.
namespace PSStrokeLines {
// Whether some length is above 0: dashes that are all 0 are a solid line.
bool isDashed(const Core::Vector<float>& lengths);
// "{w} w", after a space in the framed form (`leadingSpace`), which has always written one.
void appendWidth(PSLine& line, float width, bool leadingSpace);
// "[{d} ...] {offset} d"
void appendDash(PSLine& line, const Core::Vector<float>& lengths, float offset);
// "{cap} J"; nothing for a triangular cap, which has no PostScript form.
void appendCap(PSLine& line, int cap);
// "{join} j"; the join must be 0 to 2.
void appendJoin(PSLine& line, int join);
// "{m} M"
void appendMiterLimit(PSLine& line, float limit);
} // namespace PSStrokeLines

// The lines that set a stroke's width, dashes, cap, join and miter limit. A page alternates between a
// few strokes many times, and these numbers are among the costliest to write, so the texts of
// the last few strokes are kept and reused while their values stay the same.
class PSStrokeParameters {
public:
    // " {w} w", "[{d} ...] {offset} d" when dashed, "{cap} J" (none for a triangular cap),
    // "{join} j" and "{m} M", each ended by CR LF. Dashes that are all 0 are a solid line. The
    // join is written with every stroke, as the cap is, even the default miter: the join in force
    // where the script runs is not known (a page taken into another document, a pattern cell
    // painted in the state it was made in), so leaving it out would draw whatever that one is.
    // The join must be 0 to 2 (PSDrawingCheck::requireWritableStroke).
    std::string_view textFor(const Stroke& stroke);

private:
    struct Entry {
        bool matches(const Stroke& stroke) const;

        bool valid = false;
        float thickness = 0;
        Core::Vector<float> dashes;
        float dashOffset = 0;
        int cap = 0;
        int join = 0;
        float miterLimit = 0;
        std::string text;
    };

    std::array<Entry, 4> entries;
    size_t nextReplaced = 0;
};

} // namespace Drawing::PS
