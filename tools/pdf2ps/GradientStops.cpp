#include "GradientStops.h"

#include <algorithm>
#include <cmath>

namespace Pdf2Ps {

namespace {

constexpr size_t maximumStops = 256;
constexpr double tolerance = 1.0 / 255;
// poppler's number for a stitching function.
constexpr int stitchingType = 3;

class StopSampler {
public:
    explicit StopSampler(GfxUnivariateShading& shading)
        : shading(shading), components(shading.getColorSpace()->getNComps())
    {}

    std::vector<SampledStop> sample()
    {
        const std::vector<double> breaks = breakPositions();
        SampledStop from = at(breaks.front());
        stops.push_back(from);
        for (size_t i = 1; i < breaks.size(); ++i) {
            const SampledStop to = at(breaks[i]);
            refine(from, to, 0);
            stops.push_back(to);
            from = to;
        }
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

    // A stitching function's bounds are where its colour may turn: they start as stops, so that
    // no straight line across one hides the turn.
    std::vector<double> breakPositions() const
    {
        std::vector<double> positions{0, 1};
        const double domainStart = shading.getDomain0();
        const double domainLength = shading.getDomain1() - domainStart;
        if (shading.getNFuncs() != 1 || shading.getFunc(0)->getType() != stitchingType || domainLength == 0)
            return positions;
        const auto& stitched = static_cast<const StitchingFunction&>(*shading.getFunc(0));
        for (int i = 1; i < stitched.getNumFuncs() && positions.size() < maximumStops / 2; ++i) {
            const double position = (stitched.getBounds()[i] - domainStart) / domainLength;
            if (position > 0 && position < 1)
                positions.push_back(position);
        }
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
        return positions;
    }

    bool onTheLine(const SampledStop& from, const SampledStop& to, double share) const
    {
        const SampledStop between = at(from.position + share * (to.position - from.position));
        for (int component = 0; component < components; ++component) {
            const double start = colToDbl(from.color.c[component]);
            const double expected = start + share * (colToDbl(to.color.c[component]) - start);
            if (std::abs(colToDbl(between.color.c[component]) - expected) > tolerance)
                return false;
        }
        return true;
    }

    // Three points, not the midpoint alone: a function can pass through the midpoint of the
    // line and stray on both sides of it.
    bool straight(const SampledStop& from, const SampledStop& to) const
    {
        return onTheLine(from, to, 0.5) && onTheLine(from, to, 0.25) && onTheLine(from, to, 0.75);
    }

    // Adds the stops strictly between `from` and `to`, in order. Depth 7 halves an interval at
    // most 128 times over the domain, which keeps within the stop budget.
    void refine(const SampledStop& from, const SampledStop& to, int depth)
    {
        const SampledStop middle = at((from.position + to.position) / 2);
        if (depth >= 7 || stops.size() + 2 > maximumStops || straight(from, to))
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
