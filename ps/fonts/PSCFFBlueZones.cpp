#include "fonts/PSCFFBlueZones.h"

#include "fonts/PSCFFReader.h"

#include <algorithm>

namespace Drawing::PS {

namespace {

constexpr int privateOperator = 18;
constexpr int fdArrayOperator = 1236;
// The first of the operators the format reserves, and the byte that starts a two-byte one.
constexpr uint8_t reservedOperator = 22;
constexpr uint8_t escapeByte = 12;

// The most values of each zone operator the converter reads; it drops the rest.
size_t zoneLimit(int op)
{
    switch (op) {
    case 6: // BlueValues
    case 8: // FamilyBlues
        return 14;
    case 7: // OtherBlues
    case 9: // FamilyOtherBlues
        return 10;
    default:
        return 0;
    }
}

constexpr int blueFuzzOperator = 1211;
// The interpreter's range of BlueFuzz: a value outside it ends the job in the font's definition.
constexpr int64_t largestBlueFuzz = 1999;

// How many zone values the converter takes: at most `limit`, and only up to the first whose
// running sum (the values are deltas) is infinite or leaves an int.
size_t zonesRead(const std::vector<double>& operands, size_t limit)
{
    const size_t count = std::min(operands.size(), limit);
    int64_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<int64_t> delta = CFF::CffReader::asInt(operands[i]);
        if (!delta || !CFF::CffReader::asInt(static_cast<double>(sum + *delta)))
            return i;
        sum += *delta;
    }
    return count;
}

class ZoneMender {
public:
    explicit ZoneMender(std::string_view cff) : reader(cff) {}

    // Where the operator of every entry to drop lies.
    std::vector<size_t> brokenEntries() const
    {
        std::vector<size_t> found;
        const std::optional<CFF::CffReader::Start> start = reader.start();
        const std::optional<std::pair<size_t, size_t>> topDict =
            start ? reader.entry(start->topDicts, 0) : std::nullopt;
        if (!topDict)
            return found;
        addFromPrivateOf(*topDict, found);
        const std::optional<int64_t> fdArray = reader.firstOperandOf(fdArrayOperator, topDict->first, topDict->second);
        const std::optional<CFF::Index> fonts =
            fdArray && *fdArray > 0 && static_cast<uint64_t>(*fdArray) < reader.size()
                ? reader.index(static_cast<size_t>(*fdArray))
                : std::nullopt;
        for (uint32_t i = 0; fonts && i < fonts->count; ++i) {
            if (const std::optional<std::pair<size_t, size_t>> font = reader.entry(*fonts, i))
                addFromPrivateOf(*font, found);
        }
        return found;
    }

private:
    void addFromPrivateOf(const std::pair<size_t, size_t>& dict, std::vector<size_t>& found) const
    {
        std::optional<std::pair<int64_t, int64_t>> sizeAndOffset;
        reader.forEachOperator(dict.first, dict.second, [&](int op, const std::vector<double>& operands, size_t) {
            const std::optional<int64_t> size =
                operands.size() >= 2 ? CFF::CffReader::asInt(operands[0]) : std::nullopt;
            const std::optional<int64_t> offset = size ? CFF::CffReader::asInt(operands[1]) : std::nullopt;
            if (op == privateOperator)
                sizeAndOffset = offset ? std::optional(std::pair(*size, *offset)) : std::nullopt;
        });
        if (!sizeAndOffset)
            return;
        const auto [size, offset] = *sizeAndOffset;
        if (size <= 0 || offset <= 0 || static_cast<uint64_t>(offset) > reader.size()
            || static_cast<uint64_t>(size) > reader.size() - static_cast<uint64_t>(offset))
            return;
        const auto begin = static_cast<size_t>(offset);
        reader.forEachOperator(begin, begin + static_cast<size_t>(size),
                               [&](int op, const std::vector<double>& operands, size_t at) {
                                   if (isBroken(op, operands))
                                       found.push_back(at);
                               });
    }

    static bool isBroken(int op, const std::vector<double>& operands)
    {
        if (zoneLimit(op) > 0)
            return zonesRead(operands, zoneLimit(op)) % 2 == 1;
        if (op != blueFuzzOperator || operands.empty())
            return false;
        const std::optional<int64_t> fuzz = CFF::CffReader::asInt(operands.front());
        return !fuzz || *fuzz < 0 || *fuzz > largestBlueFuzz;
    }

    CFF::CffReader reader;
};

} // namespace

// Mended in place: the program is handed over by value, and most come back as they are. An
// escaped operator becomes two reserved ones: its second byte alone would be another operator.
Core::ByteArray PSCFFBlueZones::withSoundBlues(Core::ByteArray cff)
{
    const std::string_view program = CFF::CffReader::skipLeadingByte(cff.view());
    const size_t skipped = cff.size() - program.size();
    for (const size_t at : ZoneMender(program).brokenEntries()) {
        uint8_t* const op = cff.ptr() + skipped + at;
        if (op[0] == escapeByte)
            op[1] = reservedOperator;
        op[0] = reservedOperator;
    }
    return cff;
}

} // namespace Drawing::PS
