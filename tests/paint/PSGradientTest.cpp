#include "paint/PSGradient.h"
#include "paint/PSGradientBrushes.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <thread>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::level;
using kvpsTest::linear;
using kvpsTest::radial;
using kvpsTest::redToBlue;
using kvpsTest::rgbStop;
using kvpsTest::stop;

namespace {

// One page of `size` on which each brush fills one rectangle, in page space and without stroke.
struct Fill {
    SmartPtr<Brush> brush;
    RectF box;
};

std::string filledPage(const PSSettings& settings, const std::vector<Fill>& fills, SizeF size = SizeF(200, 200))
{
    return kvpsTest::pageBytes(settings, size, [&](PSDocument& document) {
        document.setTransform(Matrix());
        document.setStroke(nullptr);
        for (const Fill& fill : fills) {
            document.setFill(fill.brush);
            document.drawRectangle(fill.box.x, fill.box.y, fill.box.width, fill.box.height, 0, 0);
        }
    });
}

// The resource section: between the setup comment and the printing options that end the setup.
std::string resources(const std::string& document)
{
    const std::string open = "%%BeginSetup\n\r\n";
    const size_t start = document.find(open);
    const size_t setupEnd = document.find("%%EndSetup\r\n");
    if (start == std::string::npos || setupEnd == std::string::npos)
        return "<no resource section>";
    const size_t end = setupEnd - kvpsTest::setupOptionsBlock(document).size();
    return document.substr(start + open.size(), end - start - open.size());
}

std::string function(const std::string& name, int index, const char* c0, const char* c1)
{
    const std::string function = name + "_Function" + std::to_string(index);
    return "/" + function + " 7 dict def " + function + " begin\n/FunctionType 2 def\n/Domain [0 1] def\n/C0 " + c0
           + " def\n/C1 " + c1 + " def\n/N 1 def\nend\n";
}

std::string shadingProcedure(const std::string& name, int type, const char* space, const char* coords,
                             const char* bounds, int functions)
{
    std::string names;
    std::string encode;
    for (int i = 0; i < functions; ++i) {
        names += name + "_Function" + std::to_string(i) + " ";
        encode += "0 1 ";
    }
    return "/" + name + "\n{<<\n/PatternType 2\n/Shading <<\n/ShadingType " + std::to_string(type)
           + "\n/Extend [true true]\n/ColorSpace " + space + "\n/Coords " + coords
           + "\n/Function <<\n/FunctionType 3\n\t/Functions [" + names + "]\n/Domain [0 1]\n/Bounds [" + bounds
           + "]\n/Encode [" + encode + "]\n>>\n>>\n>>\n} def\n";
}

std::string selection(const std::string& name, const char* matrix = "[1 0 0 1 0 0]")
{
    return name + " " + matrix + " \t\nmakepattern /shader exch def\nshader setpattern\n";
}

std::string firstGradientName(const std::string& document)
{
    const std::vector<std::string> names = kvpsTest::gradientNames(kvpsTest::drawnBytes(document));
    return names.empty() ? "<no gradient>" : names.front();
}

const RectF wholePage{0, 0, 200, 200};

} // namespace

// The red-to-blue example: three functions (constant red, red to blue, constant blue), the stop
// offsets as bounds, each function named after its gradient. Full intensity is written as 1.
TEST(PSGradientShading, RedToBlueHasTheDocumentedResource)
{
    const std::string document = filledPage(level(3), {{redToBlue(0, 200), wholePage}});
    const std::string name = firstGradientName(document);
    ASSERT_NE(name, "<no gradient>");
    EXPECT_EQ(resources(document), function(name, 0, "[1 0 0]", "[1 0 0]") + function(name, 1, "[1 0 0]", "[0 0 1]")
                                       + function(name, 2, "[0 0 1]", "[0 0 1]")
                                       + shadingProcedure(name, 2, "/DeviceRGB", "[0 0 200 0]", "0 1 ", 3));
    EXPECT_EQ(kvpsTest::drawnBytes(document),
              "q\r\n[1 0 0 -1 0 200] cm\r\n0 0 200 200 rect\r\n" + selection(name) + "f\r\nQ\r\n");
}

