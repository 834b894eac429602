#pragma once

#include "PopplerHeaders.h"

#include <vector>

namespace Pdf2Ps {

struct SampledStop {
    // 0 at the start of the shading's domain, 1 at its end.
    double position = 0;
    GfxColor color;
};

// Samples a shading's colour function into stops that a linear interpolation between them
// follows within 1/255 per component, at most 256 of them: a stitching function's bounds are
// stops, and intervals are halved where the function strays from the straight line.
std::vector<SampledStop> sampleStops(GfxUnivariateShading& shading);

} // namespace Pdf2Ps
