/*
 * Checks how brushes compare, convert between colour spaces and turn into alpha brushes. Small
 * builders supply solid, linear and radial brushes whose defaults are equal, so a case can change
 * one property and leave the rest alike. The comparison and alpha tests walk through tables, while
 * the conversion test follows a single gradient with unusual values in every property it checks.
 */
#include "core/Exception.h"
#include "drawing/ColorSpace.h"
#include "drawing/GrayScaleColor.h"
#include "drawing/LinearGradientBrush.h"
#include "drawing/RGBColor.h"
#include "drawing/RadialGradientBrush.h"
#include "drawing/SolidColorBrush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace Drawing;

namespace {

// Makes a new object on each call, so two equal colours are never the same pointer and a
// comparison has to look at their values.
SmartPtr<Color> rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return Core::make<RGBColor>(r, g, b);
}

// The colour may be null, which the tests use as a brush without colour.
SmartPtr<Brush> solid(SmartPtr<Color> color, float opacity = 1, int fillMode = FillModeNonZero)
{
    auto brush = Core::make<SolidColorBrush>(std::move(color));
    brush->setOpacity(opacity);
    brush->setFillMode(fillMode);
    return brush;
}

Core::Vector<StopPoint> redToBlue(float lastOffset = 1)
{
    return {{0, rgb(255, 0, 0)}, {lastOffset, rgb(0, 0, 255)}};
}

// A horizontal gradient starting at the origin. Default arguments are evaluated anew on each call,
// so two calls of linear() share neither stops nor colours.
SmartPtr<Brush> linear(float x2 = 100, Core::Vector<StopPoint> stops = redToBlue(), Matrix matrix = Matrix())
{
    auto brush = Core::make<LinearGradientBrush>(0, 0, x2, 0, std::move(stops));
    brush->setMatrix(matrix);
    return brush;
}

// Only the fourth constructor argument can vary, so radial() and radial(30) differ in nothing
// else.
SmartPtr<Brush> radial(float b = 20)
{
    return Core::make<RadialGradientBrush>(50, 50, 20, b, redToBlue());
}

} // namespace

