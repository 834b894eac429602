#include "fonts/PSTextContent.h"

namespace Drawing::PS {

void PSTextContent::reversePieces()
{
    std::string reversed;
    reversed.reserve(pieceText.size());
    std::vector<size_t> reversedEnds;
    reversedEnds.reserve(pieceEnds.size());
    for (size_t i = pieceEnds.size(); i-- > 0;) {
        reversed += piece(i);
        reversedEnds.push_back(reversed.size());
    }
    pieceText.swap(reversed);
    pieceEnds.swap(reversedEnds);
}

} // namespace Drawing::PS
