/*
 * Checks how lines, rectangles, ellipses and paths turn into PostScript, from the exact bytes of a
 * single command to the pixels of a rendered page. Most byte tests run a few calls on a document
 * through `drawn` and compare the whole result, so an extra or missing state line fails them too.
 * Several rest on one rule: clip and colour stay pending until something is really painted, and a
 * call that paints nothing or is refused must leave no bytes behind. The render tests then probe
 * points picked to tell the right shape from a likely wrong one.
 */
#include "document/VectorDrawing.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::drawn;
using kvpsTest::polygon;
using kvpsTest::rgb;
using kvpsTest::strokeOf;

namespace {

// Opening of every painted shape in the byte tests: saved state and a flipped y axis. The matching
// "Q\r\n" has to be added at the end of each expected text.
const std::string frame = "q\r\n[1 0 0 -1 0 842] cm\r\n";

// Adds the commands just as given, which lets tests build paths that start with a line or contain
// an unknown command type.
SmartPtr<Path> pathOf(std::initializer_list<PathCommand> commands)
{
    SmartPtr<Path> path(new Path);
    for (const PathCommand& command : commands)
        path->addCommand(command);
    return path;
}

PathCommand move(float x, float y)
{
    return {.type = PathCommand::MoveTo, .x = x, .y = y};
}
PathCommand line(float x, float y)
{
    return {.type = PathCommand::LineTo, .x = x, .y = y};
}
PathCommand close()
{
    return {.type = PathCommand::Close};
}
// Takes the points in the order the `c` operator writes them, control points first and end point
// last. The command itself keeps the end point in x and y, so the fields are filled in a different
// order from the parameters.
PathCommand curve(float x1, float y1, float x2, float y2, float x, float y)
{
    return {.type = PathCommand::CurveTo, .x = x, .y = y, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
}

// Fill only, the initial white fill, which is never written.
std::string filledPath(const SmartPtr<Path>& path)
{
    return drawn([&](PSDocument& document) {
        document.setStroke(nullptr);
        document.drawPath(path);
    });
}

} // namespace

// A first `MoveTo` becomes `m` and a later one `m2`. A path that starts with a line gets a move to
// that line's end, and the line is still written, so the point appears twice. Coordinates are
// rounded to three decimals: 3.0006 becomes 3.001, 5.9999 becomes 6, and -0.0001 becomes 0 without
// a minus sign.
TEST(PSPathsWritePath, CommandsBecomeOneLineEach)
{
    const struct {
        const char* name;
        SmartPtr<Path> path;
        // The path part alone; the loop adds the frame and the fill operator. An empty text stands
        // for no output at all, not even the frame.
        const char* lines;
    } cases[] = {
        {"move and line", pathOf({move(10, 20), line(30, 40.5f)}), "10 20 m\r\n30 40.5 l\r\n"},
        {"closed", pathOf({move(10, 20), line(30, 40.5f), close()}), "10 20 m\r\n30 40.5 l\r\ncp\r\n"},
        {"second subpath", pathOf({move(0, 0), line(1, 1), move(5, 5), line(6, 6)}),
         "0 0 m\r\n1 1 l\r\n5 5 m2\r\n6 6 l\r\n"},
        {"starts with a line", pathOf({line(5, 5), line(6, 7)}), "5 5 m\r\n5 5 l\r\n6 7 l\r\n"},
        {"curve, three decimals", pathOf({move(0.12345f, -1), curve(1, 2, 3.0006f, 4, 5.9999f, -0.0001f)}),
         "0.123 -1 m\r\n1 2 3.001 4 6 0 c\r\n"},
        {"unknown command skipped", pathOf({move(1, 1), {.type = 9, .x = 7, .y = 7}, line(2, 2)}),
         "1 1 m\r\n2 2 l\r\n"},
        {"empty", SmartPtr<Path>(new Path), ""},
    };
    // An empty path paints nothing at all: its fill would take whatever path is current.
    for (const auto& c : cases)
        EXPECT_EQ(filledPath(c.path), *c.lines != '\0' ? frame + c.lines + "f\r\nQ\r\n" : "") << c.name;
}

// The start corner and the direction don't matter: the result is always the left, top, width and
// height. The rotated case has true right angles and still fails because its sides aren't parallel
// to the axes, and the slanted one fails although its top and bottom are horizontal. The last
// point must equal the first exactly.
TEST(PSPathsIsRectangle, OnlyAxisParallelClosedRectangles)
{
    const struct {
        const char* name;
        SmartPtr<Path> path;
        bool rectangle;
        RectF rect;
    } cases[] = {
        {"top-left start", polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}), true, RectF(0, 0, 10, 5)},
        {"lower-right start", polygon({{10, 5}, {0, 5}, {0, 0}, {10, 0}, {10, 5}}), true, RectF(0, 0, 10, 5)},
        {"vertical side first", polygon({{2, 3}, {2, 9}, {12, 9}, {12, 3}, {2, 3}}), true, RectF(2, 3, 10, 6)},
        {"the library's rectangle", kvpsTest::rectanglePath(10, 20, 100, 50), true, RectF(10, 20, 100, 50)},
        {"diamond", polygon({{50, 0}, {100, 50}, {50, 100}, {0, 50}, {50, 0}}), false, RectF()},
        {"rotated rectangle", polygon({{0, 0}, {8, 6}, {5, 10}, {-3, 4}, {0, 0}}), false, RectF()},
        {"slanted sides", polygon({{0, 0}, {10, 0}, {12, 5}, {-2, 5}, {0, 0}}), false, RectF()},
        {"does not return to the start", polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 1}}), false, RectF()},
        {"four commands", polygon({{0, 0}, {10, 0}, {10, 5}}), false, RectF()},
        {"a curve for a side",
         pathOf({move(0, 0), line(10, 0), curve(10, 1, 10, 4, 10, 5), line(0, 5), line(0, 0), close()}), false,
         RectF()},
    };
    for (const auto& c : cases) {
        RectF rect;
        EXPECT_EQ(isAxisRectangle(*c.path, rect), c.rectangle) << c.name;
        // The rectangle is compared only on success, so nothing is promised about what it holds
        // after a refusal.
        if (c.rectangle) {
            EXPECT_EQ(rect, c.rect) << c.name;
        }
    }
}