TEST(PSGradientShading, OneStopAndRadialCircles)
{
    const struct {
        const char* name;
        SmartPtr<Brush> brush;
        int type;
        const char* coords;
        const char* bounds;
        int functions;
    } cases[] = {
        {"one stop: two constant functions, one bound", linear(0, 0, 100, 0, {rgbStop(0.5f, 0, 0, 255)}), 2,
         "[0 0 100 0]", "0.5 ", 2},
        // Equal radii: the circles are 0 and r, and the offsets act once, through the bounds.
        {"equal radii", radial(50, 60, 40, 40, {rgbStop(0.25f, 0, 0, 255), rgbStop(0.75f, 0, 0, 255)}), 3,
         "[50 60 0 50 60 40]", "0.25 0.75 ", 3},
        {"unequal radii as built", radial(50, 60, 10, 40, {rgbStop(0.25f, 0, 0, 255), rgbStop(0.75f, 0, 0, 255)}), 3,
         "[50 60 10 50 60 40]", "0.25 0.75 ", 3},
    };
    for (const auto& c : cases) {
        const std::string document = filledPage(level(3), {{c.brush, wholePage}});
        const std::string name = firstGradientName(document);
        std::string expected;
        for (int i = 0; i < c.functions; ++i)
            expected += function(name, i, "[0 0 1]", "[0 0 1]");
        expected += shadingProcedure(name, c.type, "/DeviceRGB", c.coords, c.bounds, c.functions);
        EXPECT_EQ(resources(document), expected) << c.name;
    }
}

// The shading functions need one colour space: stops of one device kind keep it, mixed kinds
// and spot colours meet in RGB. Stops are sorted by offset (stable) and clamped to 0..1.
TEST(PSGradientShading, StopsAreBroughtIntoOneSpaceSortedAndClamped)
{
    const auto spot = [](uint8_t r, uint8_t g, uint8_t b) {
        return new SpotColor("Brand Green", ColorSubstitute::fromRGB(r, g, b));
    };
    const struct {
        const char* name;
        Core::Vector<StopPoint> stops;
        const char* space;
        const char* function1;
        const char* function2;
        const char* bounds;
    } cases[] = {
        {"CMYK stays CMYK",
         {stop(0, new CMYKColor(1, 0, 0, 0)), stop(1, new CMYKColor(0, 0.5, 0, 0.25))},
         "/DeviceCMYK",
         "[1 0 0 0] [0 0.5 0 0.25]",
         "[0 0.5 0 0.25] [0 0.5 0 0.25]",
         "0 1 "},
        {"grey stays grey",
         {stop(0, new GrayScaleColor(0)), stop(1, new GrayScaleColor(128))},
         "/DeviceGray",
         "[0] [0.5]",
         "[0.5] [0.5]",
         "0 1 "},
        {"grey and CMYK meet in RGB",
         {stop(0, new GrayScaleColor(255)), stop(1, new CMYKColor(0, 0, 0, 1))},
         "/DeviceRGB",
         "[1 1 1] [0 0 0]",
         "[0 0 0] [0 0 0]",
         "0 1 "},
        {"spot colours show their substitute",
         {stop(0, spot(0, 128, 0)), stop(1, spot(0, 0, 255))},
         "/DeviceRGB",
         "[0 0.5 0] [0 0 1]",
         "[0 0 1] [0 0 1]",
         "0 1 "},
        {"sorted, equal offsets keep their order, clamped",
         {rgbStop(1.5f, 0, 0, 255), rgbStop(0.5f, 255, 0, 0), rgbStop(0.5f, 0, 128, 0), rgbStop(-1, 0, 0, 0)},
         "/DeviceRGB",
         "[0 0 0] [1 0 0]",
         "[1 0 0] [0 0.5 0]",
         "0 0.5 0.5 1 "},
    };
    // "[c0] [c1]" as the function dictionary writes it.
    const auto colours = [](const std::string& pair) {
        const size_t split = pair.find("] [") + 1;
        return "/C0 " + pair.substr(0, split) + " def\n/C1 " + pair.substr(split + 1) + " def\n";
    };
    for (const auto& c : cases) {
        const std::string document = filledPage(level(3), {{linear(0, 0, 100, 0, c.stops), wholePage}});
        EXPECT_EQ(kvpsTest::renderOrFail(document).size(), 1u) << c.name;
        const std::string section = resources(document);
        EXPECT_NE(section.find(std::string("/ColorSpace ") + c.space + "\n"), std::string::npos) << c.name;
        const std::string head = " begin\n/FunctionType 2 def\n/Domain [0 1] def\n";
        EXPECT_NE(section.find("_Function1" + head + colours(c.function1)), std::string::npos) << c.name << "\n"
                                                                                               << section;
        EXPECT_NE(section.find("_Function2" + head + colours(c.function2)), std::string::npos) << c.name;
        EXPECT_NE(section.find(std::string("/Bounds [") + c.bounds + "]"), std::string::npos) << c.name;
    }
}

