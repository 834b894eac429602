#include "fonts/PSLocaFormat.h"

#include "fonts/SfntDirectory.h"

#include <optional>

namespace Drawing::PS {

namespace {

constexpr uint32_t headTag = 0x68656164; // "head"
constexpr uint32_t maxpTag = 0x6D617870; // "maxp"
constexpr uint32_t locaTag = 0x6C6F6361; // "loca"
constexpr size_t indexToLocFormatAt = 50;
constexpr size_t glyphCountAt = 4;

} // namespace

bool PSLocaFormat::isLong(int indexToLocFormat, uint32_t locaLength, uint32_t glyphCount)
{
    if (indexToLocFormat == 0 || indexToLocFormat == 1)
        return indexToLocFormat == 1;
    return locaLength >= 4 * (uint64_t{glyphCount} + 1);
}

bool PSLocaFormat::settle(Core::ByteArray& font)
{
    const std::optional<Fonts::SfntDirectory> directory = Fonts::SfntDirectory::read(font.view());
    if (!directory)
        return false;
    const Fonts::SfntTable* head = directory->find(headTag);
    const Fonts::SfntTable* maxp = directory->find(maxpTag);
    const Fonts::SfntTable* loca = directory->find(locaTag);
    if (!head || !maxp || !loca || head->length < indexToLocFormatAt + 2 || maxp->length < glyphCountAt + 2)
        return false;
    uint8_t* field = font.ptr() + head->offset + indexToLocFormatAt;
    const auto format = static_cast<int16_t>(field[0] << 8 | field[1]);
    if (format == 0 || format == 1)
        return false;
    const uint8_t* count = font.ptr() + maxp->offset + glyphCountAt;
    field[0] = 0;
    field[1] = isLong(format, loca->length, static_cast<uint32_t>(count[0] << 8 | count[1])) ? 1 : 0;
    return true;
}

} // namespace Drawing::PS
