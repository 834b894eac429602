/*
 * Grows, fills and reverses the single buffer behind the pieces, keeping pieceEnds in step with
 * its characters.
 */
#include "fonts/PSTextContent.h"

#include <algorithm>

namespace Drawing::PS {

void PSTextContent::growPieces(size_t count)
{
    // Doubling keeps repeated appends cheap; resizing may move the buffer, which invalidates
    // pointers pieceRoom gave earlier.
    storage.resize(std::max(2 * storage.size(), used + count));
}

void PSTextContent::addPiece(std::string_view piece)
{
    char* at = pieceRoom(piece.size());
    endPiece(std::copy(piece.begin(), piece.end(), at));
}

void PSTextContent::reversePieces()
{
    std::string reversed(used, '\0');
    std::vector<size_t> reversedEnds;
    reversedEnds.reserve(pieceCount());
    char* at = reversed.data();
    for (size_t i = pieceCount(); i-- > 0;) {
        const std::string_view one = piece(i);
        at = std::copy(one.begin(), one.end(), at);
        // Ends are measured afresh: "ab", "c" with ends 2, 3 become "c", "ab" with 1, 3.
        reversedEnds.push_back(static_cast<size_t>(at - reversed.data()));
    }
    storage.swap(reversed);
    pieceEnds.swap(reversedEnds);
}

} // namespace Drawing::PS