// A gradient without stops registers nothing and paints nothing: the shape's area stays white
// while a neighbour's red shows.
TEST(PSGradientShading, GradientWithoutStopsPaintsNothing)
{
    for (const int languageLevel : {2, 3}) {
        const std::string document =
            filledPage(level(languageLevel),
                       {{kvpsTest::solid(255, 0, 0), RectF{0, 0, 100, 200}}, {linear(0, 0, 1, 0, {}), wholePage}});
        EXPECT_EQ(resources(document).find("shader_"), std::string::npos) << languageLevel;
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].at(50, 100), (kvpsTest::Rgb{255, 0, 0})) << languageLevel;
        EXPECT_EQ(pages[0].at(150, 100), (kvpsTest::Rgb{255, 255, 255})) << languageLevel;
    }
}

// Values that cannot be written are refused before anything of the call is written or
// registered.
TEST(PSGradientShading, UnwritableGradientsAreRefused)
{
    Matrix flat(1, 0, 0, 0, 0, 0);
    SmartPtr<Brush> singular = redToBlue(0, 100);
    static_cast<GradientBrush&>(*singular).setMatrix(flat);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        SmartPtr<Brush> brush;
    } cases[] = {
        {"NaN offset", linear(0, 0, 100, 0, {rgbStop(nan, 255, 0, 0)})},
        {"infinite coordinate", linear(0, 0, std::numeric_limits<float>::infinity(), 0, {rgbStop(0, 255, 0, 0)})},
        {"negative radius", radial(0, 0, -5, 10, {rgbStop(0, 255, 0, 0)})},
        {"matrix without inverse", singular},
    };
    for (const auto& c : cases) {
        const std::string document = kvpsTest::pageBytes(level(3), SizeF(200, 200), [&](PSDocument& document) {
            document.setTransform(Matrix());
            document.setStroke(nullptr);
            document.setFill(c.brush);
            EXPECT_THROW(document.drawRectangle(0, 0, 10, 10, 0, 0), Core::InvalidArgumentException) << c.name;
        });
        EXPECT_EQ(document.find("shader_"), std::string::npos) << c.name;
    }
    const std::string document = kvpsTest::pageBytes(level(3), SizeF(200, 200), [&](PSDocument& document) {
        document.setTransform(Matrix());
        document.setFill(linear(0, 0, 100, 0, {StopPoint{0, nullptr}}));
        EXPECT_THROW(document.drawRectangle(0, 0, 10, 10, 0, 0), Core::NullPointerException);
    });
    EXPECT_EQ(document.find("shader_"), std::string::npos);
}

// A left-to-right gradient from red to blue: red at the left, blue at the right, an even mix in
// the middle, at level 3 (shading) and level 2 (bands).
TEST(PSGradientPixels, RedToBlueRunsFromLeftToRight)
{
    for (const int languageLevel : {2, 3}) {
        const std::vector<kvpsTest::Raster> pages =
            kvpsTest::renderOrFail(filledPage(level(languageLevel), {{redToBlue(0, 200), wholePage}}));
        ASSERT_EQ(pages.size(), 1u);
        const kvpsTest::Raster& page = pages[0];
        EXPECT_TRUE(kvpsTest::near(page.at(1, 100), {255, 0, 0}, 8))
            << languageLevel << kvpsTest::describe(page.at(1, 100));
        EXPECT_TRUE(kvpsTest::near(page.at(199, 100), {0, 0, 255}, 8)) << languageLevel;
        EXPECT_TRUE(kvpsTest::near(page.at(100, 100), {128, 0, 128}, 10))
            << languageLevel << " " << kvpsTest::describe(page.at(100, 100));
        // Smooth: neighbouring columns never jump.
        for (float x = 1; x < 199; x += 1)
            EXPECT_TRUE(kvpsTest::near(page.at(x, 50), page.at(x + 1, 50), 6)) << languageLevel << " at " << x;
    }
}

