#pragma once

#include "PopplerHeaders.h"

#include "core/SmartPtr.h"

namespace Drawing {
class Color;
}

namespace Pdf2Ps {

// Turns a PDF colour into a colour of the drawing library: grey, RGB and CMYK as they are,
// ICC-based colours as the device space of their component count, CIE-based ones as RGB, indexed
// ones through their base, a separation as a spot colour and DeviceN through its alternate.
// Null means "no paint" (the separation None, a pattern space).
class GfxColorConverter {
public:
    static SmartPtr<Drawing::Color> convert(GfxColorSpace* space, const GfxColor& color);
    // The same, with separations always through their alternate: for colours that mix with
    // others (gradient stops), which a spot colour cannot.
    static SmartPtr<Drawing::Color> convertProcess(GfxColorSpace* space, const GfxColor& color);
    // Paper white: painting it opaquely on blank paper changes nothing.
    static bool isWhite(GfxColorSpace* space, const GfxColor& color);

private:
    enum class SpotUse { SpotInk, AlternateOnly };
    static SmartPtr<Drawing::Color> convertAs(GfxColorSpace* space, const GfxColor& color, SpotUse spotUse);
    static SmartPtr<Drawing::Color> separation(GfxSeparationColorSpace* space, const GfxColor& color, SpotUse spotUse);
    static SmartPtr<Drawing::Color> throughFunction(GfxColorSpace* alternate, const Function* function,
                                                    const double* input, SpotUse spotUse);
};

} // namespace Pdf2Ps
