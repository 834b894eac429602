#pragma once

#include <algorithm>
#include <cmath>

namespace Pdf2Ps {

// An axis-aligned box in device space (page points, y down), as poppler gives clip boxes; an
// empty box has no area.
struct DeviceBox {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;

    bool isEmpty() const { return !(xMax > xMin && yMax > yMin); }
    bool overlaps(const DeviceBox& other) const
    {
        return !isEmpty() && !other.isEmpty() && xMin < other.xMax && other.xMin < xMax && yMin < other.yMax
               && other.yMin < yMax;
    }
    DeviceBox intersection(const DeviceBox& other) const
    {
        return {std::max(xMin, other.xMin), std::max(yMin, other.yMin), std::min(xMax, other.xMax),
                std::min(yMax, other.yMax)};
    }
    // The smallest box holding both; an empty side adds nothing.
    DeviceBox hull(const DeviceBox& other) const
    {
        if (isEmpty())
            return other;
        if (other.isEmpty())
            return *this;
        return {std::min(xMin, other.xMin), std::min(yMin, other.yMin), std::max(xMax, other.xMax),
                std::max(yMax, other.yMax)};
    }
    DeviceBox grown(double margin) const { return {xMin - margin, yMin - margin, xMax + margin, yMax + margin}; }
    // Grows the box to hold the point.
    void include(double x, double y)
    {
        xMin = std::min(xMin, x);
        yMin = std::min(yMin, y);
        xMax = std::max(xMax, x);
        yMax = std::max(yMax, y);
    }
    // A box around one point, to grow by `include`.
    static DeviceBox at(double x, double y) { return {x, y, x, y}; }
};

} // namespace Pdf2Ps