// Each gradient paints its own colours, however many a document holds; a radial gradient's
// centre and edge show its first and last stop.
TEST(PSGradientPixels, SeveralGradientsKeepTheirOwnColours)
{
    const std::vector<Fill> fills = {
        {redToBlue(0, 100), RectF{0, 0, 100, 100}},
        {linear(100, 0, 200, 0, {rgbStop(0, 0, 255, 0), rgbStop(1, 255, 255, 0)}), RectF{100, 0, 100, 100}},
        {radial(100, 150, 40, 40, {rgbStop(0, 255, 255, 255), rgbStop(0.5f, 0, 0, 0), rgbStop(1, 0, 128, 255)}),
         RectF{0, 100, 200, 100}},
    };
    for (const int languageLevel : {2, 3}) {
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(filledPage(level(languageLevel), fills));
        ASSERT_EQ(pages.size(), 1u);
        const kvpsTest::Raster& page = pages[0];
        const struct {
            float x, y;
            kvpsTest::Rgb colour;
        } samples[] = {
            {2, 50, {255, 0, 0}},        {98, 50, {0, 0, 255}}, {102, 50, {0, 255, 0}},    {198, 50, {255, 255, 0}},
            {100, 150, {255, 255, 255}}, {120, 150, {0, 0, 0}}, {150, 150, {0, 128, 255}}, {5, 195, {0, 128, 255}},
        };
        for (const auto& s : samples)
            EXPECT_TRUE(kvpsTest::near(page.at(s.x, s.y), s.colour, 14))
                << "level " << languageLevel << " at " << s.x << "," << s.y << ": "
                << kvpsTest::describe(page.at(s.x, s.y));
    }
}

// Gradients of equal content are one resource under one name, however they were made: five
// fills with one brush, or with five equal brushes, define the gradient once and select it five
// times; gradients that differ in any part keep a resource each. Every strip still paints.
TEST(PSGradientShading, EqualGradientsShareOneResource)
{
    const auto strips = [](const std::function<SmartPtr<Brush>(int)>& brushOf) {
        std::vector<Fill> fills;
        for (int i = 0; i < 5; ++i)
            fills.push_back({brushOf(i), RectF{static_cast<float>(i * 40), 0, 40, 200}});
        return fills;
    };
    const SmartPtr<Brush> one = redToBlue(0, 200);
    SmartPtr<Brush> scaled = redToBlue(0, 200);
    static_cast<GradientBrush&>(*scaled).setMatrix(Matrix(2, 0, 0, 2, 0, 0));
    const struct {
        const char* name;
        std::vector<Fill> fills;
        size_t resources;
    } cases[] = {
        {"one brush five times", strips([&](int) { return one; }), 1},
        {"five equal brushes", strips([](int) { return redToBlue(0, 200); }), 1},
        {"two kinds alternating", strips([&](int i) {
             return i % 2 ? one : linear(0, 0, 200, 0, {rgbStop(0, 0, 255, 0), rgbStop(1, 0, 0, 255)});
         }),
         2},
        {"another geometry", strips([&](int i) { return i < 4 ? one : redToBlue(0, 100); }), 2},
        {"another matrix", strips([&](int i) { return i < 4 ? one : scaled; }), 2},
        {"another stop offset", strips([&](int i) {
             return i < 4 ? one : linear(0, 0, 200, 0, {rgbStop(0, 255, 0, 0), rgbStop(0.5f, 0, 0, 255)});
         }),
         2},
        {"radial beside linear of the same numbers", strips([&](int i) {
             return i < 4 ? one : radial(0, 0, 200, 0, {rgbStop(0, 255, 0, 0), rgbStop(1, 0, 0, 255)});
         }),
         2},
    };
    for (const int languageLevel : {2, 3}) {
        for (const auto& c : cases) {
            const std::string document = filledPage(level(languageLevel), c.fills);
            const std::vector<std::string> names = kvpsTest::gradientNames(kvpsTest::drawnBytes(document));
            ASSERT_EQ(names.size(), 5u) << c.name;
            const std::set<std::string> distinct(names.begin(), names.end());
            EXPECT_EQ(distinct.size(), c.resources) << c.name << " level " << languageLevel;
            const std::string section = resources(document);
            for (const std::string& name : distinct)
                EXPECT_EQ(kvpsTest::occurrences(section, "/" + name + "\n{"), 1u) << c.name << " " << name;
        }
    }
    // The shared resource paints each strip as its own brush would: red at the left of the page,
    // blue at the right, purple half way, at both levels.
    for (const int languageLevel : {2, 3}) {
        const std::vector<kvpsTest::Raster> pages =
            kvpsTest::renderOrFail(filledPage(level(languageLevel), strips([](int) { return redToBlue(0, 200); })));
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(kvpsTest::near(pages[0].at(2, 100), {255, 0, 0}, 14)) << languageLevel;
        EXPECT_TRUE(kvpsTest::near(pages[0].at(100, 100), {128, 0, 128}, 14)) << languageLevel;
        EXPECT_TRUE(kvpsTest::near(pages[0].at(198, 100), {0, 0, 255}, 14)) << languageLevel;
    }
}

