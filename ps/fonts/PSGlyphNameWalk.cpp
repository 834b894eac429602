#include "fonts/PSGlyphNameWalk.h"

#include "fonts/SfntDirectory.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Drawing::PS {

namespace {

constexpr uint32_t postTag = 0x706F7374; // "post"
constexpr uint32_t maxpTag = 0x6D617870; // "maxp"
constexpr uint32_t namesVersion = 0x00020000;
constexpr uint32_t namelessVersion = 0x00030000;
constexpr size_t countOffset = 32;
constexpr size_t indexOffset = 34;
constexpr uint32_t standardNames = 258;

uint32_t bigEndianAt(const uint8_t* at, size_t bytes)
{
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value = (value << 8) | at[i];
    return value;
}

// The post table FoFi reads names from (version 2) and how many indices it reads, from one
// read of the directory; nullopt for none.
struct NamedPost {
    size_t offset;
    uint32_t glyphs;
};

std::optional<NamedPost> namedPostOf(const Core::ByteArray& font)
{
    const std::optional<Fonts::SfntDirectory> directory = Fonts::SfntDirectory::read(font.view());
    const Fonts::SfntTable* post = directory ? directory->find(postTag) : nullptr;
    // FoFi reads the table's fields against the data, not against the table's length.
    if (!post || post->offset + indexOffset > font.size() || bigEndianAt(font.ptr() + post->offset, 4) != namesVersion)
        return std::nullopt;
    // maxp's glyph count bounds the names FoFi reads.
    const Fonts::SfntTable* maxp = directory->find(maxpTag);
    const uint32_t count = bigEndianAt(font.ptr() + post->offset + countOffset, 2);
    const uint32_t glyphs =
        maxp && maxp->length >= 6 ? std::min(count, bigEndianAt(font.ptr() + maxp->offset + 4, 2)) : count;
    return NamedPost{post->offset, glyphs};
}

// Where each of post's strings starts, found as FoFi walks them (a read past the data counts as a
// length of 0), up to the ones asked for.
class StringStarts {
public:
    StringStarts(std::string_view data, size_t first) : data(data), starts{first} {}

    // True when string `index` and all its bytes lie inside the data.
    bool readable(uint32_t index)
    {
        while (starts.size() <= index) {
            const size_t last = starts.back();
            starts.push_back(last + 1 + (last < data.size() ? static_cast<uint8_t>(data[last]) : 0));
        }
        const size_t at = starts[index];
        return at < data.size() && static_cast<uint8_t>(data[at]) < data.size() - at;
    }

private:
    std::string_view data;
    std::vector<size_t> starts;
};

} // namespace

// FoFi walks from the first string whenever a glyph's name is not the one after the last it
// read; an unreadable name leaves its place where it was.
uint64_t PSGlyphNameWalk::stepsOf(const Core::ByteArray& font)
{
    const std::optional<NamedPost> post = namedPostOf(font);
    return post ? stepsOf(font, post->offset, post->glyphs) : 0;
}

uint64_t PSGlyphNameWalk::stepsOf(const Core::ByteArray& font, size_t table, uint32_t glyphs)
{
    const std::string_view data = font.view();
    StringStarts strings(data, table + indexOffset + 2 * size_t(glyphs));
    uint64_t steps = 0;
    uint32_t next = 0;
    // Indices are read against the whole data, as FoFi reads them; past it they read as 0.
    for (uint32_t i = 0; i < glyphs && table + indexOffset + 2 * size_t(i) + 2 <= data.size(); ++i) {
        const uint32_t index = bigEndianAt(font.ptr() + table + indexOffset + 2 * size_t(i), 2);
        if (index < standardNames)
            continue;
        const uint32_t string = index - standardNames;
        if (string != next)
            steps += string;
        if (strings.readable(string))
            next = string + 1;
    }
    return steps;
}

bool PSGlyphNameWalk::hideWhenCostly(Core::ByteArray& font)
{
    const std::optional<NamedPost> post = namedPostOf(font);
    if (!post || stepsOf(font, post->offset, post->glyphs) <= stepLimit)
        return false;
    uint8_t* version = font.ptr() + post->offset;
    for (size_t i = 0; i < 4; ++i)
        version[i] = static_cast<uint8_t>(namelessVersion >> (24 - 8 * i));
    return true;
}

} // namespace Drawing::PS
