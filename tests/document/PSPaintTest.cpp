/*
 * Checks how a PostScript document writes stroke parameters, stroke colours and fill modes, first
 * as exact bytes and then as rendered pixels. Setting a brush or stroke writes nothing by itself
 * in these cases; the bytes appear when a shape is drawn, so the order of setter and draw calls is
 * what each case is about. Byte tests compare the text returned by `drawn`, while render tests
 * look for ink and colour in a `Raster`. The state that matters between calls is the colour the
 * page holds, since it decides whether a stroke has to write its own.
 */
#include "document/VectorDrawing.h"

#include <gtest/gtest.h>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::drawn;
using kvpsTest::rgb;
using kvpsTest::strokeOf;

namespace {

// Saves the graphics state, flips the y axis so that y becomes 842 - y, and builds the path of
// drawLine(0, 0, 10, 0). The end points are part of the text, so the byte tests that use it must
// draw exactly that line.
const std::string lineFrame = "q\r\n[1 0 0 -1 0 842] cm\r\n0 0 m\r\n10 0 l\r\n";

} // namespace

// Parameters are expected in a fixed order: width, dash, cap, join, miter limit, then the stroke
// operator. An empty dash array leaves the dash line out, and a triangle cap leaves out only the
// `J` line, so the cap already in force applies.
TEST(PSPaintStroke, ParametersAreWrittenBeforeTheStroke)
{
    SmartPtr<Stroke> mitred = strokeOf(1.5f, {}, LineCapRound);
    mitred->setMiterLimit(4);
    SmartPtr<Stroke> offset = strokeOf(0.25f, {0.5f, 1, 2}, LineCapSquare);
    offset->setDashOffset(1.25f);
    SmartPtr<Stroke> round = strokeOf(1);
    round->setLineJoin(LineJoinRound);
    SmartPtr<Stroke> bevel = strokeOf(1);
    bevel->setLineJoin(LineJoinBevel);
    const struct {
        const char* name;
        SmartPtr<Stroke> stroke;
        // Starts with a space because the width is written as " 1 w"; the comparison is byte for
        // byte, so the space counts.
        const char* parameters;
    } cases[] = {
        {"default", SmartPtr<Stroke>(new Stroke), " 1 w\r\n0 J\r\n0 j\r\n10 M\r\ns\r\n"},
        {"dashed 3 2", strokeOf(1, {3, 2}), " 1 w\r\n[3 2 ] 0 d\r\n0 J\r\n0 j\r\n10 M\r\ns\r\n"},
        {"round cap, miter 4", mitred, " 1.5 w\r\n1 J\r\n0 j\r\n4 M\r\ns\r\n"},
        {"square cap, dash offset", offset, " 0.25 w\r\n[0.5 1 2 ] 1.25 d\r\n2 J\r\n0 j\r\n10 M\r\ns\r\n"},
        {"triangle cap has no operator", strokeOf(2, {}, LineCapTriangle), " 2 w\r\n0 j\r\n10 M\r\ns\r\n"},
        {"round join", round, " 1 w\r\n0 J\r\n1 j\r\n10 M\r\ns\r\n"},
        {"bevel join", bevel, " 1 w\r\n0 J\r\n2 j\r\n10 M\r\ns\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawn([&](PSDocument& document) {
                      document.setStroke(c.stroke);
                      document.drawLine(0, 0, 10, 0);
                  }),
                  lineFrame + c.parameters + "Q\r\n")
            << c.name;
    }
}

// Regression: the join was never written, so every stroke was drawn with the interpreter's join.
// Strokes alike but for their join do not share the cached parameter text.
TEST(PSPaintStroke, JoinIsWrittenAndStrokesDifferingOnlyInJoinKeepTheirOwn)
{
    // The order miter, round, miter matters. The second line would differ if the round stroke
    // picked up the text cached for the miter one, and the third would differ if the round text
    // had replaced it.
    SmartPtr<Stroke> round = strokeOf(1);
    round->setLineJoin(LineJoinRound);
    const std::string bytes = drawn([&](PSDocument& document) {
        document.setStroke(strokeOf(1));
        document.drawLine(0, 0, 10, 0);
        document.setStroke(round);
        document.drawLine(0, 0, 10, 0);
        document.setStroke(strokeOf(1));
        document.drawLine(0, 0, 10, 0);
    });
    // The first and third lines are expected to be identical and complete. Each line sits between
    // its own `q` and `Q`, so parameters set for one are gone afterwards and must be written
    // again.
    const std::string miterLine = lineFrame + " 1 w\r\n0 J\r\n0 j\r\n10 M\r\ns\r\nQ\r\n";
    EXPECT_EQ(bytes, miterLine + lineFrame + " 1 w\r\n0 J\r\n1 j\r\n10 M\r\ns\r\nQ\r\n" + miterLine);
}

