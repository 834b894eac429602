// Tiling patterns: a cell's content drawn into a pattern cell of the library, once per colour an
// uncoloured cell is painted in, in copies shifted by whole steps where it reaches past a step.

#include "DrawingOutputDev.h"

#include "ObjectBounds.h"

#include "GfxColorConverter.h"
#include "GfxPathConverter.h"
#include "PageLayout.h"

#include "drawing/Color.h"
#include "drawing/IOutputContext.h"
#include "drawing/Path.h"
#include "drawing/PatternBrush.h"
#include "drawing/Stroke.h"

#include <algorithm>
#include <cmath>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a Matrix of its own at global scope.
using Drawing::Matrix;

namespace {

constexpr double stepSlack = 1e-6;
// Past this many copies a cell would cost more than a raster of the pattern's area.
constexpr int maxCellCopies = 64;

// How a cell (one step by one step from the box's lower left corner) is made of the content:
// content reaching past a step is part of the next cells too, so the cell holds a copy of it
// shifted back by one step for each step it reaches across.
struct CellLayout {
    PDFRectangle box;
    int columns;
    int rows;

    CellLayout(const double* bbox, double xStep, double yStep)
        : box(std::min(bbox[0], bbox[2]), std::min(bbox[1], bbox[3]), std::max(bbox[0], bbox[2]),
              std::max(bbox[1], bbox[3])),
          columns(copiesAcross(box.x2 - box.x1, xStep)), rows(copiesAcross(box.y2 - box.y1, yStep))
    {}

    static int copiesAcross(double extent, double step)
    {
        return static_cast<int>(std::clamp(std::ceil(extent / step - stepSlack), 1.0, double(maxCellCopies + 1)));
    }
    // The cell's own clip to its step covers the box when the two are the same.
    bool needsBoxClip(double xStep, double yStep) const
    {
        return std::abs(box.x2 - box.x1 - xStep) > stepSlack || std::abs(box.y2 - box.y1 - yStep) > stepSlack;
    }
};

} // namespace

bool DrawingOutputDev::tilingPatternFill(GfxState* state, Gfx* gfx, Catalog*, GfxTilingPattern* pattern,
                                         const double* patternToDevice, int, int, int, int, double xStep, double yStep)
{
    if (drawingSuppressed() || !(xStep > 0) || !(yStep > 0))
        return false;
    const CellLayout layout(pattern->getBBox(), xStep, yStep);
    if (layout.columns * layout.rows > maxCellCopies) {
        // On a page such a pattern is a raster of its area: poppler would repeat the cell tile
        // by tile, tens of thousands of times for a cell far larger than its step.
        if (!rasterizer)
            return false;
        deferToRaster(clipBounds(*state));
        return true;
    }
    if (!drawsNow(state, clipAreaCoverage(*state)))
        return true;
    // poppler has set the fill to the colour an uncoloured cell is painted in.
    SmartPtr<Color> paint;
    if (pattern->getPaintType() == 2) {
        paint = GfxColorConverter::convert(state->getFillColorSpace(), *state->getFillColor());
        if (!paint)
            return true;
    }
    const SmartPtr<IOutputContext> cell =
        target->createPatternOutputContext(static_cast<float>(xStep), static_cast<float>(yStep));
    const PDFRectangle* boxClip = layout.needsBoxClip(xStep, yStep) ? &layout.box : nullptr;
    Matrix cellToPattern;
    // Copies of cells further up and right are painted later, as tiles are; the cell's own
    // content is the last.
    for (int row = layout.rows - 1; row >= 0; --row) {
        for (int column = layout.columns - 1; column >= 0; --column) {
            // A cell has no pages: its layout is never asked. Each copy starts with no clip.
            PageLayout cellLayout{PaperChoice{}};
            DrawingOutputDev cellDevice(cell, document, cellLayout, fonts, warnings);
            cellDevice.uncolouredPaint = paint;
            const double x = layout.box.x1 + column * xStep;
            const double y = layout.box.y1 + row * yStep;
            const PDFRectangle copyBox(x, y, x + xStep, y + yStep);
            Gfx cellContent(&document, &cellDevice, pattern->getResDict(), &copyBox, boxClip, nullptr, nullptr, gfx);
            // The cell's space is where the nested interpreter of the unshifted copy starts, from
            // pattern space.
            cellToPattern = convertMatrix(cellContent.getState()->getCTM());
            if (!cellToPattern.isInvertible())
                return true;
            cellToPattern.invert();
            cellContent.display(pattern->getContentStream());
        }
    }

    drawObject([&] {
        auto brush = Core::make<PatternBrush>(cell);
        // poppler hands the pattern matrix over relative to the current CTM.
        brush->setMatrix(
            compose(compose(cellToPattern, convertMatrix(patternToDevice)), convertMatrix(state->getCTM())));
        double xMin, yMin, xMax, yMax;
        state->getClipBBox(&xMin, &yMin, &xMax, &yMax);
        auto area = Core::make<Path>();
        area->moveTo(static_cast<float>(xMin), static_cast<float>(yMin));
        area->lineTo(static_cast<float>(xMax), static_cast<float>(yMin));
        area->lineTo(static_cast<float>(xMax), static_cast<float>(yMax));
        area->lineTo(static_cast<float>(xMin), static_cast<float>(yMax));
        area->close();
        applyClip();
        target->setTransform(pageToSheet);
        // The fill covers the clip box, in device space.
        target->setFill(brush);
        target->setStroke(nullptr);
        target->drawPath(area);
    });
    return true;
}

} // namespace Pdf2Ps
