#pragma once

#include "core/SmartPtr.h"

#include <cstdint>
#include <vector>

namespace Drawing {
class Path;
}

namespace Pdf2Ps {

// The area a one-bit mask covers, as rectangles of whole pixels: one per run of covered pixels
// in a row, in pixel units (row 0 at y 0). Filled, it paints what the mask paints; as a clip it
// shows an image only there, without the flattening over paper that alpha samples get. Null when
// nothing is covered.
SmartPtr<Drawing::Path> maskOutline(const std::vector<uint8_t>& coverage, int width, int height);

// True when every sample is 0 or 255: such a mask is exact as an outline.
bool isOneBitCoverage(const std::vector<uint8_t>& coverage);

} // namespace Pdf2Ps
