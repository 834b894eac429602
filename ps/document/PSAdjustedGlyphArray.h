#pragma once

#include "drawing/Geometry.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Drawing::PS {

// A line of code strings, displacements or adjustments is ended before it grows past this many
// characters, as the blocks of text are.
inline constexpr size_t maxGlyphLineLength = 220;

// Origins closer than this to where the pen stands follow: a plain show puts them there.
inline constexpr float followTolerance = 0.01f;

// A coordinate in thousandths, as "{N:0.###}" writes it: displacements taken between these add up
// exactly to the distance between the written origins, however long the run.
inline int64_t thousandths(float value)
{
    return std::llround(static_cast<double>(value) * 1000.0);
}

// One piece of a glyph run, shown from its first origin: a code string body, an origin and the
// pen's advance (in the space of the origins) per glyph.
struct GlyphPiece {
    std::span<const std::string> codes;
    std::span<const PointF> origins;
    std::span<const PointF> advances;
    // The codes are hex digits, shown as hex strings.
    bool hex = false;
};

// The piece as "[(codes) dx (codes) ...] Ta" without its last line end: the glyphs that stand
// where the font's advances take the pen share a string, and before each of the others a number
// moves the pen along x to its written origin (to the thousandth, as the displacement form puts
// it). Moves from the pen, as the displacements are: an interpreter may take a little less than
// the advances and displacements it adds up (Ghostscript loses up to 1/256 of a device pixel a
// glyph in show, xshow and stringwidth alike), and absolute positions would part the two forms'
// glyphs by what it lost.
// Nothing when the origins are not on one baseline, when most glyphs do not follow the one before
// them, or when the piece's displacement array ("[dx ...] xshow") is no longer.
// The array is always shorter than showing each string on its own ("x y m2 (codes) show"): one
// number in place of two, a move and a show per string. Its elements (at most two a glyph, the
// caller's pieces hold at most 200 glyphs) stand on the operand stack while it is built.
std::optional<std::string> adjustedGlyphArray(const GlyphPiece& piece);

} // namespace Drawing::PS
