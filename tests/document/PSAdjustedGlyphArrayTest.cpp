#include "document/PSAdjustedGlyphArray.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

// Glyphs of one code each on the baseline y = 10, at the given x, each advancing the pen by
// `advance`.
struct PlacedRun {
    std::vector<std::string> codes;
    std::vector<PointF> origins;
    std::vector<PointF> advances;
    bool hex = false;

    PlacedRun(const std::vector<std::string>& glyphCodes, const std::vector<float>& xs, float advance,
              bool hexCodes = false)
        : codes(glyphCodes), hex(hexCodes)
    {
        for (const float x : xs) {
            origins.push_back(PointF(x, 10));
            advances.push_back(PointF(advance, 0));
        }
    }

    std::optional<std::string> shown() const { return adjustedGlyphArray(GlyphPiece{codes, origins, advances, hex}); }
};

std::vector<std::string> repeated(const std::string& code, size_t count)
{
    return std::vector<std::string>(count, code);
}

std::vector<float> steps(size_t count, float step)
{
    std::vector<float> xs;
    for (size_t i = 0; i < count; ++i)
        xs.push_back(static_cast<float>(i) * step);
    return xs;
}

} // namespace

// Glyphs at the pen share a string; before each of the others a number moves the pen to its
// written origin, measured from where the font's advances left it.
TEST(PSAdjustedGlyphArray, MovesThePenOnlyBeforeGlyphsThatDoNotFollow)
{
    struct Case {
        const char* name;
        PlacedRun run;
        const char* expected;
    };
    const Case cases[] = {
        {"one word gap", PlacedRun({"a", "b", "c", "d", "e"}, {0, 1, 2, 5.5f, 6.5f}, 1), "[(abc)2.5(de)]Ta"},
        {"a move left", PlacedRun({"a", "b", "c", "d", "e"}, {0, 1, 2, 2.75f, 3.75f}, 1), "[(abc)-0.25(de)]Ta"},
        // Advances 0.004 past the origins' steps: the third glyph stands 0.012 off the pen.
        {"drift put back", PlacedRun({"a", "b", "c", "d", "e", "f"}, steps(6, 1), 1.004f), "[(abc)-0.012(def)]Ta"},
        // The move is to the written origin (thousandths), from the pen at the written first one.
        {"to the thousandth", PlacedRun({"a", "b", "c", "d"}, {0.0004f, 1.0004f, 2.0004f, 5.1236f}, 1),
         "[(abc)2.124(d)]Ta"},
        {"hex codes", PlacedRun({"0012", "0034", "0056", "0078"}, {0, 1, 2, 4}, 1, true), "[<001200340056>1<0078>]Ta"},
        {"three of eight apart", PlacedRun(repeated("a", 9), {0, 1, 2, 3.5f, 4.5f, 5.5f, 7, 8, 9.5f}, 1),
         "[(aaa)0.5(aaa)0.5(aa)0.5(a)]Ta"},
        {"escaped codes", PlacedRun({"\\(", "\\\\", "\\)", "a"}, {0, 1, 2, 7}, 1), "[(\\(\\\\\\))4(a)]Ta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> shown = c.run.shown();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(*shown, c.expected);
    }
}

// The displacement form stays where the moves cannot place the glyphs or would not be shorter.
TEST(PSAdjustedGlyphArray, LeavesOtherPiecesToTheDisplacementForm)
{
    PlacedRun offBaseline({"a", "b", "c", "d"}, steps(4, 1), 1);
    offBaseline.origins[2].y = 10.5f;
    PlacedRun climbing({"a", "b", "c", "d"}, steps(4, 1), 1);
    for (PointF& advance : climbing.advances)
        advance.y = 0.02f;
    struct Case {
        const char* name;
        PlacedRun run;
    };
    const Case cases[] = {
        {"one glyph", PlacedRun({"a"}, {0}, 1)},
        {"off the baseline", offBaseline},
        {"advances off the baseline", climbing},
        {"most glyphs apart", PlacedRun({"a", "b", "c", "d", "e"}, {0, 1, 3, 5, 7}, 1)},
        {"half the glyphs apart", PlacedRun({"a", "b", "c"}, {0, 1, 3}, 1)},
        // Widths 0.006 past the steps: a move every second glyph, of six characters where the
        // displacements take two.
        {"longer than the displacements", PlacedRun(repeated("a", 9), steps(9, 1), 1.006f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run.shown(), std::nullopt);
    }
}

// Lines stay within 255 characters: a literal string goes on after a backslash, and a "%" that
// would begin a line is written in octal; a hex string simply goes on; a move may begin a line.
TEST(PSAdjustedGlyphArray, BreaksLongPiecesIntoLines)
{
    std::vector<float> xs = steps(400, 1);
    for (size_t i = 300; i < 400; ++i)
        xs[i] += 0.5f;
    std::vector<std::string> codes = repeated("\\(", 400);
    // "[(" and 109 codes fill the first line.
    codes[109] = "%";
    codes[110] = "%";
    const std::optional<std::string> literal = PlacedRun(codes, xs, 1).shown();
    std::vector<float> spread = steps(200, 1);
    for (size_t i = 0; i < 200; i += 5)
        spread[i] += 0.5f * static_cast<float>(i / 5);
    const std::optional<std::string> hex = PlacedRun(repeated("00AB", 200), spread, 1, true).shown();
    ASSERT_TRUE(literal && hex);
    EXPECT_NE(literal->find("\\(\\\r\n\\045%\\("), std::string::npos) << *literal;
    EXPECT_NE(literal->find(")0.5(\\("), std::string::npos) << *literal;
    for (const std::string& text : {*literal, *hex}) {
        SCOPED_TRACE(text);
        size_t lines = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line); ++lines) {
            EXPECT_LE(line.size(), 255u);
            EXPECT_FALSE(line.starts_with("%"));
        }
        EXPECT_GE(lines, 3u);
        EXPECT_TRUE(text.starts_with("[") && text.ends_with("]Ta"));
    }
    EXPECT_NE(hex->find("00AB\r\n00AB"), std::string::npos) << *hex;
}
