/*
 * Scans a coverage mask row by row and turns each run of non-zero samples into a closed rectangle
 * one pixel high. Any non-zero sample counts as fully covered, so isOneBitCoverage tells
 * beforehand whether the outline loses anything.
 */
#include "MaskOutline.h"

#include "drawing/Path.h"

#include <algorithm>

namespace Pdf2Ps {

SmartPtr<Drawing::Path> maskOutline(const std::vector<uint8_t>& coverage, int width, int height)
{
    auto path = Core::make<Drawing::Path>();
    for (int row = 0; row < height; ++row) {
        const uint8_t* samples = &coverage[static_cast<size_t>(row) * static_cast<size_t>(width)];
        for (int column = 0; column < width;) {
            if (samples[column] == 0) {
                ++column;
                continue;
            }
            // The run is half open: the samples 0, 255, 255, 0, 255 give rectangles from x 1 to 3
            // and from 4 to 5.
            const int start = column;
            while (column < width && samples[column] != 0)
                ++column;
            const auto left = static_cast<float>(start);
            const auto right = static_cast<float>(column);
            const auto top = static_cast<float>(row);
            const auto bottom = static_cast<float>(row + 1);
            path->moveTo(left, top);
            path->lineTo(right, top);
            path->lineTo(right, bottom);
            path->lineTo(left, bottom);
            path->close();
        }
    }
    return path->isEmpty() ? nullptr : path;
}

// An empty mask also counts as one-bit.
bool isOneBitCoverage(const std::vector<uint8_t>& coverage)
{
    return std::all_of(coverage.begin(), coverage.end(), [](uint8_t sample) { return sample == 0 || sample == 255; });
}

} // namespace Pdf2Ps
