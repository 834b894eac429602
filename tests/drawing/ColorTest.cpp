/*
 * Checks the colour classes by value: conversion to RGB, grey and CMYK, the part that a spot
 * colour's substitutes and tint play in it, the arguments that are refused, and the kind and
 * component count of the colour spaces. Most checks are tables of named rows run through the base
 * class interface, so a new case is usually one more row, and its name is streamed into the
 * failure message. RGB channels are whole numbers from 0 to 255 and CMYK inks are fractions from 0
 * to 1. The tests share no state and can run in any order.
 */
#include "core/Exception.h"
#include "drawing/CMYKColor.h"
#include "drawing/ColorSpace.h"
#include "drawing/DeviceColorSpace.h"
#include "drawing/GrayScaleColor.h"
#include "drawing/IndexedColorSpace.h"
#include "drawing/RGBColor.h"
#include "drawing/SeparationColorSpace.h"
#include "drawing/SpotColor.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

using namespace Drawing;

namespace {

// Packs the channels into one array so that a single comparison covers all three and a mismatch
// prints them together.
std::array<int, 3> components(const SmartPtr<RGBColor>& color)
{
    return {color->getR(), color->getG(), color->getB()};
}

} // namespace

TEST(DrawingColor, ConversionsToRGB)
{
    struct Case {
        const char* name;
        SmartPtr<Color> color;
        std::array<int, 3> rgb;
    };
    // The CMYK rows fit 255 * (1 - ink) * (1 - K), so K = 1 gives black whatever the other inks
    // are. Tint works in two ways. An RGB substitute is blended towards white, so blue 0 at half
    // tint is 127.5 and rounds to 128. A CMYK substitute has its inks scaled first, so M = 1
    // becomes 0.5 and green is again 127.5. With no substitute the colour counts as black, and a
    // quarter tint gives 255 - 0.25 * 255 = 191.25, hence 191.
    const Case cases[] = {
        {"no ink", Core::make<CMYKColor>(0, 0, 0, 0), {255, 255, 255}},
        {"full black", Core::make<CMYKColor>(0.3, 0.2, 0.1, 1), {0, 0, 0}},
        {"cyan", Core::make<CMYKColor>(1, 0, 0, 0), {0, 255, 255}},
        // 255 * 0.75 = 191.25, 255 * 0.5 * 0.75 = 95.625
        {"rounded", Core::make<CMYKColor>(0, 0.5, 1, 0.25), {191, 96, 0}},
        {"grey", Core::make<GrayScaleColor>(77), {77, 77, 77}},
        {"spot prefers its RGB substitute",
         [] {
             // On its own this CMYK substitute would convert to 0, 255, 255, so the expected 200,
             // 10, 20 can only come from the RGB values set next.
             ColorSubstitute substitute = ColorSubstitute::fromCMYK(1, 0, 0, 0);
             substitute.setRGB(200, 10, 20);
             return Core::make<SpotColor>("Brand Red", substitute);
         }(),
         {200, 10, 20}},
        {"spot with CMYK substitute only",
         Core::make<SpotColor>("Ink", ColorSubstitute::fromCMYK(0, 0.5, 1, 0.25)),
         {191, 96, 0}},
        {"spot without substitute", Core::make<SpotColor>("Ink", ColorSubstitute()), {0, 0, 0}},
        // 255 - 0.5 (255 - 10) = 132.5, rounded away from zero
        {"spot at half tint: RGB substitute halfway to paper",
         Core::make<SpotColor>("Ink", ColorSubstitute::fromRGB(10, 255, 0), 0.5f),
         {133, 255, 128}},
        {"spot at half tint: CMYK substitute with half the inks",
         Core::make<SpotColor>("Ink", ColorSubstitute::fromCMYK(0, 1, 1, 0), 0.5f),
         {255, 128, 128}},
        {"spot at tint 0 is paper",
         Core::make<SpotColor>("Ink", ColorSubstitute::fromRGB(0, 0, 0), 0.0f),
         {255, 255, 255}},
        {"spot without substitute at quarter tint",
         Core::make<SpotColor>("Ink", ColorSubstitute(), 0.25f),
         {191, 191, 191}},
        {"RGB stays", Core::make<RGBColor>(1, 2, 3), {1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(components(c.color->toRGB()), c.rgb) << c.name;
        // Run on each row so that a clone which lost something that equals() compares, such as a
        // tint or a substitute, fails for the colour concerned.
        EXPECT_TRUE(c.color->clone()->equals(*c.color)) << c.name;
    }
}

TEST(DrawingColor, LuminanceGreyAndCMYKForms)
{
    // White and black must hit the ends of the range exactly, so these two allow no rounding
    // error. Grey 51 is 51 / 255 = 0.2 and gets the small tolerance of EXPECT_DOUBLE_EQ.
    EXPECT_EQ(Core::make<RGBColor>(255, 255, 255)->getLuminance(), 1.0);
    EXPECT_EQ(Core::make<RGBColor>(0, 0, 0)->getLuminance(), 0.0);
    EXPECT_DOUBLE_EQ(Core::make<GrayScaleColor>(51)->getLuminance(), 0.2);
    EXPECT_EQ(Core::make<RGBColor>(255, 255, 255)->toGrayScale()->getG(), 255);
    // The product is 149.685, so this also shows that the grey value is rounded and not cut off,
    // which would give 149.
    EXPECT_EQ(Core::make<RGBColor>(0, 255, 0)->toGrayScale()->getG(), 150); // 0.587 * 255

    struct Case {
        const char* name;
        SmartPtr<Color> color;
        std::array<double, 4> cmyk;
    };
    // Black is the edge case: with K = 1, dividing the remaining ink by 1 - K would be zero over
    // zero, and the expected C, M and Y are plain zeros. Grey 51 has K = 1 - 51 / 255 = 0.8 and no
    // other ink.
    const Case cases[] = {
        {"red", Core::make<RGBColor>(255, 0, 0), {0, 1, 1, 0}},
        {"black", Core::make<RGBColor>(0, 0, 0), {0, 0, 0, 1}},
        {"mid grey", Core::make<GrayScaleColor>(51), {0, 0, 0, 0.8}},
        {"CMYK stays", Core::make<CMYKColor>(0.1, 0.2, 0.3, 0.4), {0.1, 0.2, 0.3, 0.4}},
        {"spot uses its CMYK substitute",
         Core::make<SpotColor>("Ink",
                               [] {
                                   // White as the RGB substitute would convert to no ink at all,
                                   // so C = 0.5 in the result proves that the CMYK substitute wins
                                   // for this direction.
                                   ColorSubstitute substitute = ColorSubstitute::fromRGB(255, 255, 255);
                                   substitute.setCMYK(0.5, 0, 0, 0);
                                   return substitute;
                               }()),
         {0.5, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const SmartPtr<CMYKColor> cmyk = c.color->toCMYK();
        // The tolerance takes up the rounding of values such as 1 - 51 / 255, which need not be
        // the double nearest to 0.8.
        EXPECT_NEAR(cmyk->getC(), c.cmyk[0], 1e-12) << c.name;
        EXPECT_NEAR(cmyk->getM(), c.cmyk[1], 1e-12) << c.name;
        EXPECT_NEAR(cmyk->getY(), c.cmyk[2], 1e-12) << c.name;
        EXPECT_NEAR(cmyk->getK(), c.cmyk[3], 1e-12) << c.name;
    }

    // Tint scales K like the other inks: 0.4, 1 and 0.8 at a quarter become 0.1, 0.25 and 0.2. A
    // tint of 0.25 is exact as a float, so widening it to double adds no error that the close
    // comparisons would notice.
    const SmartPtr<CMYKColor> quarter =
        Core::make<SpotColor>("Ink", ColorSubstitute::fromCMYK(0.4, 0, 1, 0.8), 0.25f)->toCMYK();
    EXPECT_DOUBLE_EQ(quarter->getC(), 0.1);
    EXPECT_DOUBLE_EQ(quarter->getY(), 0.25);
    EXPECT_DOUBLE_EQ(quarter->getK(), 0.2);

    // One ink above 1 and one below 0, through two different entry points: the colour's
    // constructor and the substitute's factory both check the range.
    EXPECT_THROW(CMYKColor(0, 1.5, 0, 0), Core::InvalidArgumentException);
    EXPECT_THROW(ColorSubstitute::fromCMYK(0, 0, -0.1, 0), Core::InvalidArgumentException);
}

namespace {

// A colour whose space is missing, as a faulty caller's colour class may give.
class SpacelessColor : public Color {
public:
    // getColorSpaceKind() is not overridden in this class, so a call to it runs the inherited
    // version, which has to cope with this null.
    SmartPtr<ColorSpace> getColorSpace() const override { return nullptr; }
    SmartPtr<Color> clone() const override { return Core::make<SpacelessColor>(); }
    SmartPtr<RGBColor> toRGB() const override { return Core::make<RGBColor>(0, 0, 0); }
    double getLuminance() const override { return 0; }
    // The class holds no data, so having the same type is enough to be equal.
    bool equals(const Color& other) const override { return dynamic_cast<const SpacelessColor*>(&other) != nullptr; }
};

} // namespace

TEST(DrawingColor, SpotTintIsPartOfTheColourAndMustLieBetweenZeroAndOne)
{
    const ColorSubstitute red = ColorSubstitute::fromRGB(255, 0, 0);
    EXPECT_EQ(SpotColor("Ink", red).getTint(), 1.0f);
    EXPECT_TRUE(SpotColor("Ink", red).equals(SpotColor("Ink", red, 1.0f)));
    // Name and substitute are the same here, so only the tint can make these two differ.
    EXPECT_FALSE(SpotColor("Ink", red, 0.5f).equals(SpotColor("Ink", red, 0.25f)));
    EXPECT_EQ(Core::make<SpotColor>("Ink", red, 0.5f)->clone().dynamicCast<SpotColor>()->getTint(), 0.5f);
    // NaN is in the list because it fails every ordered comparison: a check written as "below 0 or
    // above 1" would let it through. 1.0001f and -0.01f lie just outside the two ends, which are
    // themselves valid tints.
    for (const float tint :
         {2.0f, -0.01f, 1.0001f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(SpotColor("Ink", red, tint), Core::InvalidArgumentException) << tint;
}

TEST(DrawingColorSpace, KindsAndComponentCounts)
{
    struct Case {
        const char* name;
        SmartPtr<ColorSpace> space;
        int kind;
        int components;
    };
    // The component count is the number of values that one colour needs in the space, so
    // separation and indexed spaces have 1 even though their colours end up as several channels.
    const Case cases[] = {
        {"RGB colour", Core::make<RGBColor>(1, 2, 3)->getColorSpace(), ColorSpaceRGB, 3},
        {"CMYK colour", Core::make<CMYKColor>(0, 0, 0, 0)->getColorSpace(), ColorSpaceCMYK, 4},
        {"grey colour", Core::make<GrayScaleColor>(0)->getColorSpace(), ColorSpaceGray, 1},
        {"spot colour", Core::make<SpotColor>("Ink", ColorSubstitute())->getColorSpace(), ColorSpaceSeparation, 1},
        {"one-bit", ColorSpace::oneBit(), ColorSpaceOneBit, 1},
        {"indexed", Core::make<IndexedColorSpace>(Core::Vector<SmartPtr<Color>>{Core::make<GrayScaleColor>(0)}),
         ColorSpaceIndexed, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.space->getColorSpaceType(), c.kind) << c.name;
        EXPECT_EQ(c.space->getComponentCount(), c.components) << c.name;
    }
    // Device colours give their kind without making their space: the same kind as their space.
    const SmartPtr<Color> colours[] = {Core::make<RGBColor>(1, 2, 3), Core::make<CMYKColor>(0, 0, 0, 0),
                                       Core::make<GrayScaleColor>(0), Core::make<SpotColor>("Ink", ColorSubstitute())};
    for (const SmartPtr<Color>& colour : colours)
        EXPECT_EQ(colour->getColorSpaceKind(), colour->getColorSpace()->getColorSpaceType());
    // The loop above would also pass if a colour and its space were wrong in the same way, so the
    // kinds are pinned to constants here.
    EXPECT_EQ(Core::make<RGBColor>(1, 2, 3)->getColorSpaceKind(), ColorSpaceRGB);
    EXPECT_EQ(Core::make<GrayScaleColor>(0)->getColorSpaceKind(), ColorSpaceGray);
    EXPECT_EQ(Core::make<CMYKColor>(0, 0, 0, 0)->getColorSpaceKind(), ColorSpaceCMYK);
    EXPECT_EQ(Core::make<SpotColor>("Ink", ColorSubstitute())->getColorSpaceKind(), ColorSpaceSeparation);
    EXPECT_THROW(SpacelessColor().getColorSpaceKind(), Core::NullPointerException);
    EXPECT_EQ(Core::make<RGBColor>(1, 2, 3)->getColorSpace(), ColorSpace::rgb());
    // The space is returned as the base type, and the cast is needed to reach the ink name that
    // the spot colour passed on to it.
    EXPECT_EQ(Core::make<SpotColor>("Brand Red", ColorSubstitute())
                  ->getColorSpace()
                  .dynamicCast<SeparationColorSpace>()
                  ->getColorName(),
              Core::String("Brand Red"));

    // An indexed space cannot do without a palette, which this constructor has no argument for, so
    // it refuses that kind.
    EXPECT_THROW(Core::make<DeviceColorSpace>(ColorSpaceIndexed), Core::InvalidArgumentException);
    EXPECT_THROW(Core::make<IndexedColorSpace>(Core::Vector<SmartPtr<Color>>{nullptr}), Core::InvalidArgumentException);
}
