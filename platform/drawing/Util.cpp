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

void bezierArc(float x1, float y1, float x2, float y2, float startAngle, float sweep, Core::Vector<XPointF>& points)
{
    if (!std::isfinite(startAngle) || !std::isfinite(sweep))
        Core::raise(Core::InvalidArgumentException("arc angles must be finite"), __FILE__, __LINE__);
    if (sweep == 0)
        return;

    const double centreX = (static_cast<double>(x1) + x2) / 2;
    const double centreY = (static_cast<double>(y1) + y2) / 2;
    const double radiusX = (static_cast<double>(x2) - x1) / 2;
    const double radiusY = (static_cast<double>(y2) - y1) / 2;
    const double totalSweep = std::clamp(static_cast<double>(sweep), -360.0, 360.0);
    const int segments = static_cast<int>(std::ceil(std::abs(totalSweep) / 90.0));
    const double step = totalSweep / segments;
    // Distance of the control points along the tangent, for a unit circle: the classic
    // 4/3 tan(theta/4), which makes the curve's midpoint lie on the circle.
    // Quarters, those of every ellipse, take it computed once, by the same expression.
    const auto handleOf = [](double degrees) { return 4.0 / 3.0 * std::tan(degrees * std::numbers::pi / 180.0 / 4.0); };
    static const double quarterHandle = handleOf(90.0);
    const double handle = step == 90.0 ? quarterHandle : handleOf(step);

    auto point = [&](double unitX, double unitY) {
        return XPointF(static_cast<float>(centreX + radiusX * unitX), static_cast<float>(centreY + radiusY * unitY));
    };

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
