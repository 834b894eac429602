#include "core/Exception.h"
#include "drawing/Util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Drawing::XPointF;

namespace {

struct Ellipse {
    double cx, cy, rx, ry;

    // 0 on the ellipse, relative error of the radius elsewhere.
    double offset(const XPointF& p) const
    {
        const double u = (p.x - cx) / rx, v = (p.y - cy) / ry;
        return std::sqrt(u * u + v * v) - 1.0;
    }
};

XPointF cubicMidpoint(const XPointF* segment)
{
    auto mid = [](float a, float b, float c, float d) { return (a + 3 * b + 3 * c + d) / 8; };
    return {mid(segment[0].x, segment[1].x, segment[2].x, segment[3].x),
            mid(segment[0].y, segment[1].y, segment[2].y, segment[3].y)};
}

} // namespace

TEST(DrawingBezierArc, FullEllipseIsFourJoinedQuarterSegmentsOnTheEllipse)
{
    const Ellipse ellipse{50, 30, 40, 20};
    Core::Vector<XPointF> points;
    Drawing::Util::bezierArc(10, 10, 90, 50, 0, 360, points);
    ASSERT_EQ(points.size(), 16u);

    // Segment ends sit exactly on the axes: right, bottom (+y), left, top, back to the right.
    const XPointF ends[] = {{90, 30}, {50, 50}, {10, 30}, {50, 10}, {90, 30}};
    for (size_t segment = 0; segment < 4; ++segment) {
        const XPointF* s = &points[4 * segment];
        EXPECT_EQ(s[0], ends[segment]) << "segment " << segment;
        EXPECT_EQ(s[3], ends[segment + 1]) << "segment " << segment;
        EXPECT_LT(std::abs(ellipse.offset(cubicMidpoint(s))), 1e-5) << "segment " << segment;
        // The controls lie on the tangents at the ends, outside the ellipse.
        EXPECT_GT(ellipse.offset(s[1]), 0) << "segment " << segment;
        EXPECT_GT(ellipse.offset(s[2]), 0) << "segment " << segment;
    }
    // Standard handle length: 4/3 tan(22.5 degrees) of the radius.
    EXPECT_NEAR(points[1].y - points[0].y, 20 * 4.0 / 3.0 * std::tan(std::acos(-1.0) / 8), 1e-4);
    EXPECT_FLOAT_EQ(points[1].x, 90);
}

TEST(DrawingBezierArc, SweepIsSplitIntoSegmentsOfAtMostNinetyDegrees)
{
    struct Case {
        float start;
        float sweep;
        size_t pointCount;
        XPointF end;
    };
    // Unit circle around the origin.
    const Case cases[] = {
        {0, 0, 0, {}},
        {0, 90, 4, {0, 1}},
        {90,
         100,
         8,
         {static_cast<float>(std::cos(190 * std::acos(-1.0) / 180)),
          static_cast<float>(std::sin(190 * std::acos(-1.0) / 180))}},
        {0, -180, 8, {-1, 0}},
        {270, 90, 4, {1, 0}},
        {0, 720, 16, {1, 0}},
    };
    const Ellipse circle{0, 0, 1, 1};
    for (const Case& c : cases) {
        Core::Vector<XPointF> points{{7, 7}};
        Drawing::Util::bezierArc(-1, -1, 1, 1, c.start, c.sweep, points);
        ASSERT_EQ(points.size(), 1 + c.pointCount) << "sweep " << c.sweep;
        EXPECT_EQ(points[0], XPointF(7, 7)) << "points are appended";
        if (c.pointCount == 0)
            continue;
        EXPECT_NEAR(points.back().x, c.end.x, 1e-6) << "sweep " << c.sweep;
        EXPECT_NEAR(points.back().y, c.end.y, 1e-6) << "sweep " << c.sweep;
        for (size_t i = 1; i + 4 <= points.size(); i += 4) {
            EXPECT_LT(std::abs(circle.offset(points[i])), 1e-6);
            EXPECT_LT(std::abs(circle.offset(points[i + 3])), 1e-6);
            if (i + 4 < points.size()) {
                EXPECT_EQ(points[i + 3], points[i + 4]) << "segments join";
            }
        }
    }

    Core::Vector<XPointF> points;
    EXPECT_THROW(Drawing::Util::bezierArc(0, 0, 1, 1, 0, std::numeric_limits<float>::quiet_NaN(), points),
                 Core::InvalidArgumentException);
    EXPECT_TRUE(points.empty());
}
