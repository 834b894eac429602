// Axial and concentric radial shadings through the library's gradient brushes.

#include "DrawingOutputDev.h"

#include "GfxColorConverter.h"
#include "GfxPathConverter.h"
#include "GradientStops.h"
#include "ObjectBounds.h"

#include "drawing/Color.h"
#include "drawing/IOutputContext.h"
#include "drawing/LinearGradientBrush.h"
#include "drawing/Path.h"
#include "drawing/RadialGradientBrush.h"
#include "drawing/SolidColorBrush.h"
#include "drawing/Stroke.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a Matrix of its own at global scope.
using Drawing::Matrix;

namespace {

struct Point {
    double x;
    double y;
};

// How far from `centre` the clip box reaches, in user space; 0 when the CTM has no inverse.
double reachOfClipBox(GfxState& state, Point centre)
{
    Matrix deviceToUser = convertMatrix(state.getCTM());
    if (!deviceToUser.isInvertible())
        return 0;
    deviceToUser.invert();
    double xMin, yMin, xMax, yMax;
    state.getClipBBox(&xMin, &yMin, &xMax, &yMax);
    double reach = 0;
    for (const Point corner : {Point{xMin, yMin}, Point{xMax, yMin}, Point{xMin, yMax}, Point{xMax, yMax}}) {
        float x = static_cast<float>(corner.x);
        float y = static_cast<float>(corner.y);
        deviceToUser.transformPoint(x, y);
        reach = std::max(reach, std::hypot(x - centre.x, y - centre.y));
    }
    return reach;
}

// A circle of four Bézier arcs, anticlockwise or clockwise: the ring of a radial shading is
// an outer and an inner circle in opposite directions, a hole under the non-zero rule.
void addCircle(Path& path, Point centre, double radius, bool clockwise)
{
    constexpr double kappa = 0.5522847498;
    const double direction = clockwise ? -1 : 1;
    const auto at = [&](double dx, double dy) {
        return std::array<float, 2>{static_cast<float>(centre.x + dx), static_cast<float>(centre.y + direction * dy)};
    };
    const double r = radius;
    const double k = kappa * radius;
    const auto start = at(r, 0);
    path.moveTo(start[0], start[1]);
    const std::array<std::array<double, 6>, 4> arcs{{
        {r, k, k, r, 0, r},
        {-k, r, -r, k, -r, 0},
        {-r, -k, -k, -r, 0, -r},
        {k, -r, r, -k, r, 0},
    }};
    for (const auto& arc : arcs) {
        const auto c1 = at(arc[0], arc[1]);
        const auto c2 = at(arc[2], arc[3]);
        const auto end = at(arc[4], arc[5]);
        path.curveTo(c1[0], c1[1], c2[0], c2[1], end[0], end[1]);
    }
    path.close();
}

// The stops in process colours (a spot colour along a shading is drawn through its alternate),
// each offset mapped by `offsetOf`; empty when a colour paints nothing.
template <class OffsetOf>
Core::Vector<StopPoint> convertStops(GfxUnivariateShading& shading, OffsetOf offsetOf)
{
    Core::Vector<StopPoint> stops;
    for (const SampledStop& stop : sampleStops(shading)) {
        SmartPtr<Color> color = GfxColorConverter::convertProcess(shading.getColorSpace(), stop.color);
        if (!color)
            return {};
        stops.push_back({static_cast<float>(offsetOf(stop.position)), std::move(color)});
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const StopPoint& a, const StopPoint& b) { return a.offset < b.offset; });
    return stops;
}

} // namespace

void DrawingOutputDev::paintShading(GfxState* state, const SmartPtr<Brush>& brush, const SmartPtr<Path>& area)
{
    if (!drawsNow(state, clipAreaCoverage(*state)))
        return;
    drawObject([&] {
        applyClip();
        target->setTransform(userToSheet(*state));
        target->setFill(brush);
        target->setStroke(nullptr);
        target->drawPath(area);
    });
}