// Expected bytes for each kind of shape under different fills and strokes. When both are painted,
// the fill is wrapped in its own `q` and `Q`: filling uses up the current path in PostScript, and
// restoring the state brings the path back for the stroke.
TEST(PSPathsPrimitives, LinesRectanglesAndPathsInTheirFrames)
{
    const SmartPtr<Brush> red = rgb(255, 0, 0);
    const std::string stroke = " 1 w\r\n0 J\r\n0 j\r\n10 M\r\ns\r\n";
    // In the dashed rectangle this text comes after a `q` and is followed by a `Q` for each side,
    // so the dash settings are written four times.
    const std::string dashed = " 1 w\r\n[3 2 ] 0 d\r\n0 J\r\n0 j\r\n10 M\r\ns\r\n";
    const struct {
        const char* name;
        kvpsTest::Draw draw;
        std::string bytes;
    } cases[] = {
        {"line", [](PSDocument& d) { d.drawLine(1, 2, 3.25f, 4); }, frame + "1 2 m\r\n3.25 4 l\r\n" + stroke + "Q\r\n"},
        {"zero-length line, flat cap", [](PSDocument& d) { d.drawLine(5, 5, 5, 5); }, ""},
        {"zero-length line, round cap: a dot",
         [](PSDocument& d) {
             // A round cap of width 3 on a line of no length paints a dot 3 across, so the line
             // must be written. With the default flat cap there would be nothing to see, and
             // nothing is written.
             d.setStroke(strokeOf(3, {}, LineCapRound));
             d.drawLine(5, 5, 5, 5);
         },
         frame + "5 5 m\r\n5 5 l\r\n 3 w\r\n1 J\r\n0 j\r\n10 M\r\ns\r\nQ\r\n"},
        {"no stroke: no line",
         [](PSDocument& d) {
             d.setStroke(nullptr);
             d.drawLine(0, 0, 1, 1);
         },
         ""},
        {"filled rectangle",
         [&](PSDocument& d) {
             d.setStroke(nullptr);
             d.setFill(red);
             d.drawRectangle(10, 20, 30.5f, 40, 0, 0);
         },
         "1 0 0 rg\r\n" + frame + "10 20 30.5 40 rect\r\nf\r\nQ\r\n"},
        {"filled and stroked rectangle",
         [&](PSDocument& d) {
             d.setFill(red);
             d.drawRectangle(10, 20, 30, 40, 0, 0);
         },
         "1 0 0 rg\r\n" + frame + "10 20 30 40 rect\r\nq\r\nf\r\nQ\r\n" + stroke + "Q\r\n"},
        {"dashed rectangle: filled once, sides stroked alone",
         [&](PSDocument& d) {
             // The path is filled once as a `rect`, then the top, left, bottom and right sides are
             // stroked as separate lines. The dash pattern therefore starts anew on each side
             // instead of running on around the corners.
             d.setStroke(strokeOf(1, {3, 2}));
             d.setFill(red);
             d.drawRectangle(10, 20, 30, 40, 0, 0);
         },
         "1 0 0 rg\r\n" + frame + "10 20 30 40 rect\r\nq\r\nf\r\nQ\r\nq\r\n" + "10 20 m\r\n40 20 l\r\nq\r\n" + dashed
             + "Q\r\n" + "10 20 m\r\n10 60 l\r\nq\r\n" + dashed + "Q\r\n" + "10 60 m\r\n40 60 l\r\nq\r\n" + dashed
             + "Q\r\n" + "40 20 m\r\n40 60 l\r\nq\r\n" + dashed + "Q\r\n" + "Q\r\nQ\r\n"},
        {"stroked path",
         [](PSDocument& d) {
             d.setFill(nullptr);
             d.drawPath(polygon({{0, 0}, {4, 0}, {4, 4}}));
         },
         frame + "0 0 m\r\n4 0 l\r\n4 4 l\r\ncp\r\n" + stroke + "Q\r\n"},
        {"filled and stroked path",
         [](PSDocument& d) {
             // Neither brush nor stroke is set here, so both defaults are painted, yet no colour
             // line is expected.
             d.drawPath(polygon({{0, 0}, {4, 0}, {4, 4}}));
         },
         frame + "0 0 m\r\n4 0 l\r\n4 4 l\r\ncp\r\nq\r\nf\r\nQ\r\n" + stroke + "Q\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawn(c.draw), c.bytes) << c.name;
}

// Rounding needs both radii above zero; otherwise the short `rect` form is kept. The box spans 10
// to 110 and 20 to 80, so with radii 10 and 5 the top side runs from x = 20 to 100, and the next
// arc ends at (110, 25), where the right side begins.
TEST(PSPathsPrimitives, RadiiZeroKeepTheRectFormAndRadiiRoundTheCorners)
{
    const auto rectangle = [](float rx, float ry) {
        return drawn([&](PSDocument& d) {
            d.setStroke(nullptr);
            d.drawRectangle(10, 20, 100, 60, rx, ry);
        });
    };
    EXPECT_EQ(rectangle(0, 0), frame + "10 20 100 60 rect\r\nf\r\nQ\r\n");
    EXPECT_EQ(rectangle(5, 0), rectangle(0, 0)) << "one radius alone rounds nothing";
    const std::string rounded = rectangle(10, 5);
    EXPECT_EQ(rounded.find("rect"), std::string::npos) << rounded;
    // Four sides and four quarter arcs, starting after the top-left corner.
    EXPECT_EQ(rounded.rfind(frame + "20 20 m\r\n100 20 l\r\n", 0), 0u) << rounded;
    // Counts the curve operators, one for each rounded corner. The search goes on one character
    // after each match so that it moves forward and ends.
    size_t curves = 0;
    for (size_t at = rounded.find(" c\r\n"); at != std::string::npos; at = rounded.find(" c\r\n", at + 1))
        ++curves;
    EXPECT_EQ(curves, 4u) << rounded;
    EXPECT_NE(rounded.find(" 110 25 c\r\n110 75 l\r\n"), std::string::npos) << rounded;
    EXPECT_NE(rounded.find("cp\r\nf\r\nQ\r\n"), std::string::npos) << rounded;
}

// The curves are compared with those of `Util::bezierArc` for the same ellipse: centre (50, 60)
// with radii 20 and 10 gives the box from (30, 50) to (70, 70).
TEST(PSPathsPrimitives, EllipseIsFourCurvesThroughItsExtremes)
{
    const std::string bytes = drawn([](PSDocument& d) {
        d.setFill(rgb(0, 0, 0));
        d.drawEllipse(50, 60, 20, 10);
    });
    Core::Vector<XPointF> points;
    Util::bezierArc(30, 50, 70, 70, 0, 360, points);
    // Four curves of four points each: start, two control points and end. The loop below reads all
    // sixteen, so a different count must stop the test here.
    ASSERT_EQ(points.size(), 16u);
    // `std::to_chars` gives the shortest text that reads back as the same float. The ellipse is
    // therefore expected with unrounded numbers, unlike path commands with their three decimals.
    const auto plain = [](float value) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
    };
    std::string expected = "0 g\r\n" + frame + "70 60 m\r\n";
    for (size_t i = 0; i < 16; i += 4) {
        // Starts at 1 because point 0 of each group is where the previous curve ended, or the
        // opening move for the first group. A curve operator takes only the three remaining
        // points.
        for (size_t k = 1; k <= 3; ++k)
            expected += plain(points[i + k].x) + " " + plain(points[i + k].y) + (k < 3 ? " " : " c\r\n");
    }
    expected += "cp\r\nq\r\nf\r\nQ\r\n 1 w\r\n0 J\r\n0 j\r\n10 M\r\ns\r\nQ\r\n";
    EXPECT_EQ(bytes, expected);
    // The extremes, in the order the curves reach them.
    for (const char* end : {" 50 70 c\r\n", " 30 60 c\r\n", " 50 50 c\r\n", " 70 60 c\r\n"})
        EXPECT_NE(bytes.find(end), std::string::npos) << end;
}

// Three shapes without fill or stroke write nothing, not even the clip set before them. The clip
// must not be lost either: it comes out together with the first shape that does paint.
TEST(PSPathsPrimitives, ShapeWithoutPaintWritesNothingAndLeavesStatePending)
{
    const std::string bytes = drawn([](PSDocument& d) {
        d.setClip({kvpsTest::rectanglePath(0, 0, 100, 100)});
        d.setFill(nullptr);
        d.setStroke(nullptr);
        d.drawRectangle(0, 0, 10, 10, 0, 0);
        d.drawEllipse(5, 5, 5, 5);
        d.drawPath(polygon({{0, 0}, {1, 0}, {1, 1}}));
        d.setFill(rgb(0, 0, 255));
        d.drawRectangle(1, 2, 3, 4, 0, 0);
    });
    // The clip is written outside the frame, where y isn't flipped. A height of 100 at the top of
    // the page therefore starts at 842 - 0 - 100 = 742.
    EXPECT_EQ(bytes, "0 0 1 rg\r\n0 742 100 100 rect\r\nh\r\n" + frame + "1 2 3 4 rect\r\nf\r\nQ\r\n");
}

// Not-a-number and infinity have no PostScript number form, so each entry point must refuse them
// at the call itself. A clip point, for instance, already throws in `setClip` and not when the
// next shape is drawn.
TEST(PSPathsArguments, NonFiniteValuesAreRefusedBeforeAnythingIsWritten)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        std::function<void(PSDocument&)> call;
    } cases[] = {
        {"line start", [&](PSDocument& d) { d.drawLine(nan, 0, 1, 1); }},
        {"line end", [&](PSDocument& d) { d.drawLine(0, 0, 1, -inf); }},
        {"rectangle width", [&](PSDocument& d) { d.drawRectangle(0, 0, inf, 1, 0, 0); }},
        {"rectangle radius", [&](PSDocument& d) { d.drawRectangle(0, 0, 1, 1, 0, nan); }},
        {"ellipse radius", [&](PSDocument& d) { d.drawEllipse(0, 0, inf, 1); }},
        {"path point",
         [&](PSDocument& d) {
             d.drawPath(polygon({{0, 0}, {nan, 1}, {2, 2}}));
         }},
        {"curve control point",
         [&](PSDocument& d) {
             d.drawPath(pathOf({move(0, 0), curve(0, inf, 1, 1, 2, 2)}));
         }},
        {"clip point",
         [&](PSDocument& d) {
             d.setClip({polygon({{0, 0}, {1, nan}, {2, 2}})});
         }},
        {"stroke width", [&](PSDocument&) { Stroke().setThickness(nan); }},
        {"dash length",
         [&](PSDocument&) {
             Stroke().setDashArray({3, inf});
         }},
        {"dash offset", [&](PSDocument&) { Stroke().setDashOffset(nan); }},
    };
    for (const auto& c : cases) {
        const std::string bytes = drawn([&](PSDocument& document) {
            // Leaves a colour pending, so output begun before the arguments were checked would
            // show up as "1 0 0 rg".
            document.setFill(rgb(255, 0, 0));
            // The exception is caught inside the callback, which lets `drawn` finish normally and
            // return the bytes for the check below.
            EXPECT_THROW(c.call(document), Core::InvalidArgumentException) << c.name;
        });
        EXPECT_EQ(bytes, "") << c.name << ": not even the pending colour";
    }
    // A null path is refused with a different exception type from a bad number, but it must leave
    // the pending colour unwritten just the same.
    const std::string bytes = drawn([](PSDocument& document) {
        document.setFill(rgb(255, 0, 0));
        EXPECT_THROW(document.drawPath(nullptr), Core::NullPointerException);
    });
    EXPECT_EQ(bytes, "");
}

