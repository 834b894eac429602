/*
 * Checks the path container and the rectangle builder that fills it. Rectangles are compared
 * command by command, first with sharp and then with rounded corners, and the later tests build a
 * path, change its clone and look at both to show that neither follows the other. Failing calls
 * are tested for the state they leave as well as for the exception.
 */
#include "drawing/Path.h"
#include "core/Exception.h"
#include "drawing/Geometry.h"
#include "drawing/Matrix.h"

#include <gtest/gtest.h>

using Drawing::Path;
using Drawing::PathCommand;

namespace {

// Builds a command without control points; those members are left out and take their defaults.
PathCommand command(int type, float x = 0, float y = 0)
{
    return PathCommand{.type = type, .x = x, .y = y};
}

} // namespace

TEST(DrawingPathCommand, SharpRectangleIsOneMoveFourLinesAndAClose)
{
    const SmartPtr<Path> path = PathCommand::rectangle(10, 20, 100, 50, 0, 0);
    const PathCommand expected[] = {
        command(PathCommand::MoveTo, 10, 20),  command(PathCommand::LineTo, 110, 20),
        command(PathCommand::LineTo, 110, 70), command(PathCommand::LineTo, 10, 70),
        command(PathCommand::LineTo, 10, 20),  command(PathCommand::Close),
    };
    // An assertion rather than an expectation, because the loop below would otherwise ask for
    // commands that do not exist, and getCommandAt() throws for those.
    ASSERT_EQ(path->getCommandCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(path->getCommandAt(i), expected[i]) << "command " << i;

    // One radius alone does not round the corners.
    EXPECT_EQ(PathCommand::rectangle(10, 20, 100, 50, 5, 0)->getCommandCount(), 6);
}

TEST(DrawingPathCommand, RoundedRectangleHasQuarterArcCornersWithClampedRadii)
{
    struct Case {
        float x, y, width, height, rx, ry;
        float usedRx, usedRy;
    };
    // Each radius is limited to half its side, so 80 and 40 on a 100 by 50 rectangle become 50 and
    // 25. In the last row the negative sizes lead from 110, 70 back to 10, 20.
    const Case cases[] = {
        {10, 20, 100, 50, 8, 6, 8, 6},
        {10, 20, 100, 50, 80, 40, 50, 25},
        // Given by its far corner: the same rectangle.
        {110, 70, -100, -50, 8, 6, 8, 6},
    };
    const int types[] = {PathCommand::MoveTo,  PathCommand::LineTo, PathCommand::CurveTo, PathCommand::LineTo,
                         PathCommand::CurveTo, PathCommand::LineTo, PathCommand::CurveTo, PathCommand::LineTo,
                         PathCommand::CurveTo, PathCommand::Close};
    for (const Case& c : cases) {
        const SmartPtr<Path> path = PathCommand::rectangle(c.x, c.y, c.width, c.height, c.rx, c.ry);
        ASSERT_EQ(path->getCommandCount(), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(path->getCommandAt(i).type, types[i]) << "command " << i;

        // The edges are fixed because all rows describe the same rectangle, whichever corner they
        // start from.
        const float left = 10, top = 20, right = 110, bottom = 70;
        const float rx = c.usedRx, ry = c.usedRy;
        // End points: top side, top-right corner, right side, ... back to the start.
        const Drawing::XPointF ends[] = {{left + rx, top},     {right - rx, top},    {right, top + ry},
                                         {right, bottom - ry}, {right - rx, bottom}, {left + rx, bottom},
                                         {left, bottom - ry},  {left, top + ry},     {left + rx, top}};
        // Stops before the closing command, which has no end point to compare. With the radius
        // clamped to 50, the top side starts and ends at x = 60, yet the line of zero length is
        // still expected, so the command count stays at 10.
        for (int i = 0; i < 9; ++i) {
            EXPECT_FLOAT_EQ(path->getCommandAt(i).x, ends[i].x) << "command " << i << " rx " << c.rx;
            EXPECT_FLOAT_EQ(path->getCommandAt(i).y, ends[i].y) << "command " << i << " rx " << c.rx;
        }
        // The top-right corner leaves the top side horizontally and meets the right side vertically.
        const PathCommand& corner = path->getCommandAt(2);
        EXPECT_FLOAT_EQ(corner.y1, top);
        // Both control points must lie strictly beyond the ends of the arc, towards the corner; on
        // the ends themselves the curve would be a straight cut.
        EXPECT_GT(corner.x1, right - rx);
        EXPECT_FLOAT_EQ(corner.x2, right);
        EXPECT_LT(corner.y2, top + ry);
    }
}

TEST(DrawingPath, CloneIsIndependentAndTransformMapsEveryPoint)
{
    auto path = Core::make<Path>();
    path->moveTo(1, 2);
    path->curveTo(3, 4, 5, 6, 7, 8);
    path->lineTo(9, 10);
    path->close();

    const SmartPtr<Path> copy = path->clone();
    // The matrix maps x to 2x + 10 and y to 100 - y, so the start 1, 2 becomes 12, 98. The control
    // points of a curve move too: 3, 4 becomes 16, 96.
    copy->transform(Drawing::Matrix(2, 0, 0, -1, 10, 100));
    copy->lineTo(0, 0);

    ASSERT_EQ(path->getCommandCount(), 4);
    // A command lists its end point before its control points, so curveTo(3, 4, 5, 6, 7, 8) is
    // stored as 7, 8, 3, 4, 5, 6.
    EXPECT_EQ(path->getCommandAt(1), (PathCommand{PathCommand::CurveTo, 7, 8, 3, 4, 5, 6}));
    ASSERT_EQ(copy->getCommandCount(), 5);
    EXPECT_EQ(copy->getCommandAt(0), command(PathCommand::MoveTo, 12, 98));
    EXPECT_EQ(copy->getCommandAt(1), (PathCommand{PathCommand::CurveTo, 24, 92, 16, 96, 20, 94}));
    EXPECT_EQ(copy->getCommandAt(2), command(PathCommand::LineTo, 28, 90));
    EXPECT_EQ(copy->getCommandAt(3).type, PathCommand::Close);

    EXPECT_FALSE(path->isEmpty());
    EXPECT_TRUE(Core::make<Path>()->isEmpty());
    // The path has four commands, so 4 is the first index past the end.
    EXPECT_THROW(path->getCommandAt(4), Core::InvalidArgumentException);
    EXPECT_THROW(path->getCommandAt(-1), Core::InvalidArgumentException);
}

TEST(DrawingPath, FillModeIsNonZeroUntilSetAndTravelsWithTheClone)
{
    auto path = Core::make<Path>();
    EXPECT_EQ(path->getFillMode(), Drawing::FillModeNonZero);
    path->setFillMode(Drawing::FillModeEvenOdd);
    const SmartPtr<Path> copy = path->clone();
    copy->transform(Drawing::Matrix(2, 0, 0, 2, 0, 0));
    EXPECT_EQ(copy->getFillMode(), Drawing::FillModeEvenOdd);
    // Setting the clone back to the default must not reach the source path, which is still
    // even-odd in the next check.
    copy->setFillMode(Drawing::FillModeNonZero);
    EXPECT_EQ(path->getFillMode(), Drawing::FillModeEvenOdd);
    // The cast makes a value outside the enum's two modes. The setter has to refuse it before
    // storing anything, as the mode read afterwards is still the old one.
    EXPECT_THROW(path->setFillMode(static_cast<Drawing::FillMode>(2)), Core::InvalidArgumentException);
    EXPECT_EQ(path->getFillMode(), Drawing::FillModeEvenOdd);
}
