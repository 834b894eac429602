// The comparer the conversion tests rely on must see a shift and a colour swap.

#include "pdf2ps/PageComparison.h"

#include <gtest/gtest.h>

namespace kvpsTest {

namespace {

// A 100 x 100 white page with a 40 x 30 box of `colour` at (x, y).
Raster pageWithBox(int x, int y, Rgb colour)
{
    Raster raster{100, 100, 72, std::vector<uint8_t>(100 * 100 * 3, 255)};
    for (int row = y; row < y + 30; ++row) {
        for (int column = x; column < x + 40; ++column) {
            uint8_t* pixel = &raster.rgb[(row * 100 + column) * 3];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
    }
    return raster;
}

TEST(PageComparison, AcceptsTheSamePageAndAOnePixelShift)
{
    const Raster page = pageWithBox(20, 20, {200, 30, 30});
    EXPECT_EQ(sharedInk(page, page), 1.0);
    EXPECT_GE(sharedInk(page, pageWithBox(21, 20, {200, 30, 30})), 0.99);
    EXPECT_GE(sharedInk(page, pageWithBox(20, 20, {210, 40, 20})), 0.99);
}

TEST(PageComparison, RejectsATwoPointShiftAColourSwapAndAnotherSize)
{
    const Raster page = pageWithBox(20, 20, {200, 30, 30});
    EXPECT_LT(sharedInk(page, pageWithBox(22, 20, {200, 30, 30})), 0.99);
    EXPECT_LT(sharedInk(page, pageWithBox(20, 22, {200, 30, 30})), 0.99);
    EXPECT_LT(sharedInk(page, pageWithBox(20, 20, {30, 30, 200})), 0.99);
    EXPECT_EQ(sharedInk(page, Raster{100, 99, 72, std::vector<uint8_t>(100 * 99 * 3, 255)}), 0.0);
}

} // namespace

} // namespace kvpsTest
