#pragma once

#include "core/Stream.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Drawing::PS {

// Recorded drawing written as the body of a PostScript procedure. A procedure is an array, and
// interpreters hold at most 65,535 elements in one (printers fail with limitcheck beyond), so a
// long body is cut between top-level tokens into pieces that each run as a procedure of their
// own: "{" piece "} exec". Values a piece leaves on the operand stack reach the next one, so
// the cut changes nothing that the body does.
namespace PSProcedureBody {

inline constexpr size_t maxElements = 65535;

// Writes `body` for a procedure that holds `ownElements` elements besides it: as it is when
// it all fits, otherwise as pieces of at most `pieceElements` elements each.
void write(Core::IO::Stream& stream, std::string_view body, size_t ownElements, size_t pieceElements = maxElements - 8);

// The number of top-level elements of `body`: tokens outside any procedure, a whole nested
// procedure counting as one.
size_t countElements(std::string_view body);
// Offsets at which the pieces of at most `limit` elements begin; the first is 0.
std::vector<size_t> pieceStarts(std::string_view body, size_t limit);

} // namespace PSProcedureBody

} // namespace Drawing::PS
