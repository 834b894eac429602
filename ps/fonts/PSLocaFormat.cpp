/*
 * Repairs a TrueType font's bytes in place so that head's offset size, loca's offsets and maxp's
 * glyph count fit together. Each repair finds its tables afresh through LocaTables::of and returns
 * false, changing nothing, when one it needs is absent or too short. settle has to run first,
 * since clampOffsets and fitGlyphCount take the offset size from the field it writes.
 */
#include "fonts/PSLocaFormat.h"

#include "fonts/SfntDirectory.h"

#include <optional>

namespace Drawing::PS {

namespace {

constexpr uint32_t headTag = 0x68656164; // "head"
constexpr uint32_t maxpTag = 0x6D617870; // "maxp"
constexpr uint32_t locaTag = 0x6C6F6361; // "loca"
constexpr uint32_t glyfTag = 0x676C7966; // "glyf"
// Both are byte positions of big-endian 16-bit fields within their table, so head must have at
// least 52 bytes and maxp 6.
constexpr size_t indexToLocFormatAt = 50;
constexpr size_t glyphCountAt = 4;

// Whether head and maxp are there and long enough for the offset size and the count of glyphs.
bool holdsCounts(const Fonts::SfntTable* head, const Fonts::SfntTable* maxp)
{
    return head && maxp && head->length >= indexToLocFormatAt + 2 && maxp->length >= glyphCountAt + 2;
}

// The tables that say how loca reads, each found with a length that holds the fields read.
struct LocaTables {
    Fonts::SfntTable head;
    Fonts::SfntTable maxp;
    Fonts::SfntTable loca;
    std::optional<Fonts::SfntTable> glyf;

    static std::optional<LocaTables> of(const Core::ByteArray& font)
    {
        const std::optional<Fonts::SfntDirectory> directory = Fonts::SfntDirectory::read(font.view());
        if (!directory)
            return std::nullopt;
        const Fonts::SfntTable* head = directory->find(headTag);
        const Fonts::SfntTable* maxp = directory->find(maxpTag);
        const Fonts::SfntTable* loca = directory->find(locaTag);
        const Fonts::SfntTable* glyf = directory->find(glyfTag);
        if (!loca || !holdsCounts(head, maxp))
            return std::nullopt;
        // Entries are copied, so the result does not depend on the local directory. A missing glyf
        // is no failure here: only clampOffsets needs it.
        return LocaTables{*head, *maxp, *loca, glyf ? std::optional(*glyf) : std::nullopt};
    }
};

} // namespace

bool PSLocaFormat::isLong(int indexToLocFormat, uint32_t locaLength, uint32_t glyphCount)
{
    if (indexToLocFormat == 0 || indexToLocFormat == 1)
        return indexToLocFormat == 1;
    // 100 glyphs need 101 offsets, so a loca of 404 bytes or more counts as long. The 64-bit sum
    // keeps a huge count from wrapping.
    return locaLength >= 4 * (uint64_t{glyphCount} + 1);
}

bool PSLocaFormat::settle(Core::ByteArray& font)
{
    const std::optional<LocaTables> tables = LocaTables::of(font);
    if (!tables)
        return false;
    uint8_t* field = font.ptr() + tables->head.offset + indexToLocFormatAt;
    const auto format = static_cast<int16_t>(field[0] << 8 | field[1]);
    if (format == 0 || format == 1)
        return false;
    const uint8_t* count = font.ptr() + tables->maxp.offset + glyphCountAt;
    field[0] = 0;
    field[1] = isLong(format, tables->loca.length, static_cast<uint32_t>(count[0] << 8 | count[1])) ? 1 : 0;
    return true;
}

bool PSLocaFormat::clampOffsets(Core::ByteArray& font)
{
    const std::optional<LocaTables> tables = LocaTables::of(font);
    if (!tables || !tables->glyf)
        return false;
    const uint8_t* field = font.ptr() + tables->head.offset + indexToLocFormatAt;
    if ((field[0] << 8 | field[1]) != 1)
        return false;
    bool clamped = false;
    uint8_t* offsets = font.ptr() + tables->loca.offset;
    for (size_t at = 0; at + 4 <= tables->loca.length; at += 4) {
        // The first byte is the highest, so 0x80 or more there means an offset of 2^31 or more.
        if (offsets[at] < 0x80)
            continue;
        // Stores the length high byte first: 0x00012345 becomes 00 01 23 45.
        for (int i = 0; i < 4; ++i)
            offsets[at + static_cast<size_t>(i)] = static_cast<uint8_t>(tables->glyf->length >> (24 - 8 * i));
        clamped = true;
    }
    return clamped;
}

bool PSLocaFormat::holdsItsCounts(const Core::ByteArray& font)
{
    const std::optional<Fonts::SfntDirectory> directory = Fonts::SfntDirectory::read(font.view());
    if (!directory)
        return false;
    return holdsCounts(directory->find(headTag), directory->find(maxpTag));
}

bool PSLocaFormat::fitGlyphCount(Core::ByteArray& font)
{
    const std::optional<LocaTables> tables = LocaTables::of(font);
    if (!tables)
        return false;
    const uint8_t* field = font.ptr() + tables->head.offset + indexToLocFormatAt;
    // Any value but 1 counts as two-byte offsets here.
    const uint32_t entries = tables->loca.length / ((field[0] << 8 | field[1]) == 1 ? 4 : 2);
    uint8_t* count = font.ptr() + tables->maxp.offset + glyphCountAt;
    // n glyphs take n + 1 offsets: 40 bytes of four-byte offsets hold 10, so a count of 12 becomes
    // 9. An empty loca is left alone, as entries - 1 would wrap.
    if (entries == 0 || static_cast<uint32_t>(count[0] << 8 | count[1]) + 1 <= entries)
        return false;
    // The new count is below the old one, so it fits the two bytes.
    count[0] = static_cast<uint8_t>((entries - 1) >> 8);
    count[1] = static_cast<uint8_t>(entries - 1);
    return true;
}

} // namespace Drawing::PS