// A cap of 7 and a join of 3 have no PostScript operand here, so drawing must throw. The check has
// to come before any output, or a half-written shape would stay on the page.
TEST(PSPaintStroke, UnknownCapOrJoinIsRefusedBeforeAnythingIsWritten)
{
    std::string bytes = drawn([](PSDocument& document) {
        // The red fill is still pending when the draws throw. Had a draw flushed its colour before
        // checking the stroke, "1 0 0 rg" would show up in the bytes.
        document.setFill(rgb(255, 0, 0));
        document.setStroke(strokeOf(1, {}, 7));
        EXPECT_THROW(document.drawLine(0, 0, 10, 0), Core::UnreacheableCodeException);
        // Rectangles and ellipses are filled before they are stroked, so this also shows that the
        // stroke is checked ahead of the fill.
        EXPECT_THROW(document.drawRectangle(0, 0, 10, 10, 0, 0), Core::UnreacheableCodeException);
        EXPECT_THROW(document.drawEllipse(5, 5, 5, 5), Core::UnreacheableCodeException);
        SmartPtr<Stroke> badJoin = strokeOf(1);
        badJoin->setLineJoin(3);
        document.setStroke(badJoin);
        EXPECT_THROW(document.drawLine(0, 0, 10, 0), Core::UnreacheableCodeException);
    });
    EXPECT_EQ(bytes, "");
}

// The stroke colour is left out only when it is the colour the page really holds.
TEST(PSPaintStroke, ColourIsComparedWithTheColourInForce)
{
    const SmartPtr<Brush> red = rgb(255, 0, 0);
    const SmartPtr<Brush> blue = rgb(0, 0, 255);
    // Strokes and fills share this one operator, as PostScript has a single current colour. That
    // is why a fill written earlier can make a stroke's colour line unnecessary.
    const std::string redLine = "1 0 0 rg\r\n";
    const std::string blueLine = "0 0 1 rg\r\n";
    // The fill's colour line comes before this `q`, so the colour survives the closing `Q` and
    // still holds when the next shape is drawn.
    const std::string filledRect = "q\r\n[1 0 0 -1 0 842] cm\r\n0 0 5 5 rect\r\nf\r\nQ\r\n";
    // Ends before the stroke operator because a stroke colour, when one is needed, goes between
    // the parameters and `s`. Being inside the frame, that colour is dropped again at `Q`.
    const std::string params = " 1 w\r\n0 J\r\n0 j\r\n10 M\r\n";
    const struct {
        const char* name;
        kvpsTest::Draw draw;
        std::string bytes;
    } cases[] = {
        {"equal to the written fill: no colour",
         [&](PSDocument& d) {
             // Without this the default stroke would outline the rectangle too and add its own
             // bytes.
             d.setStroke(nullptr);
             d.setFill(red);
             d.drawRectangle(0, 0, 5, 5, 0, 0);
             // The brush comes from a separate `rgb` call instead of reusing `red`, so the match
             // has to rest on the colour's value.
             d.setStroke(strokeOf(1, {}, 0, rgb(255, 0, 0)));
             d.drawLine(0, 0, 10, 0);
         },
         redLine + filledRect + lineFrame + params + "s\r\nQ\r\n"},
        {"different from the written fill",
         [&](PSDocument& d) {
             d.setStroke(nullptr);
             d.setFill(red);
             d.drawRectangle(0, 0, 5, 5, 0, 0);
             d.setStroke(strokeOf(1, {}, 0, blue));
             d.drawLine(0, 0, 10, 0);
         },
         redLine + filledRect + lineFrame + params + blueLine + "s\r\nQ\r\n"},
        {"fill set and removed before it was ever written",
         [&](PSDocument& d) {
             // Nothing is drawn between these two calls, so red never reaches the page. The stroke
             // must write it even though it equals the last fill that was set.
             d.setFill(red);
             d.setFill(nullptr);
             d.setStroke(strokeOf(1, {}, 0, red));
             d.drawLine(0, 0, 10, 0);
         },
         lineFrame + params + redLine + "s\r\nQ\r\n"},
        {"a later fill that never reached the page",
         [&](PSDocument& d) {
             d.setStroke(nullptr);
             d.setFill(red);
             d.drawRectangle(0, 0, 5, 5, 0, 0);
             // Blue becomes the last fill set while the page still holds red. A comparison with
             // the last fill set, not the last one written, would omit the colour and draw the
             // blue line in red.
             d.setFill(blue);
             d.setFill(nullptr);
             d.setStroke(strokeOf(1, {}, 0, blue));
             d.drawLine(0, 0, 10, 0);
         },
         redLine + filledRect + lineFrame + params + blueLine + "s\r\nQ\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawn(c.draw), c.bytes) << c.name;
}

// The fill mode picks the painting operator: `f*` for even-odd and none at all for an unknown
// mode, though the colour and the path are still written. A fill with opacity 0 leaves an empty
// `q`/`Q` pair where its operator would be, and the stroke follows as usual.
TEST(PSPaintFill, FillModesAndTransparentFills)
{
    // With three equal channels the colour is expected in the one-number grey form, "0 g", not as
    // "0 0 0 rg".
    SmartPtr<Brush> evenOdd = rgb(0, 0, 0);
    evenOdd->setFillMode(FillModeEvenOdd);
    SmartPtr<Brush> unknownMode = rgb(0, 0, 0);
    unknownMode->setFillMode(5);
    SmartPtr<Brush> transparent = rgb(0, 0, 0);
    transparent->setOpacity(0);
    const std::string rect = "q\r\n[1 0 0 -1 0 842] cm\r\n0 0 5 5 rect\r\n";
    const struct {
        const char* name;
        SmartPtr<Brush> fill;
        SmartPtr<Stroke> stroke;
        std::string bytes;
    } cases[] = {
        {"even-odd", evenOdd, nullptr, "0 g\r\n" + rect + "f*\r\nQ\r\n"},
        {"unknown mode paints nothing", unknownMode, nullptr, "0 g\r\n" + rect + "Q\r\n"},
        {"transparent fill, stroke still drawn", transparent, SmartPtr<Stroke>(new Stroke),
         "0 g\r\n" + rect + "q\r\nQ\r\n 1 w\r\n0 J\r\n0 j\r\n10 M\r\ns\r\nQ\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawn([&](PSDocument& document) {
                      document.setStroke(c.stroke);
                      document.setFill(c.fill);
                      document.drawRectangle(0, 0, 5, 5, 0, 0);
                  }),
                  c.bytes)
            << c.name;
    }
}