TEST(PSPathsRender, EvenOddLeavesTheHoleAndNonZeroFillsIt)
{
    const auto ring = [](int mode) {
        // Both squares run in the same direction, so the winding number in the middle is 2. The
        // non-zero rule fills it and even-odd doesn't, which makes the centre point (100, 100)
        // tell the two modes apart.
        SmartPtr<Path> path = polygon({{20, 20}, {180, 20}, {180, 180}, {20, 180}});
        path->moveTo(60, 60);
        path->lineTo(140, 60);
        path->lineTo(140, 140);
        path->lineTo(60, 140);
        path->close();
        return kvpsTest::rendered([&](PSDocument& document) {
            SmartPtr<Brush> fill = rgb(0, 128, 0);
            fill->setFillMode(mode);
            document.setStroke(nullptr);
            document.setFill(fill);
            document.drawPath(path);
        });
    };
    const kvpsTest::Raster evenOdd = ring(FillModeEvenOdd);
    const kvpsTest::Raster nonZero = ring(FillModeNonZero);
    ASSERT_GT(evenOdd.width, 0);
    ASSERT_GT(nonZero.width, 0);
    EXPECT_TRUE(kvpsTest::near(evenOdd.at(40, 100), {0, 127, 0})) << kvpsTest::colourAt(evenOdd, 40, 100);
    EXPECT_TRUE(kvpsTest::near(evenOdd.at(100, 100), {255, 255, 255})) << kvpsTest::colourAt(evenOdd, 100, 100);
    EXPECT_TRUE(kvpsTest::near(nonZero.at(100, 100), {0, 127, 0})) << kvpsTest::colourAt(nonZero, 100, 100);
}

