#pragma once

#include "DeviceBox.h"

#include <vector>

namespace Pdf2Ps {

// The part of a page left to the next raster, as a few boxes: compositing objects far apart
// are rendered apart, not as the box around them all, which could be the whole page.
class PendingRegion {
public:
    // Boxes kept apart at most; more are merged where that grows the region least.
    static constexpr size_t maxBoxes = 8;

    // The box joins the region, merged with every box it overlaps.
    void add(const DeviceBox& box);
    bool overlaps(const DeviceBox& box) const;
    bool empty() const { return boxes.empty(); }
    // The region's boxes, none of them overlapping another; the region is empty after.
    std::vector<DeviceBox> take();

private:
    std::vector<DeviceBox> boxes;
};

} // namespace Pdf2Ps
