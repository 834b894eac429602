/*
 * Keeps one painted flag per grid cell of a page, row after row in a single vector. Marking and
 * asking both turn their box into an inclusive range of cells through the same function, so they
 * agree on what a box covers. reset sizes the grid and has to come first: before it there are no
 * cells, and marking does nothing.
 */
#include "PaintedCells.h"

#include <algorithm>
#include <cmath>

namespace Pdf2Ps {

namespace {

// A page is at most 14,400 points a side; a larger size is taken as that.
int cellCount(double length, double cellSize)
{
    // Infinite and NaN sizes count as 0, and even then the page gets one cell. A length of 10
    // makes three cells of 4.
    const double clamped = std::isfinite(length) ? std::clamp(length, 0.0, 14400.0) : 0.0;
    return std::max(1, static_cast<int>(std::ceil(clamped / cellSize)));
}

int cellIndex(double coordinate, double cellSize, int count)
{
    // Clamped while still a double, since converting an out-of-range double to int is undefined.
    // The results -1 and count stand for positions before and past the grid.
    const double cell = std::floor(coordinate / cellSize);
    return static_cast<int>(std::clamp(cell, -1.0, static_cast<double>(count)));
}

} // namespace

void PaintedCells::reset(double pageWidth, double pageHeight)
{
    columns = cellCount(pageWidth, cellSize);
    rows = cellCount(pageHeight, cellSize);
    painted.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), false);
}

// A box wholly off the page comes out with its first cell after its last, which is an empty range.
// A box from x = 4 to 8 covers column 1 only: the far edge is moved just below 8 before the
// division, where 8 itself would give column 2.
PaintedCells::CellRange PaintedCells::cellsUnder(const DeviceBox& box) const
{
    // One infinite or NaN coordinate is enough to make the sum non-finite, so a single test covers
    // all four.
    if (box.isEmpty() || !std::isfinite(box.xMin + box.yMin + box.xMax + box.yMax))
        return {0, 0, -1, -1};
    // A cell the box only touches at its edge is not under it.
    return {std::max(0, cellIndex(box.xMin, cellSize, columns)), std::max(0, cellIndex(box.yMin, cellSize, rows)),
            std::min(columns - 1, cellIndex(std::nextafter(box.xMax, box.xMin), cellSize, columns)),
            std::min(rows - 1, cellIndex(std::nextafter(box.yMax, box.yMin), cellSize, rows))};
}

void PaintedCells::mark(const DeviceBox& box)
{
    const CellRange range = cellsUnder(box);
    if (range.empty())
        return;
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        const auto rowStart = painted.begin() + static_cast<long>(row) * columns;
        std::fill(rowStart + range.firstColumn, rowStart + range.lastColumn + 1, true);
    }
}

bool PaintedCells::anyPainted(const DeviceBox& box) const
{
    const CellRange range = cellsUnder(box);
    // An empty range needs no test here: either no row is visited or each row's span has no cells.
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        const auto rowStart = painted.begin() + static_cast<long>(row) * columns;
        if (std::any_of(rowStart + range.firstColumn, rowStart + range.lastColumn + 1, [](bool cell) { return cell; }))
            return true;
    }
    return false;
}

} // namespace Pdf2Ps