void DrawingOutputDev::drawFocalShading(GfxState* state, GfxRadialShading& shading)
{
    double x0, y0, r0, x1, y1, r1;
    shading.getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
    const auto radiusAt = [&](double s) { return r0 + s * (r1 - r0); };
    const auto centreAt = [&](double s) { return Point{x0 + s * (x1 - x0), y0 + s * (y1 - y0)}; };
    // An extended end goes on until its circle covers the clip box, or shrinks to a point.
    const auto extendedEnd = [&](double from, double direction) {
        double s = from;
        for (int step = 0; step < 64 && radiusAt(s) < reachOfClipBox(*state, centreAt(s)); ++step) {
            const double next = s + direction;
            if (radiusAt(next) < 0)
                return r1 == r0 ? s : -r0 / (r1 - r0);
            s = next;
        }
        return s;
    };
    const double sMin = shading.getExtend0() ? extendedEnd(0, -1) : 0;
    const double sMax = shading.getExtend1() ? extendedEnd(1, 1) : 1;
    // 256 circles keep neighbouring colours within about 1/255 for a shading over [0, 1].
    const int steps = std::clamp(static_cast<int>(std::ceil((sMax - sMin) * 256)), 1, 1024);
    for (int step = 0; step <= steps; ++step) {
        const double s = sMin + (sMax - sMin) * step / steps;
        const double radius = r0 + s * (r1 - r0);
        if (radius < 0)
            continue;
        const double t = shading.getDomain0() + std::clamp(s, 0.0, 1.0) * (shading.getDomain1() - shading.getDomain0());
        GfxColor color;
        shading.getColor(t, &color);
        const SmartPtr<Color> converted = GfxColorConverter::convertProcess(shading.getColorSpace(), color);
        if (!converted)
            return;
        auto disc = Core::make<Path>();
        addCircle(*disc, centreAt(s), radius, false);
        paintShading(state, Core::make<SolidColorBrush>(converted), disc);
    }
}

void DrawingOutputDev::deferShading(GfxState* state, const GfxShading& shading, const DeviceBox& extent)
{
    if (drawingSuppressed())
        return;
    DeviceBox area = extent.intersection(clipBounds(*state));
    if (shading.getHasBBox()) {
        double xMin, yMin, xMax, yMax;
        shading.getBBox(&xMin, &yMin, &xMax, &yMax);
        area = area.intersection(userRectangleBounds(*state, xMin, yMin, xMax, yMax));
    }
    deferToRaster(area);
}

bool DrawingOutputDev::functionShadedFill(GfxState* state, GfxFunctionShading* shading)
{
    double x0, y0, x1, y1;
    shading->getDomain(&x0, &y0, &x1, &y1);
    // The domain is in the shading's space, which its matrix takes to user space.
    const double* m = shading->getMatrix();
    std::array<std::array<double, 2>, 4> corners;
    const std::array<std::array<double, 2>, 4> domainCorners{{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}};
    for (size_t index = 0; index < corners.size(); ++index) {
        const auto [u, v] = domainCorners[index];
        corners[index] = {m[0] * u + m[2] * v + m[4], m[1] * u + m[3] * v + m[5]};
    }
    deferShading(state, *shading, userPointsBounds(*state, corners));
    return true;
}

bool DrawingOutputDev::gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading)
{
    std::vector<std::array<double, 2>> vertices;
    for (int index = 0; index < shading->getNTriangles(); ++index) {
        std::array<double, 6> at;
        if (shading->isParameterized()) {
            double t0, t1, t2;
            shading->getTriangle(index, &at[0], &at[1], &t0, &at[2], &at[3], &t1, &at[4], &at[5], &t2);
        } else {
            GfxColor c0, c1, c2;
            shading->getTriangle(index, &at[0], &at[1], &c0, &at[2], &at[3], &c1, &at[4], &at[5], &c2);
        }
        vertices.insert(vertices.end(), {{at[0], at[1]}, {at[2], at[3]}, {at[4], at[5]}});
    }
    deferShading(state, *shading, userPointsBounds(*state, vertices));
    return true;
}

