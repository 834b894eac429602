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

// How far a stroke reaches beyond its path: half the line, times the miter spike (square caps
// reach sqrt 2 half-widths), and a device pixel for the thinnest line.
double strokeReach(const GfxState& state, double lineWidth)
{
    const double spike = std::max(state.getMiterLimit(), std::sqrt(2.0));
    return 0.5 * std::max(0.0, lineWidth) * largestScale(state.getCTM()) * spike + 1;
}

} // namespace

DeviceBox userRectangleBounds(const GfxState& state, double xMin, double yMin, double xMax, double yMax)
{
    double x, y;
    state.transform(xMin, yMin, &x, &y);
    DeviceBox box = DeviceBox::at(x, y);
    for (const auto& [cornerX, cornerY] : {std::pair{xMax, yMin}, std::pair{xMin, yMax}, std::pair{xMax, yMax}}) {
        state.transform(cornerX, cornerY, &x, &y);
        box.include(x, y);
    }
    return box;
}

DeviceBox pathBounds(const GfxState& state, const GfxPath& path, bool stroked)
{
    std::optional<DeviceBox> box;
    for (int index = 0; index < path.getNumSubpaths(); ++index) {
        const GfxSubpath* subpath = path.getSubpath(index);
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
    return stroked ? box->grown(strokeReach(state, state.getLineWidth())) : *box;
}

DeviceBox unitSquareBounds(const GfxState& state)
{
    return userRectangleBounds(state, 0, 0, 1, 1);
}

DeviceBox glyphBounds(const GfxState& state, double x, double y)
{
    double box[4] = {-0.5, -0.5, 1.5, 1.5};
    if (const std::shared_ptr<GfxFont>& font = state.getFont()) {
        const double* fontBox = font->getFontBBox();
        box[0] = std::min(box[0], fontBox[0]);
        box[1] = std::min(box[1], fontBox[1]);
        box[2] = std::max(box[2], fontBox[2]);
        box[3] = std::max(box[3], fontBox[3]);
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
        .grown(strokeReach(state, state.getLineWidth()));
}

DeviceBox clipBounds(const GfxState& state)
{
    DeviceBox box;
    state.getClipBBox(&box.xMin, &box.yMin, &box.xMax, &box.yMax);
    return box.intersection({0, 0, state.getPageWidth(), state.getPageHeight()});
}

} // namespace Pdf2Ps
