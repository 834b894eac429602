#include "drawing/PathCommand.h"

#include "drawing/Path.h"
#include "drawing/Util.h"

#include <algorithm>
#include <cmath>

namespace Drawing {

namespace {

// Appends the quarter arc of the corner ellipse centred at (centreX, centreY), starting at
// `startAngle` and turning 90 degrees in the same direction as the sides.
void addCorner(Path& path, float centreX, float centreY, float radiusX, float radiusY, float startAngle)
{
    Core::Vector<XPointF> points;
    Util::bezierArc(centreX - radiusX, centreY - radiusY, centreX + radiusX, centreY + radiusY, startAngle, 90, points);
    path.curveTo(points[1].x, points[1].y, points[2].x, points[2].y, points[3].x, points[3].y);
}

SmartPtr<Path> roundedRectangle(float x, float y, float width, float height, float radiusX, float radiusY)
{
    // The arcs assume a positive extent; a rectangle given by its far corner is normalised.
    const float left = std::min(x, x + width);
    const float top = std::min(y, y + height);
    const float right = std::max(x, x + width);
    const float bottom = std::max(y, y + height);
    const float rx = std::min(radiusX, (right - left) / 2);
    const float ry = std::min(radiusY, (bottom - top) / 2);

    auto path = Core::make<Path>();
    path->moveTo(left + rx, top);
    path->lineTo(right - rx, top);
    addCorner(*path, right - rx, top + ry, rx, ry, 270);
    path->lineTo(right, bottom - ry);
    addCorner(*path, right - rx, bottom - ry, rx, ry, 0);
    path->lineTo(left + rx, bottom);
    addCorner(*path, left + rx, bottom - ry, rx, ry, 90);
    path->lineTo(left, top + ry);
    addCorner(*path, left + rx, top + ry, rx, ry, 180);
    path->close();
    return path;
}

} // namespace

SmartPtr<Path> PathCommand::rectangle(float x, float y, float width, float height, float radiusX, float radiusY)
{
    if (radiusX > 0 && radiusY > 0 && width != 0 && height != 0)
        return roundedRectangle(x, y, width, height, radiusX, radiusY);

    auto path = Core::make<Path>();
    path->moveTo(x, y);
    path->lineTo(x + width, y);
    path->lineTo(x + width, y + height);
    path->lineTo(x, y + height);
    path->lineTo(x, y);
    path->close();
    return path;
}

} // namespace Drawing
