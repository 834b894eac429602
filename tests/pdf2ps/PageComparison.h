#pragma once

#include "support/Ghostscript.h"

namespace kvpsTest {

// How much of one page's ink the other page has too: the share of inked pixels (not white
// within the tolerance) of either page that find a pixel within `tolerance` levels per channel
// at most one pixel away on the other page; the smaller of the two shares. Pages of different
// sizes score 0; two blank pages score 1.
double sharedInk(const Raster& a, const Raster& b, int tolerance = 24);

} // namespace kvpsTest
