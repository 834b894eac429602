/*
 * Reduces a poppler colour and its colour space to one drawing-library colour by peeling off
 * layers. Both public conversions enter the same recursive dispatch on the space's mode and differ
 * only in the spot-use flag they pass down. Indexed and DeviceN spaces, and separations that need
 * their alternate, compute a colour in an inner space and send it back through the dispatch, until
 * a device, CIE or ICC space yields the result or null stands for no paint. Nothing is kept
 * between calls.
 */
#include "GfxColorConverter.h"

#include "drawing/CMYKColor.h"
#include "drawing/ColorSpace.h"
#include "drawing/ColorSubstitute.h"
#include "drawing/GrayScaleColor.h"
#include "drawing/RGBColor.h"
#include "drawing/SpotColor.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Drawing;

namespace Pdf2Ps {

namespace {

// Components beyond the ends are pulled to the nearest one, so callers can scale the result
// without overflowing: 1.2 gives 1 and -0.1 gives 0.
double unit(GfxColorComp component)
{
    return std::clamp(colToDbl(component), 0.0, 1.0);
}

// Rounds to the nearest step instead of truncating: 0.5 gives 127.5 and so 128.
uint8_t byte(GfxColorComp component)
{
    return static_cast<uint8_t>(std::lround(unit(component) * 255));
}

SmartPtr<Color> gray(double level)
{
    return Core::make<GrayScaleColor>(static_cast<uint8_t>(std::lround(std::clamp(level, 0.0, 1.0) * 255)));
}

// Null for a count other than 1, 3 or 4; the ICC case relies on that to fall back to RGB. RGB is
// rounded to bytes, while CMYK keeps its fractions.
SmartPtr<Color> fromComponents(int count, const GfxColor& color)
{
    switch (count) {
    case 1:
        return gray(colToDbl(color.c[0]));
    case 3:
        return Core::make<RGBColor>(byte(color.c[0]), byte(color.c[1]), byte(color.c[2]));
    case 4:
        return Core::make<CMYKColor>(unit(color.c[0]), unit(color.c[1]), unit(color.c[2]), unit(color.c[3]));
    default:
        return nullptr;
    }
}

SmartPtr<Color> asRGB(GfxColorSpace* space, const GfxColor& color)
{
    GfxRGB rgb;
    space->getRGB(&color, &rgb);
    return Core::make<RGBColor>(byte(rgb.r), byte(rgb.g), byte(rgb.b));
}

// The palette entry, scaled into the base space's ranges as poppler does (its own
// mapColorToBase is not exported).
GfxColor baseColorOf(GfxIndexedColorSpace& indexed, const GfxColor& color)
{
    GfxColorSpace* base = indexed.getBase();
    const int components = base->getNComps();
    std::array<double, gfxColorMaxComps> low{};
    std::array<double, gfxColorMaxComps> range{};
    base->getDefaultRanges(low.data(), range.data(), indexed.getIndexHigh());
    // The component is the index itself, not a fraction. Clamping keeps the read inside the
    // palette, whose entries lie end to end: with three components, entry 2 starts at byte 6.
    const int index = std::clamp(static_cast<int>(std::lround(colToDbl(color.c[0]))), 0, indexed.getIndexHigh());
    const unsigned char* entry = indexed.getLookup() + index * components;
    GfxColor result;
    // A palette byte spans its component's whole range: with low -100 and range 200, byte 51 is
    // 0.2 of the way and gives -60.
    for (int component = 0; component < components; ++component)
        result.c[component] = dblToCol(low[component] + entry[component] / 255.0 * range[component]);
    return result;
}

} // namespace

SmartPtr<Color> GfxColorConverter::convert(GfxColorSpace* space, const GfxColor& color)
{
    return convertAs(space, color, SpotUse::SpotInk);
}

SmartPtr<Color> GfxColorConverter::convertProcess(GfxColorSpace* space, const GfxColor& color)
{
    return convertAs(space, color, SpotUse::AlternateOnly);
}

SmartPtr<Color> GfxColorConverter::convertAs(GfxColorSpace* space, const GfxColor& color, SpotUse spotUse)
{
    switch (space->getMode()) {
    case csDeviceGray:
    case csCalGray: {
        GfxGray level;
        space->getGray(&color, &level);
        return gray(colToDbl(level));
    }
    case csDeviceRGB:
    case csCalRGB:
    case csLab:
        return asRGB(space, color);
    case csDeviceCMYK:
        return fromComponents(4, color);
    case csICCBased: {
        // The components as they are, in the device space of their count: what the page asked
        // for, without a profile conversion the printer would do again.
        SmartPtr<Color> device = fromComponents(space->getNComps(), color);
        return device ? device : asRGB(space, color);
    }
    case csIndexed: {
        // The flag goes on unchanged, so a palette over a separation can still give a spot colour.
        auto* indexed = static_cast<GfxIndexedColorSpace*>(space);
        return convertAs(indexed->getBase(), baseColorOf(*indexed, color), spotUse);
    }
    case csSeparation:
        return separation(static_cast<GfxSeparationColorSpace*>(space), color, spotUse);
    case csDeviceN: {
        auto* deviceN = static_cast<GfxDeviceNColorSpace*>(space);
        std::array<double, gfxColorMaxComps> input{};
        for (int index = 0; index < deviceN->getNComps(); ++index)
            input[index] = colToDbl(color.c[index]);
        return throughFunction(deviceN->getAlt(), deviceN->getTintTransformFunc(), input.data(), spotUse);
    }
    case csPattern:
        return nullptr;
    }
    // Reached for a mode without a case above; poppler's own RGB conversion covers it.
    return asRGB(space, color);
}

SmartPtr<Color> GfxColorConverter::separation(GfxSeparationColorSpace* space, const GfxColor& color, SpotUse spotUse)
{
    const std::string name = space->getName()->toStr();
    // Tested before a tint function runs, since None leaves no mark whatever its tint.
    if (name == "None")
        return nullptr;
    const double tint = std::clamp(colToDbl(color.c[0]), 0.0, 1.0);
    // All addresses every ink at once, so it cannot become one named spot colour and takes the
    // alternate at its actual tint.
    if (spotUse == SpotUse::AlternateOnly || name == "All")
        return throughFunction(space->getAlt(), space->getFunc(), &tint, SpotUse::AlternateOnly);
    // Evaluated at 1 because the spot colour carries the tint itself: with a tint of 0.4, using
    // 0.4 here too would lighten the substitute twice.
    const double fullTint = 1;
    const SmartPtr<Color> alternate =
        throughFunction(space->getAlt(), space->getFunc(), &fullTint, SpotUse::AlternateOnly);
    // The substitute in the alternate's own kind only, so that an interpreter without the ink
    // shows what the PDF's alternate shows (its CMYK is not the plain conversion to RGB).
    ColorSubstitute substitute;
    if (alternate && alternate->getColorSpaceKind() == Drawing::ColorSpaceCMYK) {
        const SmartPtr<CMYKColor> cmyk = alternate->toCMYK();
        substitute.setCMYK(cmyk->getC(), cmyk->getM(), cmyk->getY(), cmyk->getK());
    } else if (alternate) {
        const SmartPtr<RGBColor> rgb = alternate->toRGB();
        substitute.setRGB(rgb->getR(), rgb->getG(), rgb->getB());
    }
    // The ink at the PDF's tint; its substitute is the alternate at full tint, scaled by the tint.
    return Core::make<SpotColor>(Core::String(name), substitute, static_cast<float>(tint));
}

SmartPtr<Color> GfxColorConverter::throughFunction(GfxColorSpace* alternate, const Function* function,
                                                   const double* input, SpotUse spotUse)
{
    std::array<double, gfxColorMaxComps> output{};
    function->transform(input, output.data());
    GfxColor alternateColor;
    // An infinite or NaN result becomes 0, because casting it to poppler's fixed-point component
    // would be undefined.
    for (int index = 0; index < alternate->getNComps(); ++index)
        alternateColor.c[index] = dblToCol(std::isfinite(output[index]) ? output[index] : 0);
    return convertAs(alternate, alternateColor, spotUse);
}

bool GfxColorConverter::isWhite(GfxColorSpace* space, const GfxColor& color)
{
    // Asked for every object drawn: poppler's own conversion makes nothing.
    GfxRGB rgb;
    // The comparison is exact: one channel a single fixed-point step below full is enough for the
    // colour not to count as white.
    space->getRGB(&color, &rgb);
    return rgb.r == gfxColorComp1 && rgb.g == gfxColorComp1 && rgb.b == gfxColorComp1;
}

} // namespace Pdf2Ps
