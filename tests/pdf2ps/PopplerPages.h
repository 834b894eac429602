#pragma once

#include "support/Ghostscript.h"

#include <string>
#include <vector>

namespace kvpsTest {

// The pages of a PDF as poppler's own renderer draws them (pdftoppm at 72 dpi, anti-aliasing
// off): the second reference the converted pages are held against, beside Ghostscript's
// rendering of the same PDF. A failure or any message of the renderer fails the running test
// and gives no pages.
std::vector<Raster> popplerPagesOrFail(const std::string& pdf);

} // namespace kvpsTest
