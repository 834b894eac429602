#include "fonts/KerningPairCache.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

using Drawing::Fonts::KerningPairCache;
using Drawing::Fonts::KerningValue;

// Pairs that collide in the table (same first glyph, neighbouring seconds, swapped pairs) and
// enough of them to make it grow several times: every answer is found again after the moves,
// pairs never given are not found, and a pair keeps its first answer.
TEST(KerningPairCache, FindsEveryPairItWasGivenAcrossGrowth)
{
    KerningPairCache cache;
    EXPECT_EQ(cache.find(1, 2), nullptr);
    const auto valueOf = [](int first, int second) {
        return KerningValue{(first + second) % 3 != 0, static_cast<float>(first * 7 - second)};
    };
    for (int first = 0; first < 60; ++first) {
        for (int second = 0; second < 60; ++second)
            cache.insert(first, second, valueOf(first, second));
    }
    EXPECT_EQ(cache.size(), 3600u);
    for (int first = 0; first < 60; ++first) {
        for (int second = 0; second < 60; ++second) {
            const KerningValue* found = cache.find(first, second);
            ASSERT_NE(found, nullptr) << first << " " << second;
            EXPECT_EQ(found->found, valueOf(first, second).found);
            EXPECT_EQ(found->value, valueOf(first, second).value);
        }
    }
    EXPECT_EQ(cache.find(60, 0), nullptr);
    EXPECT_EQ(cache.find(0, 60), nullptr);
    EXPECT_EQ(cache.find(65535, 65535), nullptr);

    cache.insert(3, 4, KerningValue{true, 999});
    EXPECT_EQ(cache.find(3, 4)->value, valueOf(3, 4).value);
    EXPECT_EQ(cache.size(), 3600u);
    EXPECT_THROW(cache.insert(-1, 4, KerningValue{}), Core::InvalidArgumentException);
}
