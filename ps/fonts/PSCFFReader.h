#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reading a CFF program the way FoFi reads it, so that what it would take wrongly is found
// before it is handed over.
namespace Drawing::PS::CFF {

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

    // Calls visit(op, operands, at) for every operator of the DICT in [begin, end), as FoFi reads
    // it: op is the operator's byte (any byte below 32 but those of numbers, and 255), or 1200 and
    // the second byte for an escaped one; operands are the numbers before it; at is where the
    // operator's first byte lies. FoFi keeps 49 entries, operator included: past 48 operands it
    // loses the operator and everything after. False where FoFi fails: a number or operator cut
    // off by the end of the data.
    template <class Visit>
    bool forEachOperator(size_t begin, size_t end, Visit visit) const
    {
        constexpr size_t mostOperands = 48;
        std::vector<double> operands;
        for (size_t at = begin; at < end;) {
            const auto b0 = static_cast<uint8_t>(data[at]);
            if ((b0 < 32 && b0 != 28 && b0 != 29 && b0 != 30) || b0 == 255) {
                const bool escaped = b0 == 12;
                const std::optional<uint32_t> b1 = escaped ? unsignedAt(at + 1, 1) : std::optional<uint32_t>(0);
                if (!b1)
                    return false;
                if (operands.size() > mostOperands)
                    return true;
                visit(escaped ? 1200 + static_cast<int>(*b1) : int{b0}, operands, at);
                at += escaped ? 2 : 1;
                operands.clear();
                continue;
            }
            const std::optional<std::pair<double, size_t>> number = numberAt(at);
            if (!number)
                return false;
            if (operands.size() <= mostOperands)
                operands.push_back(number->first);
            at = number->second;
        }
        return true;
    }

    // The first operand of the DICT's last `op` operator as FoFi's int of it; nullopt for none,
    // none given, one out of an int's range or a damaged DICT.
    std::optional<int64_t> firstOperandOf(int op, size_t begin, size_t end) const
    {
        std::optional<int64_t> found;
        const bool read = forEachOperator(begin, end, [&](int each, const std::vector<double>& operands, size_t) {
            if (each == op)
                found = operands.empty() ? std::nullopt : asInt(operands.front());
        });
        return read ? found : std::nullopt;
    }

    static std::optional<int64_t> asInt(double value)
    {
        if (!(value > -2147483648.0 && value < 2147483648.0))
            return std::nullopt;
        return static_cast<int64_t>(value);
    }

    // The INDEXes that start every CFF program, read as FoFi reads them; nullopt for a program
    // FoFi cannot open. Some tools put a byte before the header; FoFi skips it, and so does
    // `skipLeadingByte`.
    struct Start {
        Index names;
        Index topDicts;
        Index strings;
        Index globalSubrs;
    };
    std::optional<Start> start() const
    {
        const std::optional<uint32_t> headerSize = unsignedAt(2, 1);
        const std::optional<Index> names = headerSize ? index(*headerSize) : std::nullopt;
        const std::optional<Index> topDicts = names ? index(names->endPos) : std::nullopt;
        const std::optional<Index> strings = topDicts ? index(topDicts->endPos) : std::nullopt;
        const std::optional<Index> globalSubrs = strings ? index(strings->endPos) : std::nullopt;
        if (!globalSubrs)
            return std::nullopt;
        return Start{*names, *topDicts, *strings, *globalSubrs};
    }

    size_t size() const noexcept { return data.size(); }

    static std::string_view skipLeadingByte(std::string_view cff)
    {
        if (!cff.empty() && cff[0] != '\x01')
            cff.remove_prefix(1);
        return cff;
    }

private:
    // The DICT number at `at` and where it ends. A real is read as FoFi reads it: its nibbles as
    // text up to an 0xF one or 64 characters, then that text as a number.
    std::optional<std::pair<double, size_t>> numberAt(size_t at) const
    {
        const auto b0 = static_cast<uint8_t>(data[at]);
        if (b0 == 28 || b0 == 29) {
            const size_t bytes = b0 == 28 ? 2 : 4;
            const std::optional<uint32_t> value = unsignedAt(at + 1, bytes);
            if (!value)
                return std::nullopt;
            return std::pair(b0 == 28 ? static_cast<double>(static_cast<int16_t>(*value))
                                      : static_cast<double>(static_cast<int32_t>(*value)),
                             at + 1 + bytes);
        }
        if (b0 >= 32 && b0 <= 246)
            return std::pair(static_cast<double>(b0) - 139, at + 1);
        if (b0 >= 247 && b0 <= 254) {
            const std::optional<uint32_t> b1 = unsignedAt(at + 1, 1);
            if (!b1)
                return std::nullopt;
            return std::pair(b0 <= 250 ? (static_cast<double>(b0) - 247) * 256 + *b1 + 108
                                       : -(static_cast<double>(b0) - 251) * 256 - *b1 - 108,
                             at + 2);
        }
        // b0 == 30
        static constexpr char nibbleText[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', '.', 'e', 'e', ' ', '-', '\0'};
        std::string text;
        ++at;
        const auto put = [&text](int nibble) {
            text += nibbleText[nibble];
            if (text.size() < 64 && nibble == 0xC)
                text += '-';
            return text.size() < 64;
        };
        for (;;) {
            const std::optional<uint32_t> byte = unsignedAt(at++, 1);
            if (!byte)
                return std::nullopt;
            if ((*byte >> 4) == 0xF || !put(static_cast<int>(*byte >> 4)) || (*byte & 0xF) == 0xF
                || !put(static_cast<int>(*byte & 0xF)))
                break;
        }
        return std::pair(std::strtod(text.c_str(), nullptr), at);
    }

    std::string_view data;
};

} // namespace Drawing::PS::CFF