// The first line is 10 wide around y = 50, so it covers 45 to 55. Its dashes start at x = 10 and
// run 10 to 30 and 40 to 60, with a gap from 30 to 40. The second is 4 wide around y = 100 and
// covers 98 to 102. The probed areas stay slightly clear of these limits so that partly covered
// pixels don't decide the result.
TEST(PSPaintRender, StrokeWidthAndDashGap)
{
    const kvpsTest::Raster page = kvpsTest::rendered([](PSDocument& document) {
        document.setFill(nullptr);
        document.setStroke(strokeOf(10, {20, 10}, LineCapFlat, rgb(0, 0, 0)));
        document.drawLine(10, 50, 190, 50);
        // This stroke has no dash array, so the line must be solid from end to end. It would show
        // gaps if the first line's dash pattern were still in force.
        document.setStroke(strokeOf(4, {}, LineCapFlat, rgb(0, 0, 0)));
        document.drawLine(10, 100, 190, 100);
    });
    ASSERT_GT(page.width, 0);
    EXPECT_TRUE(kvpsTest::inkEverywhere(page, 12, 46, 16, 8)) << "first dash";
    EXPECT_FALSE(page.hasInk(31, 40, 8, 20)) << "first gap, " << kvpsTest::colourAt(page, 35, 50);
    EXPECT_TRUE(kvpsTest::inkEverywhere(page, 42, 46, 16, 8)) << "second dash";
    EXPECT_FALSE(page.hasInk(12, 30, 16, 14)) << "above the 10-point line";
    EXPECT_FALSE(page.hasInk(12, 56, 16, 14)) << "below the 10-point line";
    EXPECT_TRUE(kvpsTest::inkEverywhere(page, 12, 98.5f, 170, 3)) << "inside the 4-point line";
    EXPECT_FALSE(page.hasInk(12, 90, 170, 7.5f)) << "above the 4-point line";
    EXPECT_FALSE(page.hasInk(12, 103, 170, 7)) << "below the 4-point line";
}