TEST(PSPathsRender, EllipseInsideAndOutside)
{
    const kvpsTest::Raster page = kvpsTest::rendered([](PSDocument& document) {
        document.setStroke(nullptr);
        document.setFill(rgb(0, 0, 255));
        document.drawEllipse(100, 60, 80, 30);
    });
    ASSERT_GT(page.width, 0);
    // All four points satisfy the ellipse equation with room to spare. For (40, 45) the terms are
    // (60 / 80)² + (15 / 30)² = 0.81, below 1.
    for (const XPointF inside : {XPointF(100, 60), XPointF(170, 60), XPointF(100, 85), XPointF(40, 45)})
        EXPECT_TRUE(kvpsTest::near(page.at(inside.x, inside.y), {0, 0, 255})) << inside.x << " " << inside.y;
    // The first two points lie within the bounding box of 20 to 180 by 30 to 90 but outside the
    // curve: (170, 85) gives 0.77 + 0.69 = 1.46. They would be blue if a rectangle had been
    // painted. The other two are just past the bottom and right extremes.
    for (const XPointF outside : {XPointF(170, 85), XPointF(25, 33), XPointF(100, 95), XPointF(183, 60)})
        EXPECT_TRUE(kvpsTest::near(page.at(outside.x, outside.y), {255, 255, 255})) << outside.x << " " << outside.y;
}

