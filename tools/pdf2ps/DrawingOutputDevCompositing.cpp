// Compositing: soft masks, groups and clips to a stroke's outline kept on the converter's own
// stack; translucent objects on blank paper flattened over white; everything else left to a
// raster of its region, which the PDF's renderer paints with the whole page's content.

#include "DrawingOutputDev.h"

#include "GfxPathConverter.h"
#include "ObjectBounds.h"
#include "RegionRasterizer.h"
#include "Warnings.h"

#include "drawing/IOutputContext.h"
#include "drawing/Image.h"
#include "drawing/Path.h"

#include <string>
#include <utility>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a Matrix of its own at global scope.
using Drawing::Matrix;

namespace {

// Renders during a page before later ones wait for its end.
constexpr int rendersBeforePageEnd = 8;

// A pattern cell is no part of a page: no raster of it can be rendered.
void warnOfCompositingInCell(Warnings& warnings)
{
    warnings.warn("compositing in a pattern cell drawn as Normal, translucency flattened over white", "");
}

} // namespace

DrawingOutputDev::Coverage DrawingOutputDev::clipAreaCoverage(const GfxState& state)
{
    Coverage coverage;
    coverage.box = clipBounds(state);
    coverage.opacity = state.getFillOpacity();
    coverage.flattenable = false;
    return coverage;
}

bool DrawingOutputDev::drawsNow(GfxState* state, const Coverage& coverage)
{
    if (drawingSuppressed() || (coverage.opacity <= 0 && !coverage.graded))
        return false;
    const DeviceBox area = coverage.box.intersection(clipBounds(*state));
    const bool blended = state->getBlendMode() != gfxBlendNormal || softMask;
    if (!blended && coverage.opacity >= 1 && !coverage.graded) {
        if (pendingRegion.overlaps(area))
            flushPendingRegion(false);
        if (!coverage.opaqueWhite)
            markPainted(area);
        return true;
    }
    if (!rasterizer) {
        warnOfCompositingInCell(warnings);
        return true;
    }
    const bool flattenable = !blended && coverage.flattenable;
    if (flattenable && !paintedCells.anyPainted(area)) {
        markPainted(area);
        return true;
    }
    deferToRaster(area);
    return false;
}

void DrawingOutputDev::deferToRaster(const DeviceBox& area)
{
    if (area.isEmpty())
        return;
    paintedCells.mark(area);
    pendingRegion.add(area);
}

void DrawingOutputDev::markPainted(const DeviceBox& area)
{
    if (inTextOperator)
        textOperatorArea = textOperatorArea.hull(area);
    else
        paintedCells.mark(area);
}

void DrawingOutputDev::beginStringOp(GfxState*)
{
    inTextOperator = true;
}

void DrawingOutputDev::endStringOp(GfxState*)
{
    inTextOperator = false;
    paintedCells.mark(std::exchange(textOperatorArea, DeviceBox{}));
}

void DrawingOutputDev::flushPendingRegion(bool pageEnds)
{
    if (pendingRegion.empty() || (!pageEnds && rendersOnPage >= rendersBeforePageEnd))
        return;
    ++rendersOnPage;
    // The glyphs of the string so far come before the raster in the page's order.
    flushGlyphRun();
    const std::vector<DeviceBox> boxes = pendingRegion.take();
    for (size_t index = 0; index < boxes.size(); ++index)
        placeRaster(rasterizer->render(pageNumber, boxes[index],
                                       "raster-region-p" + std::to_string(pageNumber) + "-"
                                           + std::to_string(rendersOnPage) + "-" + std::to_string(index)));
}

void DrawingOutputDev::placeRaster(const std::optional<RegionRaster>& raster)
{
    if (!raster)
        return;
    if (raster->cutShort)
        warnings.warn("raster region cut short, part of it is missing",
                      "the renders of page " + std::to_string(pageNumber) + " took longer than allowed");
    drawObject([&] {
        const PixelSize size = raster->image->getPixelSize();
        const DeviceBox& at = raster->placement;
        const Matrix pixelsToDevice(static_cast<float>((at.xMax - at.xMin) / size.width), 0, 0,
                                    static_cast<float>((at.yMax - at.yMin) / size.height), static_cast<float>(at.xMin),
                                    static_cast<float>(at.yMin));
        // The raster holds the region's final look, clip included: it is placed unclipped, and
        // the clip in force is set again for the next object.
        target->setClip({});
        clipChanged = true;
        target->setTransform(compose(pixelsToDevice, pageToSheet));
        target->drawImage(raster->image, 0, 0, static_cast<float>(size.width), static_cast<float>(size.height), 0);
    });
}

bool DrawingOutputDev::groupNeedsCompositing(bool knockout) const
{
    if (knockout)
        return true;
    if (savedLevels.empty())
        return false;
    const SavedLevel& outside = savedLevels.back();
    return outside.fillOpacity < 1 || outside.blendMode != gfxBlendNormal || outside.softMask;
}

void DrawingOutputDev::beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace*, bool, bool knockout,
                                              bool forSoftMask)
{
    // A soft mask's content is never drawn; a group that needs compositing as a whole goes to a
    // raster whole; any other is drawn through, object by object.
    bool suppressed = forSoftMask;
    if (!forSoftMask && !drawingSuppressed() && groupNeedsCompositing(knockout)) {
        if (!rasterizer) {
            warnOfCompositingInCell(warnings);
        } else {
            deferToRaster(
                userRectangleBounds(*state, bbox[0], bbox[1], bbox[2], bbox[3]).intersection(clipBounds(*state)));
            suppressed = true;
        }
    }
    groupIsSuppressed.push_back(suppressed);
    if (suppressed)
        ++suppressedGroupDepth;
}

void DrawingOutputDev::endTransparencyGroup(GfxState*)
{
    if (groupIsSuppressed.empty())
        return;
    if (groupIsSuppressed.back())
        --suppressedGroupDepth;
    groupIsSuppressed.pop_back();
}

void DrawingOutputDev::setSoftMask(GfxState*, const double*, bool, Function*, GfxColor*)
{
    softMask = true;
}

void DrawingOutputDev::clearSoftMask(GfxState*)
{
    softMask = false;
}

// poppler fills the pattern through the stroke's outline next, until the level is restored.
void DrawingOutputDev::clipToStrokePath(GfxState* state)
{
    if (drawingSuppressed())
        return;
    if (!rasterizer) {
        warnings.warn("clip to a stroke outline in a pattern cell ignored", "");
        return;
    }
    deferToRaster(pathBounds(*state, *state->getPath(), true).intersection(clipBounds(*state)));
    rasterOnlyLevel = true;
}

} // namespace Pdf2Ps