// Level 2 has no shading patterns: the file uses none of level 3's means and still paints the
// gradient, clipped to the shape.
TEST(PSGradientPixels, LevelTwoUsesNoLevelThreeOperator)
{
    const std::string document = filledPage(
        level(2), {{redToBlue(0, 200), RectF{50, 50, 100, 100}},
                   {radial(100, 100, 30, 30, {rgbStop(0, 0, 255, 0), rgbStop(1, 0, 0, 255)}), RectF{20, 160, 30, 30}}});
    for (const char* level3 : {"shfill", "/ShadingType", "/PatternType 2", "/FunctionType"})
        EXPECT_EQ(document.find(level3), std::string::npos) << level3;
    const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].at(45, 100), (kvpsTest::Rgb{255, 255, 255}));
    EXPECT_EQ(pages[0].at(155, 100), (kvpsTest::Rgb{255, 255, 255}));
    EXPECT_TRUE(kvpsTest::near(pages[0].at(100, 100), {128, 0, 128}, 10)) << kvpsTest::describe(pages[0].at(100, 100));
    EXPECT_TRUE(kvpsTest::near(pages[0].at(35, 175), {0, 0, 255}, 10)) << kvpsTest::describe(pages[0].at(35, 175));
    EXPECT_EQ(pages[0].at(55, 175), (kvpsTest::Rgb{255, 255, 255}));
}

// A gradient's matrix places it: a scale of 2 stretches the first half of the page's gradient
// over the whole page.
TEST(PSGradientPixels, GradientMatrixPlacesTheGradient)
{
    SmartPtr<Brush> brush = redToBlue(0, 200);
    static_cast<GradientBrush&>(*brush).setMatrix(Matrix(2, 0, 0, 2, 0, 0));
    for (const int languageLevel : {2, 3}) {
        const std::string document = filledPage(level(languageLevel), {{brush, wholePage}});
        EXPECT_NE(kvpsTest::drawnBytes(document).find(" [2 0 0 2 0 0] \t\nmakepattern"), std::string::npos);
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(kvpsTest::near(pages[0].at(199, 100), {128, 0, 128}, 10))
            << languageLevel << " " << kvpsTest::describe(pages[0].at(199, 100));
    }
}

// Documents drawing gradients on four threads at once take distinct names from the one counter,
// and each document renders its own gradient. Each strip has a gradient of its own geometry, so
// that every one is a resource of its own.
TEST(PSGradientPixels, FourThreadsGetDistinctNames)
{
    const kvpsTest::Rgb colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    std::string documents[4];
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            documents[t] = filledPage(level(3), [&] {
                std::vector<Fill> fills;
                for (int i = 0; i < 50; ++i) {
                    const kvpsTest::Rgb& c = colours[t];
                    const auto x = static_cast<float>(i * 4);
                    fills.push_back({linear(x, 0, x + 4, 0, {rgbStop(0, c.r, c.g, c.b), rgbStop(1, c.r, c.g, c.b)}),
                                     RectF{x, 0, 4, 200}});
                }
                return fills;
            }());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::string> names;
    size_t total = 0;
    for (int t = 0; t < 4; ++t) {
        for (const std::string& name : kvpsTest::gradientNames(kvpsTest::drawnBytes(documents[t]))) {
            names.insert(name);
            ++total;
        }
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(documents[t]);
        ASSERT_EQ(pages.size(), 1u);
        for (const float x : {2.0f, 101.0f, 198.0f})
            EXPECT_TRUE(kvpsTest::near(pages[0].at(x, 100), colours[t], 4)) << t << " at " << x;
    }
    EXPECT_EQ(total, 200u);
    EXPECT_EQ(names.size(), 200u);
}

