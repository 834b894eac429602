#include "drawing/Util.h"

#include "core/Exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Drawing::Util {

SineCosine sineCosine(double degrees) noexcept
{
    // fmod gives back an angle of the first turn as it is: the common one skips its cost.
    double turn = degrees >= 0 && degrees < 360.0 ? degrees : std::fmod(degrees, 360.0);
    if (turn < 0)
        turn += 360.0;
    if (turn == 0)
        return {0, 1};
    if (turn == 90)
        return {1, 0};
    if (turn == 180)
        return {0, -1};
    if (turn == 270)
        return {-1, 0};
    const double radians = degrees * std::numbers::pi / 180.0;
    return {std::sin(radians), std::cos(radians)};
}

namespace {

// Distance of the control points along the tangent, for a unit circle: the classic
// 4/3 tan(theta/4), which makes the curve's midpoint lie on the circle.
double handleOf(double degrees)
{
    return 4.0 / 3.0 * std::tan(degrees * std::numbers::pi / 180.0 / 4.0);
}

// Quarters, those of every ellipse, take it computed once, by the same expression.
double quarterHandle()
{
    static const double handle = handleOf(90.0);
    return handle;
}

// The centre and radius of one axis of the box [low, high]; a point at `unit` radii from the
// centre.
struct Axis {
    double centre;
    double radius;

    Axis(float low, float high)
        : centre((static_cast<double>(low) + high) / 2), radius((static_cast<double>(high) - low) / 2)
    {}
    float at(double unit) const { return static_cast<float>(centre + radius * unit); }
};

} // namespace

EllipseValues ellipseValues(float x1, float y1, float x2, float y2) noexcept
{
    const Axis x(x1, x2);
    const Axis y(y1, y2);
    const double h = quarterHandle();
    return {{x.at(1), x.at(h), x.at(0), x.at(-h), x.at(-1)}, {y.at(0), y.at(h), y.at(1), y.at(-h), y.at(-1)}};
}

void bezierArc(float x1, float y1, float x2, float y2, float startAngle, float sweep, Core::Vector<XPointF>& points)
{
    if (!std::isfinite(startAngle) || !std::isfinite(sweep))
        Core::raise(Core::InvalidArgumentException("arc angles must be finite"), __FILE__, __LINE__);
    if (sweep == 0)
        return;

    const Axis x(x1, x2);
    const Axis y(y1, y2);
    const double totalSweep = std::clamp(static_cast<double>(sweep), -360.0, 360.0);
    const int segments = static_cast<int>(std::ceil(std::abs(totalSweep) / 90.0));
    const double step = totalSweep / segments;
    const double handle = step == 90.0 ? quarterHandle() : handleOf(step);

    auto point = [&](double unitX, double unitY) { return XPointF(x.at(unitX), y.at(unitY)); };

    points.reserve(points.size() + 4 * static_cast<size_t>(segments));
    SineCosine from = sineCosine(startAngle);
    for (int segment = 1; segment <= segments; ++segment) {
        const SineCosine to = sineCosine(startAngle + step * segment);
        points.push_back(point(from.cosine, from.sine));
        points.push_back(point(from.cosine - handle * from.sine, from.sine + handle * from.cosine));
        points.push_back(point(to.cosine + handle * to.sine, to.sine - handle * to.cosine));
        points.push_back(point(to.cosine, to.sine));
        from = to;
    }
}

} // namespace Drawing::Util
