#pragma once

#include "DeviceBox.h"

#include <vector>

namespace Pdf2Ps {

// Which parts of a page something has been painted on, on a grid of 4-point cells: an object
// flattened over white is exact only where the page is still blank paper.
class PaintedCells {
public:
    // A blank page of the given size in points.
    void reset(double pageWidth, double pageHeight);
    void mark(const DeviceBox& box);
    bool anyPainted(const DeviceBox& box) const;

private:
    struct CellRange {
        int firstColumn;
        int firstRow;
        int lastColumn;
        int lastRow;
        bool empty() const { return firstColumn > lastColumn || firstRow > lastRow; }
    };
    CellRange cellsUnder(const DeviceBox& box) const;

    static constexpr double cellSize = 4;
    int columns = 0;
    int rows = 0;
    std::vector<bool> painted;
};

} // namespace Pdf2Ps
