#include "GradientStops.h"

#include <cmath>

namespace Pdf2Ps {

namespace {

constexpr size_t maximumStops = 256;
constexpr double tolerance = 1.0 / 255;

class StopSampler {
public:
    explicit StopSampler(GfxUnivariateShading& shading)
        : shading(shading), components(shading.getColorSpace()->getNComps())
    {}

    std::vector<SampledStop> sample()
    {
        const SampledStop first = at(0);
        const SampledStop last = at(1);
        stops.push_back(first);
        refine(first, last, 0);
        stops.push_back(last);
        return std::move(stops);
    }

private:
    SampledStop at(double position) const
    {
        SampledStop stop;
        stop.position = position;
        const double t = shading.getDomain0() + position * (shading.getDomain1() - shading.getDomain0());
        shading.getColor(t, &stop.color);
        return stop;
    }

    bool straight(const SampledStop& from, const SampledStop& middle, const SampledStop& to) const
    {
        for (int component = 0; component < components; ++component) {
            const double expected = (colToDbl(from.color.c[component]) + colToDbl(to.color.c[component])) / 2;
            if (std::abs(colToDbl(middle.color.c[component]) - expected) > tolerance)
                return false;
        }
        return true;
    }

    // Adds the stops strictly between `from` and `to`, in order. Depth 7 halves an interval at
    // most 128 times over the domain, which keeps within the stop budget.
    void refine(const SampledStop& from, const SampledStop& to, int depth)
    {
        const SampledStop middle = at((from.position + to.position) / 2);
        if (depth >= 7 || stops.size() + 2 > maximumStops || straight(from, middle, to))
            return;
        refine(from, middle, depth + 1);
        stops.push_back(middle);
        refine(middle, to, depth + 1);
    }

    GfxUnivariateShading& shading;
    int components;
    std::vector<SampledStop> stops;
};

} // namespace

std::vector<SampledStop> sampleStops(GfxUnivariateShading& shading)
{
    return StopSampler(shading).sample();
}

} // namespace Pdf2Ps
