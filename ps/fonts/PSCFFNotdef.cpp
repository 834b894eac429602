/*
 * Walks from the header through the first Top DICT to the CharStrings INDEX and bounds-checks its
 * entry 0, giving false at the first step that cannot be read.
 */
#include "fonts/PSCFFNotdef.h"

#include "fonts/PSCFFReader.h"

namespace Drawing::PS {

bool PSCFFNotdef::readable(std::string_view cff)
{
    // Offsets count from the header, so a byte left before it would shift every later read.
    cff = CFF::CffReader::skipLeadingByte(cff);
    const CFF::CffReader reader(cff);
    const std::optional<CFF::CffReader::Start> start = reader.start();
    if (!start || !reader.entry(start->names, 0))
        return false;
    const std::optional<std::pair<size_t, size_t>> topDict = reader.entry(start->topDicts, 0);
    const std::optional<int64_t> offset =
        topDict ? reader.firstOperandOf(17, topDict->first, topDict->second) : std::nullopt;
    if (!offset || *offset <= 0 || static_cast<uint64_t>(*offset) >= cff.size())
        return false;
    const std::optional<CFF::Index> charStrings = reader.index(static_cast<size_t>(*offset));
    return charStrings && reader.entry(*charStrings, 0).has_value();
}

} // namespace Drawing::PS