// A level-2 gradient of many stops needs more bands than one procedure may hold: they are
// split into procedures run one after the other, and every stop still shows.
TEST(PSGradientPixels, ManyBandsAreSplitIntoProcedures)
{
    Core::Vector<StopPoint> stops;
    for (int i = 0; i <= 100; ++i) {
        const uint8_t level = i % 2 == 0 ? 0 : 255;
        stops.push_back(rgbStop(static_cast<float>(i) / 100, level, level, level));
    }
    const std::string document = filledPage(level(2), {{linear(0, 0, 200, 0, stops), wholePage}});
    const std::string section = resources(document);
    EXPECT_GE(kvpsTest::occurrences(section, "} exec\n"), 3u);
    // Four pixels a point, so that each stop gets pixels of its own.
    const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document, 288);
    ASSERT_EQ(pages.size(), 1u);
    // Stop i sits at x = 2i: black at even stops, white at odd ones, grey half way (bands may
    // put a pixel's edge a pixel off: 32 levels at this slope).
    for (const int i : {10, 11, 50, 51, 98, 99}) {
        const auto x = static_cast<float>(2 * i);
        const uint8_t expected = i % 2 == 0 ? 0 : 255;
        EXPECT_TRUE(kvpsTest::near(pages[0].at(x + 0.1f, 100), {expected, expected, expected}, 40))
            << i << " " << kvpsTest::describe(pages[0].at(x + 0.1f, 100));
        EXPECT_TRUE(kvpsTest::near(pages[0].at(x + 1.1f, 100), {128, 128, 128}, 40)) << i;
    }
}

// The level-2 bands paint what the level-3 shading paints: over a grid of points, for gradients
// along a slant, under a rotating matrix, and radial ones growing and shrinking.
TEST(PSGradientPixels, LevelTwoBandsMatchTheLevelThreeShading)
{
    SmartPtr<Brush> turned = linear(0, 0, 80, 0, {rgbStop(0.1f, 0, 200, 0), rgbStop(0.9f, 255, 0, 255)});
    Matrix rotation(1, 0, 0, 1, 100, 100);
    rotation.rotate(35);
    static_cast<GradientBrush&>(*turned).setMatrix(rotation);
    const struct {
        const char* name;
        SmartPtr<Brush> brush;
    } cases[] = {
        {"slanted axis",
         linear(20, 30, 180, 150, {rgbStop(0, 255, 255, 0), rgbStop(0.5f, 0, 0, 0), rgbStop(1, 0, 255, 255)})},
        {"rotated by its matrix", turned},
        {"radial, growing", radial(90, 110, 10, 70, {rgbStop(0.2f, 255, 0, 0), rgbStop(0.8f, 0, 0, 255)})},
        {"radial, shrinking", radial(90, 110, 70, 10, {rgbStop(0.2f, 255, 0, 0), rgbStop(0.8f, 0, 0, 255)})},
    };
    for (const auto& c : cases) {
        const std::vector<kvpsTest::Raster> two = kvpsTest::renderOrFail(filledPage(level(2), {{c.brush, wholePage}}));
        const std::vector<kvpsTest::Raster> three =
            kvpsTest::renderOrFail(filledPage(level(3), {{c.brush, wholePage}}));
        ASSERT_EQ(two.size(), 1u);
        ASSERT_EQ(three.size(), 1u);
        int differing = 0;
        for (float y = 3; y < 200; y += 7) {
            for (float x = 3; x < 200; x += 7) {
                if (!kvpsTest::near(two[0].at(x, y), three[0].at(x, y), 16))
                    ++differing;
            }
        }
        // A sampled pixel may sit on a band's edge, one band off.
        EXPECT_LE(differing, 8) << c.name;
    }
}
