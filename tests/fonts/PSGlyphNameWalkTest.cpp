#include "fonts/PSGlyphNameWalk.h"
#include "fonts/TinyTrueType.h"

#include <gtest/gtest.h>

using namespace Drawing::PS;
using kvpsTest::putBigEndian;
using kvpsTest::TinyTrueType;

namespace {

// A 'post' table of `version` whose glyphs take the name indices given, with one string per
// index past the standard names.
std::string postTable(uint32_t version, const std::vector<uint16_t>& indices, size_t strings)
{
    std::string post;
    putBigEndian(post, version, 4);
    post.append(28, '\0');
    putBigEndian(post, static_cast<uint32_t>(indices.size()), 2);
    for (const uint16_t index : indices)
        putBigEndian(post, index, 2);
    for (size_t s = 0; s < strings; ++s)
        post += "\x02gN";
    return post;
}

std::vector<uint16_t> namesFrom(uint16_t first, size_t count, int step)
{
    std::vector<uint16_t> indices;
    for (size_t i = 0; i < count; ++i)
        indices.push_back(static_cast<uint16_t>(first + step * static_cast<int>(i)));
    return indices;
}

// The font with `post`, and `prep` after it when given.
Core::ByteArray fontWithPost(const std::string& post, const std::string& prep)
{
    TinyTrueType font = TinyTrueType::withGlyphs({""}, false);
    // FoFi reads as many names as maxp counts glyphs.
    kvpsTest::setBigEndian(font.tables["maxp"], 4, 65535, 2);
    font.tables["post"] = post;
    if (!prep.empty())
        font.tables["prep"] = prep;
    return Core::ByteArray(std::string_view(font.bytes()));
}

uint32_t postVersionOf(const Core::ByteArray& font)
{
    return kvpsTest::tableField(font.view(), "post", 0, 4);
}

} // namespace

// Names in order cost FoFi no walk; names backwards cost a walk from the first string for each,
// and a crafted font of 65,535 such glyphs (seconds in FoFi) is shown to it without names.
TEST(PSGlyphNameWalk, NamesOutOfOrderAreHiddenOnlyWhenTheirWalkIsCostly)
{
    struct Case {
        const char* name;
        std::string post;
        std::string prep;
        uint64_t steps;
        bool hidden;
    };
    const uint32_t v2 = 0x00020000;
    const std::string backwards = postTable(v2, namesFrom(258 + 65276, 65277, -1), 65277);
    const uint64_t backwardsSteps = 65276ull * 65277 / 2;
    const Case cases[] = {
        {"standard names only", postTable(v2, namesFrom(0, 258, 1), 0), "", 0, false},
        {"own names in order", postTable(v2, namesFrom(258, 1000, 1), 1000), "", 0, false},
        {"a few backwards", postTable(v2, namesFrom(258 + 99, 100, -1), 100), "", 99 * 100 / 2, false},
        {"65,535 backwards", backwards, "", backwardsSteps, true},
        // FoFi reads past the table's length into what follows it.
        {"a short table whose names lie after it", backwards.substr(0, 32), backwards.substr(32), backwardsSteps, true},
        {"version 3", postTable(0x00030000, namesFrom(258 + 65276, 65277, -1), 0), "", 0, false},
        {"indices cut by the end of the data", backwards.substr(0, 34 + 2 * 3), "", 65276 + 65275 + 65274, false},
        {"too short for its count", std::string(20, '\0'), "", 0, false},
        // An unreadable name leaves FoFi's place, so the next in order walks again.
        {"names in order past the data", postTable(v2, namesFrom(258 + 1, 2999, 1), 0), "", 2999ull * 3000 / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::ByteArray font = fontWithPost(c.post, c.prep);
        const uint32_t versionBefore = postVersionOf(font);
        EXPECT_EQ(PSGlyphNameWalk::stepsOf(font), c.steps);
        EXPECT_EQ(PSGlyphNameWalk::hideWhenCostly(font), c.hidden);
        EXPECT_EQ(postVersionOf(font), c.hidden ? 0x00030000u : versionBefore);
    }
}
