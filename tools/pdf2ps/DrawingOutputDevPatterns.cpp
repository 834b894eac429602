// Tiling patterns: a coloured cell drawn once into a pattern cell of the library.

#include "DrawingOutputDev.h"

#include "GfxPathConverter.h"
#include "PageLayout.h"

#include "drawing/IOutputContext.h"
#include "drawing/Path.h"
#include "drawing/PatternBrush.h"
#include "drawing/Stroke.h"

#include <cmath>

using namespace Drawing;

namespace Pdf2Ps {

// poppler declares a Matrix of its own at global scope.
using Drawing::Matrix;

// Uncoloured patterns (a cell per colour) and cells whose box exceeds their step (copies shifted
// by a step) plug in here; until then poppler repeats those cells itself, tile by tile.
bool DrawingOutputDev::tilingPatternFill(GfxState* state, Gfx* gfx, Catalog*, GfxTilingPattern* pattern,
                                         const double* patternToDevice, int, int, int, int, double xStep, double yStep)
{
    const double* box = pattern->getBBox();
    constexpr double slack = 1e-6;
    if (drawingSuppressed() || pattern->getPaintType() != 1 || !(xStep > 0) || !(yStep > 0)
        || box[2] - box[0] > xStep + slack || box[3] - box[1] > yStep + slack)
        return false;
    const SmartPtr<IOutputContext> cell =
        target->createPatternOutputContext(static_cast<float>(xStep), static_cast<float>(yStep));
    // A cell has no pages: its layout is never asked.
    PageLayout cellLayout{PaperChoice{}};
    DrawingOutputDev cellDevice(cell, document, cellLayout, fonts, warnings);
    const PDFRectangle cellBox(box[0], box[1], box[0] + xStep, box[1] + yStep);
    Gfx cellContent(&document, &cellDevice, pattern->getResDict(), &cellBox, nullptr, nullptr, nullptr, gfx);
    // The cell's space is where the nested interpreter starts, from pattern space.
    Matrix cellToPattern = convertMatrix(cellContent.getState()->getCTM());
    if (!cellToPattern.isInvertible())
        return true;
    cellToPattern.invert();
    cellContent.display(pattern->getContentStream());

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
