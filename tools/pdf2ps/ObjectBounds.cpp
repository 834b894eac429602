#include "ObjectBounds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace Pdf2Ps {

namespace {

// The most a unit length in user space grows to in device space.
double largestScale(const double* ctm)
{
    return std::max(std::hypot(ctm[0], ctm[1]), std::hypot(ctm[2], ctm[3]));
}

// How far a stroke reaches beyond its path: half the line, times the miter spike where mitred
// joins may be (square caps reach sqrt 2 half-widths), and a device pixel for the thinnest line.
double strokeReach(const GfxState& state, double lineWidth, bool hasJoins)
{
    const bool mitred = hasJoins && state.getLineJoin() == 0;
    const double spike = std::max(mitred ? state.getMiterLimit() : 0.0, std::sqrt(2.0));
    return 0.5 * std::max(0.0, lineWidth) * largestScale(state.getCTM()) * spike + 1;
}

} // namespace

DeviceBox userPointsBounds(const GfxState& state, std::span<const std::array<double, 2>> points)
{
    std::optional<DeviceBox> box;
    for (const auto& [userX, userY] : points) {
        double x, y;
        state.transform(userX, userY, &x, &y);
        if (box)
            box->include(x, y);
        else
            box = DeviceBox::at(x, y);
    }
    return box.value_or(DeviceBox{});
}

DeviceBox userRectangleBounds(const GfxState& state, double xMin, double yMin, double xMax, double yMax)
{
    const std::array<std::array<double, 2>, 4> corners{{{xMin, yMin}, {xMax, yMin}, {xMin, yMax}, {xMax, yMax}}};
    return userPointsBounds(state, corners);
}

DeviceBox pathBounds(const GfxState& state, const GfxPath& path, bool stroked)
{
    std::optional<DeviceBox> box;
    bool hasJoins = false;
    for (int index = 0; index < path.getNumSubpaths(); ++index) {
        const GfxSubpath* subpath = path.getSubpath(index);
        hasJoins = hasJoins || subpath->getNumPoints() > 2 || subpath->isClosed();
        for (int point = 0; point < subpath->getNumPoints(); ++point) {
            double x, y;
            state.transform(subpath->getX(point), subpath->getY(point), &x, &y);
            if (box)
                box->include(x, y);
            else
                box = DeviceBox::at(x, y);
        }
    }
    if (!box)
        return {};
    // A filled path of no area (a line) still paints nothing; a stroked one does.
    return stroked ? box->grown(strokeReach(state, state.getLineWidth(), hasJoins)) : *box;
}

DeviceBox unitSquareBounds(const GfxState& state)
{
    return userRectangleBounds(state, 0, 0, 1, 1);
}

DeviceBox glyphBounds(const GfxState& state, double x, double y)
{
    // Glyph ink rarely leaves the font's box; without one, a quarter em around the em square.
    double box[4] = {-0.25, -0.25, 1.25, 1.25};
    if (const std::shared_ptr<GfxFont>& font = state.getFont()) {
        const double* fontBox = font->getFontBBox();
        if (fontBox[2] > fontBox[0] && fontBox[3] > fontBox[1])
            std::copy(fontBox, fontBox + 4, box);
    }
    // Text space to user space, around the glyph's origin.
    const double* text = state.getTextMat();
    const double size = state.getFontSize();
    const double scale = state.getHorizScaling() * size;
    double userBox[4] = {0, 0, 0, 0};
    bool first = true;
    for (const auto& [u, v] :
         {std::pair{box[0], box[1]}, std::pair{box[2], box[1]}, std::pair{box[0], box[3]}, std::pair{box[2], box[3]}}) {
        const double ux = x + u * scale * text[0] + v * size * text[2];
        const double uy = y + u * scale * text[1] + v * size * text[3];
        userBox[0] = first ? ux : std::min(userBox[0], ux);
        userBox[1] = first ? uy : std::min(userBox[1], uy);
        userBox[2] = first ? ux : std::max(userBox[2], ux);
        userBox[3] = first ? uy : std::max(userBox[3], uy);
        first = false;
    }
    return userRectangleBounds(state, userBox[0], userBox[1], userBox[2], userBox[3])
        .grown(strokeReach(state, state.getLineWidth(), true));
}

DeviceBox clipBounds(const GfxState& state)
{
    DeviceBox box;
    state.getClipBBox(&box.xMin, &box.yMin, &box.xMax, &box.yMax);
    return box.intersection({0, 0, state.getPageWidth(), state.getPageHeight()});
}

} // namespace Pdf2Ps
