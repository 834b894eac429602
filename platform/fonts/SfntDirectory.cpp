/*
 * Reads the table directory of one font face out of raw bytes and can write that face back as a
 * font of its own. Reading first locates the face's offset table, directly or through a collection
 * header, then takes the records behind it and gives up on the first one that does not fit. The
 * lookups scan the resulting list in file order, so the first of two equal tags wins. The
 * directory keeps offsets and not bytes, so writing a face out needs the same data that was read.
 */
#include "fonts/SfntDirectory.h"

#include <algorithm>
#include <cctype>

namespace Drawing::Fonts {

namespace {

constexpr uint32_t collectionTag = 0x74746366; // "ttcf"
constexpr uint32_t openTypeTag = 0x4F54544F; // "OTTO"
constexpr uint32_t trueTypeTag = 0x74727565; // "true"
constexpr uint32_t trueTypeVersion = 0x00010000;
constexpr size_t offsetTableSize = 12;
constexpr size_t recordSize = 16;

// Big-endian unsigned value of `size` bytes at `offset`; nullopt past the end of the data.
std::optional<uint32_t> readAt(std::string_view data, size_t offset, size_t size)
{
    // Compares by subtraction, since offset + size could wrap around for a huge offset and pass
    // the check.
    if (offset > data.size() || size > data.size() - offset)
        return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value = (value << 8) | static_cast<uint8_t>(data[offset + i]);
    return value;
}

void putBigEndian(std::string& out, uint32_t value, size_t size)
{
    for (size_t i = size; i > 0; --i)
        out.push_back(static_cast<char>((value >> (8 * (i - 1))) & 0xFF));
}

// Where the face's offset table starts: 0 for a single font, its entry of the collection header
// otherwise.
std::optional<size_t> offsetTableOf(std::string_view data, int faceIndex)
{
    if (faceIndex < 0)
        return std::nullopt;
    if (!SfntDirectory::isCollection(data))
        return faceIndex == 0 ? std::optional<size_t>(0) : std::nullopt;
    // The header holds the face count at byte 8 and four-byte offsets from byte 12 on, so the
    // entry of face 2 is at 12 + 4 * 2 = 20.
    const std::optional<uint32_t> faces = readAt(data, 8, 4);
    if (!faces || static_cast<uint32_t>(faceIndex) >= *faces)
        return std::nullopt;
    const std::optional<uint32_t> at = readAt(data, 12 + 4 * static_cast<size_t>(faceIndex), 4);
    return at ? std::optional<size_t>(*at) : std::nullopt;
}

} // namespace

bool SfntDirectory::isCollection(std::string_view data) noexcept
{
    // An empty optional equals no tag, so data shorter than four bytes gives false here and in
    // isSfnt.
    return readAt(data, 0, 4) == collectionTag;
}

bool SfntDirectory::isSfnt(std::string_view data) noexcept
{
    const std::optional<uint32_t> tag = readAt(data, 0, 4);
    return tag == collectionTag || tag == openTypeTag || tag == trueTypeTag || tag == trueTypeVersion;
}

std::optional<SfntDirectory> SfntDirectory::read(std::string_view data, int faceIndex)
{
    const std::optional<size_t> start = offsetTableOf(data, faceIndex);
    if (!start)
        return std::nullopt;
    const std::optional<uint32_t> version = readAt(data, *start, 4);
    const std::optional<uint32_t> count = readAt(data, *start + 4, 2);
    // A face offset that points back at the collection's header would be copied out as a font
    // that is a collection again.
    if (!version || !count || *version == collectionTag)
        return std::nullopt;
    SfntDirectory directory;
    directory.version = *version;
    for (size_t i = 0; i < *count; ++i) {
        // For a single font, record 3 starts at 0 + 12 + 16 * 3 = 60.
        const size_t record = *start + offsetTableSize + recordSize * i;
        const std::optional<uint32_t> fields[] = {readAt(data, record, 4), readAt(data, record + 4, 4),
                                                  readAt(data, record + 8, 4), readAt(data, record + 12, 4)};
        if (!std::all_of(std::begin(fields), std::end(fields), [](const auto& field) { return field.has_value(); }))
            return std::nullopt;
        const SfntTable table{*fields[0], *fields[1], *fields[2], *fields[3]};
        // Added in 64 bits, as two 32-bit values near the limit would wrap to a small sum. Table
        // offsets count from the start of the whole data, not from the face, so faces of a
        // collection can share tables.
        if (uint64_t{table.offset} + table.length > data.size())
            return std::nullopt;
        directory.tables.push_back(table);
    }
    return directory;
}

const SfntTable* SfntDirectory::find(uint32_t tag) const
{
    const auto found =
        std::find_if(tables.begin(), tables.end(), [tag](const SfntTable& table) { return table.tag == tag; });
    return found == tables.end() ? nullptr : &*found;
}

const SfntTable* SfntDirectory::findIgnoringCase(std::string_view tag) const
{
    const auto matches = [tag](const SfntTable& table) {
        for (size_t i = 0; i < 4; ++i) {
            // i = 0 takes the top byte, the tag's first letter. A shorter wanted tag is padded
            // with spaces, as sfnt tags are, so "cvt" matches "cvt ".
            const auto letter = static_cast<unsigned char>((table.tag >> (8 * (3 - i))) & 0xFF);
            const auto wanted = static_cast<unsigned char>(i < tag.size() ? tag[i] : ' ');
            if (std::tolower(letter) != std::tolower(wanted))
                return false;
        }
        return true;
    };
    const auto found = std::find_if(tables.begin(), tables.end(), matches);
    return found == tables.end() ? nullptr : &*found;
}

std::string SfntDirectory::standalone(std::string_view data) const
{
    const auto count = static_cast<uint32_t>(tables.size());
    // searchRange is 16 times the largest power of two not above the count (0 for no tables).
    uint32_t power = count == 0 ? 0 : 1;
    uint32_t log2 = 0;
    // With 10 tables this stops at power 8 and log2 3, so the header gets 128, 3 and 160 - 128 =
    // 32.
    while (power != 0 && power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    std::string out;
    putBigEndian(out, version, 4);
    putBigEndian(out, count, 2);
    putBigEndian(out, power * 16, 2);
    putBigEndian(out, log2, 2);
    putBigEndian(out, count * 16 - power * 16, 2);
    // The first table follows the new directory: with 10 tables at 12 + 160 = 172. The checksums
    // can be copied because the table bytes do not change, but each offset is new.
    size_t offset = offsetTableSize + recordSize * tables.size();
    for (const SfntTable& table : tables) {
        putBigEndian(out, table.tag, 4);
        putBigEndian(out, table.checksum, 4);
        putBigEndian(out, static_cast<uint32_t>(offset), 4);
        putBigEndian(out, table.length, 4);
        // Rounds up to a multiple of four: a table of 10 bytes moves the next one on by 12.
        offset += (table.length + 3u) & ~size_t{3};
    }
    // Must keep the order and padding that the offsets above assume. A length of 10 gets 2 zero
    // bytes; the outer % 4 turns the 4 of an aligned length into 0.
    for (const SfntTable& table : tables) {
        out.append(data.substr(table.offset, table.length));
        out.append((4 - table.length % 4) % 4, '\0');
    }
    return out;
}

} // namespace Drawing::Fonts