// A patch lies within the hull of its control points.
bool DrawingOutputDev::patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading)
{
    std::vector<std::array<double, 2>> points;
    for (int index = 0; index < shading->getNPatches(); ++index) {
        const GfxPatch& patch = *shading->getPatch(index);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                points.push_back({patch.x[row][column], patch.y[row][column]});
        }
    }
    deferShading(state, *shading, userPointsBounds(*state, points));
    return true;
}

bool DrawingOutputDev::axialShadedFill(GfxState* state, GfxAxialShading* shading, double, double)
{
    double x0, y0, x1, y1;
    shading->getCoords(&x0, &y0, &x1, &y1);
    const double length = std::hypot(x1 - x0, y1 - y0);
    const double reach = reachOfClipBox(*state, {x0, y0}) + length + 1;
    if (!(length > 0) || !std::isfinite(reach) || reach <= length + 1)
        return true;
    Core::Vector<StopPoint> stops = convertStops(*shading, [](double position) { return position; });
    if (stops.empty())
        return true;
    // The band the shading covers: across the whole clip box, along the axis only as far as
    // the shading extends.
    const Point along{(x1 - x0) / length, (y1 - y0) / length};
    const Point across{-along.y, along.x};
    const double start = shading->getExtend0() ? -reach : 0;
    const double end = shading->getExtend1() ? reach : length;
    auto band = Core::make<Path>();
    const auto corner = [&](double a, double b) {
        return std::array<float, 2>{static_cast<float>(x0 + a * along.x + b * across.x),
                                    static_cast<float>(y0 + a * along.y + b * across.y)};
    };
    const std::array<std::array<double, 2>, 4> corners{{{start, -reach}, {end, -reach}, {end, reach}, {start, reach}}};
    for (size_t index = 0; index < corners.size(); ++index) {
        const auto point = corner(corners[index][0], corners[index][1]);
        index == 0 ? band->moveTo(point[0], point[1]) : band->lineTo(point[0], point[1]);
    }
    band->close();
    paintShading(state,
                 Core::make<LinearGradientBrush>(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                                                 static_cast<float>(y1), std::move(stops)),
                 band);
    return true;
}

// A concentric shading is a radial gradient brush over its ring. A focal one (centres apart)
// with one circle inside the other is a raster of the clip on a page, a quarter of the bytes of
// circles; others, and all in pattern cells, are circles of growing s, each painted over the
// last, as the shading is defined (the raster's renderer paints only the first circle of a cone
// whose circles lie apart).
bool DrawingOutputDev::radialShadedFill(GfxState* state, GfxRadialShading* shading, double, double)
{
    double x0, y0, r0, x1, y1, r1;
    shading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
    if (std::abs(x0 - x1) > 1e-6 || std::abs(y0 - y1) > 1e-6) {
        const bool nested = std::hypot(x1 - x0, y1 - y0) + std::min(r0, r1) <= std::max(r0, r1);
        if (rasterizer && nested)
            deferShading(state, *shading, clipBounds(*state));
        else
            drawFocalShading(state, *shading);
        return true;
    }
    const double outer = std::max(r0, r1);
    const Point centre{x0, y0};
    const double reach = reachOfClipBox(*state, centre) + 1;
    if (!(outer > 0) || !std::isfinite(reach) || reach <= 1)
        return true;
    // Offsets run from the centre (0) to the larger circle (1).
    Core::Vector<StopPoint> stops =
        convertStops(*shading, [&](double position) { return (r0 + position * (r1 - r0)) / outer; });
    if (stops.empty())
        return true;
    const bool growing = r1 >= r0;
    const bool extendOutwards = growing ? shading->getExtend1() : shading->getExtend0();
    const bool extendInwards = growing ? shading->getExtend0() : shading->getExtend1();
    const double inner = extendInwards ? 0 : std::min(r0, r1);
    auto area = Core::make<Path>();
    addCircle(*area, centre, extendOutwards ? std::max(reach, outer) : outer, false);
    if (inner > 0)
        addCircle(*area, centre, inner, true);
    paintShading(state,
                 Core::make<RadialGradientBrush>(static_cast<float>(x0), static_cast<float>(y0),
                                                 static_cast<float>(outer), static_cast<float>(outer),
                                                 std::move(stops)),
                 area);
    return true;
}

} // namespace Pdf2Ps