TEST(PSPathsRender, RoundedCornerIsLeftUnpainted)
{
    const auto rectangle = [](float radius) {
        return kvpsTest::rendered([&](PSDocument& document) {
            document.setStroke(nullptr);
            document.setFill(rgb(200, 0, 0));
            // The radii differ, 20 across and 15 down, so mixing them up would change the corners.
            // A radius of 0 makes both zero and gives the plain rectangle for comparison.
            document.drawRectangle(20, 20, 100, 60, radius, radius * 0.75f);
        });
    };
    const kvpsTest::Raster rounded = rectangle(20);
    const kvpsTest::Raster square = rectangle(0);
    ASSERT_GT(rounded.width, 0);
    ASSERT_GT(square.width, 0);
    // Each point is 2 or 3 in from two sides. At (22, 22) the arc's centre is (40, 35), and (18 /
    // 20)² + (13 / 15)² = 1.56 puts the point outside the curve. The square version must paint the
    // same points, which shows that they do belong to the rectangle.
    for (const XPointF corner : {XPointF(22, 22), XPointF(117, 22), XPointF(22, 77), XPointF(117, 77)}) {
        EXPECT_TRUE(kvpsTest::near(rounded.at(corner.x, corner.y), {255, 255, 255})) << corner.x << " " << corner.y;
        EXPECT_FALSE(kvpsTest::near(square.at(corner.x, corner.y), {255, 255, 255})) << corner.x << " " << corner.y;
    }
    // The middles of the sides and the centre must stay painted, so the rounding may take away no
    // more than the corners.
    for (const XPointF edge : {XPointF(70, 21), XPointF(21, 50), XPointF(70, 50), XPointF(118, 50)})
        EXPECT_FALSE(kvpsTest::near(rounded.at(edge.x, edge.y), {255, 255, 255})) << edge.x << " " << edge.y;
}
