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
    const double* ctm = state.getCTM();
    for (const auto& [userX, userY] : points) {
        const double x = ctm[0] * userX + ctm[2] * userY + ctm[4];
        const double y = ctm[1] * userX + ctm[3] * userY + ctm[5];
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
    // Asked for every glyph: the text matrix's linear part (size and scaling folded in), then the
    // CTM's, by hand.
    const double* text = state.getTextMat();
    const double* ctm = state.getCTM();
    const double size = state.getFontSize();
    const double scale = state.getHorizScaling() * size;
    const double a = scale * text[0], b = scale * text[1], c = size * text[2], d = size * text[3];
    const double da = ctm[0] * a + ctm[2] * b, db = ctm[1] * a + ctm[3] * b;
    const double dc = ctm[0] * c + ctm[2] * d, dd = ctm[1] * c + ctm[3] * d;
    const double originX = ctm[0] * x + ctm[2] * y + ctm[4];
    const double originY = ctm[1] * x + ctm[3] * y + ctm[5];
    DeviceBox bounds = DeviceBox::at(originX + da * box[0] + dc * box[1], originY + db * box[0] + dd * box[1]);
    for (const auto& [u, v] : {std::pair{box[2], box[1]}, std::pair{box[0], box[3]}, std::pair{box[2], box[3]}})
        bounds.include(originX + da * u + dc * v, originY + db * u + dd * v);
    return bounds.grown(strokeReach(state, state.getLineWidth(), true));
}

DeviceBox clipBounds(const GfxState& state)
{
    DeviceBox box;
    state.getClipBBox(&box.xMin, &box.yMin, &box.xMax, &box.yMax);
    return box.intersection({0, 0, state.getPageWidth(), state.getPageHeight()});
}

} // namespace Pdf2Ps
