/*
 * Scores two rendered pages by looking up each one's ink in the other and keeping the lower share,
 * so missing and extra ink both count.
 */
#include "pdf2ps/PageComparison.h"

#include <algorithm>

namespace kvpsTest {

namespace {

bool inked(const Rgb& colour, int tolerance)
{
    return !near(colour, Rgb{255, 255, 255}, tolerance);
}

// The share of `from`'s inked pixels that `to` matches nearby.
double inkFoundIn(const Raster& from, const Raster& to, int tolerance)
{
    long inkedPixels = 0;
    long matched = 0;
    for (int y = 0; y < from.height; ++y) {
        for (int x = 0; x < from.width; ++x) {
            const Rgb colour = from.pixel(x, y);
            if (!inked(colour, tolerance))
                continue;
            ++inkedPixels;
            bool found = false;
            // A solid box 40 pixels wide, moved 2 sideways, still finds 39 of its 40 columns:
            // 0.975.
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    found = nx >= 0 && ny >= 0 && nx < to.width && ny < to.height
                            && near(colour, to.pixel(nx, ny), tolerance);
                }
            }
            matched += found ? 1 : 0;
        }
    }
    // Without ink nothing can be missing, and a division by zero is avoided. A pure white page
    // against an inked one still scores 0, through the other direction.
    return inkedPixels == 0 ? 1.0 : static_cast<double>(matched) / static_cast<double>(inkedPixels);
}

} // namespace

double sharedInk(const Raster& a, const Raster& b, int tolerance)
{
    if (a.width != b.width || a.height != b.height)
        return 0;
    return std::min(inkFoundIn(a, b, tolerance), inkFoundIn(b, a, tolerance));
}

} // namespace kvpsTest
