#include "fonts/PSCFFNotdef.h"

#include <cstdint>
#include <optional>

namespace Drawing::PS {

namespace {

// An INDEX as FoFi takes it: its entries' data runs from after startPos (offsets count from 1)
// up to endPos.
struct Index {
    size_t pos = 0;
    uint32_t count = 0;
    uint32_t offSize = 0;
    size_t startPos = 0;
    size_t endPos = 0;
};

class CffReader {
public:
    explicit CffReader(std::string_view data) : data(data) {}

    std::optional<uint32_t> unsignedAt(size_t at, size_t bytes) const
    {
        if (at > data.size() || bytes > data.size() - at)
            return std::nullopt;
        uint32_t value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value = value << 8 | static_cast<uint8_t>(data[at + i]);
        return value;
    }

    std::optional<Index> index(size_t at) const
    {
        Index index;
        index.pos = at;
        const std::optional<uint32_t> count = unsignedAt(at, 2);
        if (!count)
            return std::nullopt;
        index.count = *count;
        if (index.count == 0) {
            index.startPos = index.endPos = at + 2;
            return index;
        }
        const std::optional<uint32_t> offSize = unsignedAt(at + 2, 1);
        if (!offSize || *offSize < 1 || *offSize > 4)
            return std::nullopt;
        index.offSize = *offSize;
        index.startPos = at + 3 + (size_t{index.count} + 1) * index.offSize - 1;
        if (index.startPos >= data.size())
            return std::nullopt;
        const std::optional<uint32_t> last = unsignedAt(at + 3 + size_t{index.count} * index.offSize, index.offSize);
        if (!last || *last > data.size() - index.startPos)
            return std::nullopt;
        index.endPos = index.startPos + *last;
        return index;
    }

    // Entry `i` as [begin, end) of the data, under FoFi's checks.
    std::optional<std::pair<size_t, size_t>> entry(const Index& index, uint32_t i) const
    {
        if (i >= index.count)
            return std::nullopt;
        const std::optional<uint32_t> first = unsignedAt(index.pos + 3 + size_t{i} * index.offSize, index.offSize);
        const std::optional<uint32_t> second =
            unsignedAt(index.pos + 3 + (size_t{i} + 1) * index.offSize, index.offSize);
        if (!first || !second)
            return std::nullopt;
        const size_t begin = index.startPos + *first;
        const size_t end = index.startPos + *second;
        if (begin > index.endPos || end <= index.startPos || end > index.endPos || end < begin)
            return std::nullopt;
        return std::pair(begin, end);
    }

    // The first operand of the DICT's last CharStrings operator (17), as FoFi takes it; nullopt
    // for none or a damaged DICT.
    std::optional<int64_t> charStringsOffset(size_t begin, size_t end) const
    {
        std::optional<int64_t> operand;
        std::optional<int64_t> found;
        const auto take = [&operand](int64_t value) {
            if (!operand)
                operand = value;
        };
        for (size_t at = begin; at < end;) {
            const auto b0 = static_cast<uint8_t>(data[at]);
            if (b0 < 32 && b0 != 28 && b0 != 29 && b0 != 30) {
                const bool escaped = b0 == 12;
                if (!escaped && b0 == 17)
                    found = operand;
                at += escaped ? 2 : 1;
                operand.reset();
            } else if (b0 == 28 || b0 == 29) {
                const size_t bytes = b0 == 28 ? 2 : 4;
                const std::optional<uint32_t> value = unsignedAt(at + 1, bytes);
                if (!value)
                    return std::nullopt;
                take(b0 == 28 ? int64_t{static_cast<int16_t>(*value)} : int64_t{static_cast<int32_t>(*value)});
                at += 1 + bytes;
            } else if (b0 == 30) {
                // A real: nibbles up to an 0xF one. It is no offset.
                for (++at; at < data.size() && (data[at] & 0x0F) != 0x0F && (data[at] & 0xF0) != 0xF0; ++at) {}
                ++at;
                take(-1);
            } else if (b0 >= 32 && b0 <= 246) {
                take(int64_t{b0} - 139);
                ++at;
            } else if (b0 >= 247 && b0 <= 254) {
                const std::optional<uint32_t> b1 = unsignedAt(at + 1, 1);
                if (!b1)
                    return std::nullopt;
                take(b0 <= 250 ? (int64_t{b0} - 247) * 256 + *b1 + 108 : -(int64_t{b0} - 251) * 256 - *b1 - 108);
                at += 2;
            } else {
                return std::nullopt;
            }
        }
        return found;
    }

private:
    std::string_view data;
};

} // namespace

bool PSCFFNotdef::readable(std::string_view cff)
{
    // Some tools put a byte before the header; FoFi skips it.
    if (!cff.empty() && cff[0] != '\x01')
        cff.remove_prefix(1);
    const CffReader reader(cff);
    const std::optional<uint32_t> headerSize = reader.unsignedAt(2, 1);
    const std::optional<Index> names = headerSize ? reader.index(*headerSize) : std::nullopt;
    const std::optional<Index> topDicts = names ? reader.index(names->endPos) : std::nullopt;
    const std::optional<Index> strings = topDicts ? reader.index(topDicts->endPos) : std::nullopt;
    const std::optional<Index> globalSubrs = strings ? reader.index(strings->endPos) : std::nullopt;
    if (!globalSubrs || !reader.entry(*names, 0))
        return false;
    const std::optional<std::pair<size_t, size_t>> topDict = reader.entry(*topDicts, 0);
    const std::optional<int64_t> offset =
        topDict ? reader.charStringsOffset(topDict->first, topDict->second) : std::nullopt;
    if (!offset || *offset <= 0 || static_cast<uint64_t>(*offset) >= cff.size())
        return false;
    const std::optional<Index> charStrings = reader.index(static_cast<size_t>(*offset));
    return charStrings && reader.entry(*charStrings, 0).has_value();
}

} // namespace Drawing::PS
