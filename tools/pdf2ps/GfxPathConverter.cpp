/*
 * Rebuilds poppler's path and matrix data as drawing-library objects, narrowing double coordinates
 * to float. The functions are independent of one another and keep no state.
 */
#include "GfxPathConverter.h"

#include "drawing/Matrix.h"
#include "drawing/Path.h"

#include <cmath>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a Matrix of its own at global scope.
using Drawing::Matrix;

SmartPtr<Path> convertPath(const GfxPath& path)
{
    auto result = Core::make<Path>();
    for (int index = 0; index < path.getNumSubpaths(); ++index) {
        const GfxSubpath& subpath = *path.getSubpath(index);
        const int count = subpath.getNumPoints();
        // The whole subpath is checked before its first point is added. One bad point drops the
        // entire path, including subpaths already converted.
        for (int point = 0; point < count; ++point) {
            if (!std::isfinite(subpath.getX(point)) || !std::isfinite(subpath.getY(point)))
                return nullptr;
        }
        const auto x = [&](int point) { return static_cast<float>(subpath.getX(point)); };
        const auto y = [&](int point) { return static_cast<float>(subpath.getY(point)); };
        result->moveTo(x(0), y(0));
        for (int point = 1; point < count;) {
            // poppler marks the two control points of a curve; the end point follows them.
            if (subpath.getCurve(point) && point + 2 < count) {
                result->curveTo(x(point), y(point), x(point + 1), y(point + 1), x(point + 2), y(point + 2));
                point += 3;
            } else {
                result->lineTo(x(point), y(point));
                ++point;
            }
        }
        if (subpath.isClosed())
            result->close();
    }
    return result->isEmpty() ? nullptr : result;
}

SmartPtr<Path> pathEnclosingNothing()
{
    auto path = Core::make<Path>();
    path->moveTo(0, 0);
    path->lineTo(0, 0);
    path->close();
    return path;
}

Matrix convertMatrix(const double* elements)
{
    return Matrix(static_cast<float>(elements[0]), static_cast<float>(elements[1]), static_cast<float>(elements[2]),
                  static_cast<float>(elements[3]), static_cast<float>(elements[4]), static_cast<float>(elements[5]));
}

Matrix compose(const Matrix& first, const Matrix& second)
{
    // Works on a copy, leaving both arguments untouched. Order matters: scaling by 2 and then
    // moving by 10 takes 3 to 16, the reverse to 26.
    Matrix result = first;
    result.multiply(second, MatrixOrderAppend);
    return result;
}

} // namespace Pdf2Ps
