#include "core/Exception.h"
#include "drawing/Util.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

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

// The values an ellipse is written from are those of the whole-turn arc, bit for bit: the default
// form writes the arc's points from them, so any difference would change bytes and pixels.
TEST(DrawingBezierArc, EllipseValuesAreTheWholeTurnArcsOwn)
{
    struct Box {
        float x1, y1, x2, y2;
    };
    std::vector<Box> boxes = {{10, 10, 90, 50},
                              {-3.5f, 7.25f, 1e-3f, 7.26f},
                              {90, 50, 10, 10},
                              {0, 0, 0, 0},
                              {-1e30f, -2e30f, 1e30f, 3e30f},
                              {1e-30f, 0, 2e-30f, 1e-38f},
                              {412.3f, 17, 412.4f, 900.125f}};
    // And a spread of the kind a page holds, from a fixed generator.
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1 << 24);
    };
    for (int i = 0; i < 2000; ++i) {
        const float cx = 600 * next(), cy = 850 * next(), rx = 40 * next() - 5, ry = 40 * next() - 5;
        boxes.push_back({cx - rx, cy - ry, cx + rx, cy + ry});
    }
    // Where each of the 16 points takes its x and y among the five values of each axis.
    constexpr int layout[16][2] = {{0, 0}, {0, 1}, {1, 2}, {2, 2}, {2, 2}, {3, 2}, {4, 1}, {4, 0},
                                   {4, 0}, {4, 3}, {3, 4}, {2, 4}, {2, 4}, {1, 4}, {0, 3}, {0, 0}};
    for (const Box& box : boxes) {
        Core::Vector<XPointF> points;
        Drawing::Util::bezierArc(box.x1, box.y1, box.x2, box.y2, 0, 360, points);
        ASSERT_EQ(points.size(), 16u);
        const Drawing::Util::EllipseValues values = Drawing::Util::ellipseValues(box.x1, box.y1, box.x2, box.y2);
        for (size_t i = 0; i < 16; ++i) {
            // Bits, not values: a signed zero or a NaN must match too.
            EXPECT_EQ(std::bit_cast<uint32_t>(points[i].x), std::bit_cast<uint32_t>(values.x[layout[i][0]]))
                << "point " << i << " of box " << box.x1 << " " << box.y1 << " " << box.x2 << " " << box.y2;
            EXPECT_EQ(std::bit_cast<uint32_t>(points[i].y), std::bit_cast<uint32_t>(values.y[layout[i][1]]))
                << "point " << i << " of box " << box.x1 << " " << box.y1 << " " << box.x2 << " " << box.y2;
        }
    }
}