// A right angle stroked 20 wide with its corner at (100, 100): the miter fills the outer square
// corner, the round join reaches 10 from the corner, the bevel cuts the diagonal.
TEST(PSPaintRender, EachJoinShapesTheOuterCorner)
{
    // `farCorner` is the probe at (109, 91), at least 12 from the corner and so beyond the round
    // join's reach of 10. `nearCorner` is at (106, 93), less than 10 away but past the bevel,
    // whose diagonal runs from (100, 90) to (110, 100). Together the two flags tell the three
    // joins apart.
    const struct {
        const char* name;
        int join;
        bool farCorner;
        bool nearCorner;
    } cases[] = {
        {"miter", LineJoinMiter, true, true},
        {"round", LineJoinRound, false, true},
        {"bevel", LineJoinBevel, false, false},
    };
    for (const auto& c : cases) {
        const kvpsTest::Raster page = kvpsTest::rendered([&](PSDocument& document) {
            document.setFill(nullptr);
            // The miter limit keeps its default. A right angle has a miter ratio of about 1.41,
            // well below the 10 written for default strokes, so the miter isn't cut back to a
            // bevel.
            SmartPtr<Stroke> stroke = strokeOf(20, {}, LineCapFlat, rgb(0, 0, 0));
            stroke->setLineJoin(c.join);
            document.setStroke(stroke);
            document.drawPath(kvpsTest::openPolyline({{40, 100}, {100, 100}, {100, 160}}));
        });
        ASSERT_GT(page.width, 0) << c.name;
        EXPECT_TRUE(kvpsTest::inkEverywhere(page, 102, 96, 4, 2)) << c.name << ": inside every join";
        EXPECT_EQ(page.hasInk(109, 91, 1, 1), c.farCorner) << c.name << ", " << kvpsTest::colourAt(page, 109, 91);
        EXPECT_EQ(page.hasInk(106, 93, 1, 1), c.nearCorner) << c.name << ", " << kvpsTest::colourAt(page, 106, 93);
        EXPECT_FALSE(page.hasInk(111, 80, 10, 10)) << c.name << ": beyond the miter";
    }
}

// Shows on the rendered page what the byte test of colours in force checks in text. Both strokes
// have the same colour as a fill that was set and removed without being drawn.
TEST(PSPaintRender, StrokeShowsItsOwnColourWhateverFillWasSetAndRemoved)
{
    const kvpsTest::Raster page = kvpsTest::rendered([](PSDocument& document) {
        document.setStroke(nullptr);
        document.setFill(rgb(255, 0, 0));
        document.setFill(nullptr);
        document.setStroke(strokeOf(10, {}, LineCapFlat, rgb(255, 0, 0)));
        document.drawLine(10, 50, 190, 50);

        // By now red is really painted, then blue is set and removed unused. The second line comes
        // out red if the stroke trusts the last fill set.
        document.setStroke(nullptr);
        document.setFill(rgb(255, 0, 0));
        document.drawRectangle(10, 150, 20, 20, 0, 0);
        document.setFill(rgb(0, 0, 255));
        document.setFill(nullptr);
        document.setStroke(strokeOf(10, {}, LineCapFlat, rgb(0, 0, 255)));
        document.drawLine(10, 100, 190, 100);
    });
    ASSERT_GT(page.width, 0);
    EXPECT_TRUE(kvpsTest::near(page.at(100, 50), {255, 0, 0})) << kvpsTest::colourAt(page, 100, 50);
    EXPECT_TRUE(kvpsTest::near(page.at(100, 100), {0, 0, 255})) << kvpsTest::colourAt(page, 100, 100);
    EXPECT_TRUE(kvpsTest::near(page.at(20, 160), {255, 0, 0})) << kvpsTest::colourAt(page, 20, 160);
}

TEST(PSPaintRender, GradientStrokeIsWrittenEvenWhenItEqualsTheLastFill)
{
    // Red at x = 0 turns to blue at x = 200. At x = 10 the mix is 95% red, about 242 red and 13
    // blue, so the limits of 200 and 60 leave room for a coarser rendering of the gradient.
    const Core::Vector<StopPoint> stops = {{0, SmartPtr<Color>(new RGBColor(255, 0, 0))},
                                           {1, SmartPtr<Color>(new RGBColor(0, 0, 255))}};
    const SmartPtr<Brush> gradient(new LinearGradientBrush(0, 0, 200, 0, stops));
    // PostScript has built-in smooth shading only from level 3 on, so level 2 needs another way to
    // paint the gradient. The same colours are required from both.
    for (const int level : {2, 3}) {
        PSSettings settings;
        settings.languageLevel = level;
        const std::string bytes = kvpsTest::pageBytes(settings, SizeF(200, 100), [&](PSDocument& document) {
            document.setTransform(Matrix());
            document.setFill(gradient);
            document.setFill(nullptr);
            // A clone equals the fill that was just removed without being the same object, so
            // neither equality nor identity may lead to the gradient being left out.
            document.setStroke(strokeOf(20, {}, LineCapFlat, gradient->clone()));
            document.drawLine(0, 50, 200, 50);
        });
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(bytes);
        ASSERT_EQ(pages.size(), 1u) << "level " << level;
        const kvpsTest::Rgb left = pages[0].at(10, 50);
        const kvpsTest::Rgb right = pages[0].at(190, 50);
        EXPECT_TRUE(left.r > 200 && left.b < 60) << "level " << level << ": " << kvpsTest::describe(left);
        EXPECT_TRUE(right.b > 200 && right.r < 60) << "level " << level << ": " << kvpsTest::describe(right);
    }
}