TEST(DrawingBrush, CompareTellsWhetherTwoBrushesPaintAlike)
{
    struct Case {
        const char* name;
        SmartPtr<Brush> a;
        SmartPtr<Brush> b;
        bool alike;
    };
    // The one case where both sides are the same object. The others build their brushes
    // separately.
    const SmartPtr<Brush> shared = solid(rgb(1, 2, 3));
    // Null equals only null, both for a whole brush and for the colour inside one. The kind of
    // colour counts as well: grey 128 and RGB 128, 128, 128 look the same but do not compare as
    // alike.
    const Case cases[] = {
        {"two empty brushes", nullptr, nullptr, true},
        {"empty and solid", nullptr, solid(rgb(0, 0, 0)), false},
        {"solid and empty", solid(rgb(0, 0, 0)), nullptr, false},
        {"the same object", shared, shared, true},
        {"equal colours in distinct objects", solid(rgb(255, 0, 128)), solid(rgb(255, 0, 128)), true},
        {"different colours", solid(rgb(255, 0, 128)), solid(rgb(255, 0, 129)), false},
        {"grey and the RGB of the same level", solid(Core::make<GrayScaleColor>(128)), solid(rgb(128, 128, 128)),
         false},
        {"both without colour", solid(nullptr), solid(nullptr), true},
        {"without colour and black", solid(nullptr), solid(rgb(0, 0, 0)), false},
        {"different opacity", solid(rgb(9, 9, 9)), solid(rgb(9, 9, 9), 0.5f), false},
        {"different fill mode", solid(rgb(9, 9, 9)), solid(rgb(9, 9, 9), 1, FillModeEvenOdd), false},
        {"equal linear gradients", linear(), linear(), true},
        {"linear end point differs", linear(), linear(99), false},
        {"linear stop offset differs", linear(), linear(100, redToBlue(0.5f)), false},
        {"linear stop count differs", linear(), linear(100, {{0, rgb(255, 0, 0)}}), false},
        {"linear matrix differs", linear(), linear(100, redToBlue(), Matrix(2, 0, 0, 2, 0, 0)), false},
        {"equal radial gradients", radial(), radial(), true},
        {"radial radius differs", radial(), radial(30), false},
        {"linear and radial", linear(), radial(), false},
        {"gradient and solid", linear(), solid(rgb(255, 0, 0)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Brush::compare(c.a, c.b), c.alike) << c.name;
        // The result must not depend on the order, which matters most where one side is null or
        // the two brushes are of different types.
        EXPECT_EQ(Brush::compare(c.b, c.a), c.alike) << c.name << " (swapped)";
    }
}

TEST(DrawingBrush, ConversionsChangeOnlyTheColours)
{
    // The four coordinates all differ, and opacity, fill mode and matrix are set away from the
    // builders' values, so a conversion that drops or swaps one of them shows up below.
    auto gradient = Core::make<LinearGradientBrush>(1, 2, 3, 4, redToBlue(0.75f));
    gradient->setOpacity(0.5f);
    gradient->setFillMode(FillModeEvenOdd);
    gradient->setMatrix(Matrix(1, 0, 0, 1, 5, 6));

    // The result arrives as a plain brush. The cast gives null if the conversion changed the kind
    // of brush, and the assertion then ends the test before grey is used.
    const SmartPtr<LinearGradientBrush> grey = gradient->convertToGrayscale().dynamicCast<LinearGradientBrush>();
    ASSERT_TRUE(grey);
    EXPECT_EQ(std::make_tuple(grey->x1, grey->y1, grey->x2, grey->y2), std::make_tuple(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_EQ(grey->getOpacity(), 0.5f);
    EXPECT_EQ(grey->getFillMode(), FillModeEvenOdd);
    EXPECT_EQ(grey->getMatrix(), Matrix(1, 0, 0, 1, 5, 6));
    ASSERT_EQ(grey->getStopPoints().size(), 2u);
    EXPECT_EQ(grey->getStopPoints()[1].offset, 0.75f);
    // The second stop is pure blue, so only the blue weight contributes to its grey: 0.114 * 255 =
    // 29.07, stored as 29.
    const SmartPtr<GrayScaleColor> blueAsGrey = grey->getStopPoints()[1].color.dynamicCast<GrayScaleColor>();
    ASSERT_TRUE(blueAsGrey);
    EXPECT_EQ(blueAsGrey->getG(), 29); // 0.114 * 255
    // The original keeps its colours.
    EXPECT_TRUE(gradient->getStopPoints()[1].color.dynamicCast<RGBColor>());

    const SmartPtr<SolidColorBrush> cmyk = solid(rgb(255, 0, 0))->convertToCMYK().dynamicCast<SolidColorBrush>();
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->getColor()->getColorSpace()->getColorSpaceType(), ColorSpaceCMYK);
    // A missing colour stays missing and does not become black.
    EXPECT_TRUE(solid(nullptr)->convertToRGB().dynamicCast<SolidColorBrush>()->getColor().isNull());
}

TEST(DrawingBrush, AlphaBrushPaintsTheOpacityAsGrey)
{
    struct Case {
        const char* name;
        SmartPtr<Brush> brush;
        uint8_t level;
    };
    // The level is the opacity times 255, rounded: 0.5 gives 127.5 and so 128. The colour's own
    // values play no part, but a brush with no colour gives 0 even at full opacity. The gradient
    // never had its opacity set and gives 255.
    const Case cases[] = {
        {"opaque colour", solid(rgb(10, 20, 30)), 255},
        {"half transparent", solid(rgb(10, 20, 30), 0.5f), 128},
        {"invisible", solid(rgb(10, 20, 30), 0), 0},
        {"no colour", solid(nullptr), 0},
        {"gradient", linear(), 255},
    };
    for (const Case& c : cases) {
        const SmartPtr<SolidColorBrush> alpha = c.brush->getAlphaBrush().dynamicCast<SolidColorBrush>();
        ASSERT_TRUE(alpha) << c.name;
        const SmartPtr<GrayScaleColor> grey = alpha->getColor().dynamicCast<GrayScaleColor>();
        ASSERT_TRUE(grey) << c.name;
        EXPECT_EQ(grey->getG(), c.level) << c.name;
    }

    auto brush = Core::make<SolidColorBrush>(rgb(0, 0, 0));
    EXPECT_THROW(brush->setOpacity(1.5f), Core::InvalidArgumentException);
    // NaN needs a case of its own: it compares false with everything, so a check for values below
    // 0 or above 1 would let it pass.
    EXPECT_THROW(brush->setOpacity(std::nanf("")), Core::InvalidArgumentException);
    // A refused value leaves the brush as it was, here at the initial opacity of 1.
    EXPECT_EQ(brush->getOpacity(), 1.0f);
}
