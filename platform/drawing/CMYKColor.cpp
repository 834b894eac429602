/*
 * Keeps a colour as four ink coverages, checked on construction, and converts it on request.
 * Luminance is taken from the RGB form, so it reflects channels already rounded to 8 bits.
 * Conversion to CMYK copies the inks exactly instead of going through RGB as the base class does.
 */
#include "drawing/CMYKColor.h"

#include "core/Exception.h"
#include "drawing/ColorSpace.h"
#include "drawing/RGBColor.h"

#include <cmath>
#include <initializer_list>

namespace Drawing {

namespace {

uint8_t channel(double ink, double black)
{
    // Ink 0.5 with black 0.2 gives 255 * 0.5 * 0.8 = 102. Arguments from 0 to 1 keep the result
    // within a byte.
    return static_cast<uint8_t>(std::lround(255.0 * (1.0 - ink) * (1.0 - black)));
}

} // namespace

CMYKColor::CMYKColor(double cyan, double magenta, double yellow, double black)
    : cyan(cyan), magenta(magenta), yellow(yellow), black(black)
{
    checkComponents(cyan, magenta, yellow, black);
}

// ColorSubstitute calls this too, so both accept the same range.
void CMYKColor::checkComponents(double cyan, double magenta, double yellow, double black)
{
    for (const double value : {cyan, magenta, yellow, black})
        if (!(value >= 0.0 && value <= 1.0))
            Core::raise(Core::InvalidArgumentException("CMYK components must lie between 0 and 1"), __FILE__, __LINE__);
}

SmartPtr<ColorSpace> CMYKColor::getColorSpace() const
{
    return ColorSpace::cmyk();
}

int CMYKColor::getColorSpaceKind() const
{
    return ColorSpaceCMYK;
}

SmartPtr<Color> CMYKColor::clone() const
{
    return Core::make<CMYKColor>(*this);
}

SmartPtr<RGBColor> CMYKColor::toRGB() const
{
    return Core::make<RGBColor>(channel(cyan, black), channel(magenta, black), channel(yellow, black));
}

double CMYKColor::getLuminance() const
{
    return toRGB()->getLuminance();
}

bool CMYKColor::equals(const Color& other) const
{
    const auto* cmyk = dynamic_cast<const CMYKColor*>(&other);
    // Components are compared exactly, without tolerance; a colour of another class fails the cast
    // and is unequal.
    return cmyk && cmyk->cyan == cyan && cmyk->magenta == magenta && cmyk->yellow == yellow && cmyk->black == black;
}

SmartPtr<CMYKColor> CMYKColor::toCMYK() const
{
    return Core::make<CMYKColor>(*this);
}

} // namespace Drawing
