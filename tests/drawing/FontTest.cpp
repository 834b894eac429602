/*
 * Checks the two text keys that a font builds from its attributes and the sizes that its
 * constructor refuses. Literal keys pin the layout, the number format and the numeric values of
 * style and weight, and a pairwise comparison then shows that no attribute is lost.
 */
#include "drawing/Font.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

using Drawing::Font;

TEST(DrawingFont, HashKeyNamesFamilySizeStyleAndWeight)
{
    const Font boldHelvetica("Helvetica", true, false, 12);
    EXPECT_EQ(boldHelvetica.getHashKey(), Core::String("Helvetica|12|0|4"));
    EXPECT_EQ(boldHelvetica.getFontWeight(), Drawing::FontWeightBold);
    EXPECT_EQ(boldHelvetica.getFontStyle(), Drawing::FontStyleRegular);
    EXPECT_EQ(Font("Times", false, true, 10.5f).getHashKey(), Core::String("Times|10.5|1|0"));
    // The size is written in its shortest float form; widened to double it would read
    // 0.10000000149.
    EXPECT_EQ(Font("Times", false, false, 0.1f).getHashKey(), Core::String("Times|0.1|0|0"));
    // Negative zero compares equal to zero but may print with a sign, so it must be brought to the
    // same text.
    EXPECT_EQ(Font("Times", false, false, -0.0f).getHashKey(), Font("Times", false, false, 0).getHashKey());

    // Equal requests give equal keys; a change in any one attribute gives a different key.
    const Font fonts[] = {
        Font("Helvetica", true, false, 12),      Font("Helvetica", false, false, 12),
        Font("Helvetica", true, true, 12),       Font("Helvetica", true, false, 12.000001f),
        Font("Helvetica Neue", true, false, 12), Font("helvetica", true, false, 12),
    };
    EXPECT_EQ(Font("Helvetica", true, false, 12).getHashKey(), fonts[0].getHashKey());
    // Starting at i + 1 compares each pair once. The size 12.000001f is the next float above 12,
    // so a key with too few digits would merge the two.
    for (size_t i = 0; i < std::size(fonts); ++i)
        for (size_t j = i + 1; j < std::size(fonts); ++j)
            EXPECT_NE(fonts[i].getHashKey(), fonts[j].getHashKey()) << i << " vs " << j;

    // The face key is the hash key without the size: fonts that differ only in size share it.
    EXPECT_EQ(boldHelvetica.getFaceKey(), Core::String("Helvetica|0|4"));
    EXPECT_EQ(Font("Times", false, true, 10.5f).getFaceKey(), Core::String("Times|1|0"));
    EXPECT_EQ(fonts[3].getFaceKey(), fonts[0].getFaceKey());
    EXPECT_NE(fonts[1].getFaceKey(), fonts[0].getFaceKey());

    EXPECT_THROW(Font("Helvetica", false, false, std::nanf("")), Core::InvalidArgumentException);
    EXPECT_THROW(Font("Helvetica", false, false, -1), Core::InvalidArgumentException);
}
