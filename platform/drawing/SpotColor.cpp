/*
 * Shows a named ink on devices without it by mixing its substitute with paper according to the
 * tint. The constructor admits only tints from 0 to 1, and the conversions rely on that range.
 */
#include "drawing/SpotColor.h"

#include "core/Exception.h"
#include "drawing/CMYKColor.h"
#include "drawing/RGBColor.h"
#include "drawing/SeparationColorSpace.h"

#include <cmath>

namespace Drawing {

namespace {

float checkedTint(float tint)
{
    // Negated so that NaN is caught too: it fails both comparisons, whereas testing for below 0 or
    // above 1 would let it through.
    if (!(tint >= 0.0f && tint <= 1.0f))
        Core::raise(Core::InvalidArgumentException("a spot colour's tint must lie between 0 and 1"), __FILE__,
                    __LINE__);
    return tint;
}

// An 8-bit component of the RGB substitute at `tint`: paper at 0, the component itself at 1.
uint8_t atTint(uint8_t component, float tint)
{
    // For example, component 55 at tint 0.5 gives 255 - 0.5 * 200 = 155. With the tint in range
    // the result stays within 0 to 255, so the cast loses nothing.
    return static_cast<uint8_t>(std::lround(255.0 - tint * (255.0 - component)));
}

} // namespace

// The space is made from the member, since the parameter has been moved from; this needs colorName
// to stay declared before colorSpace.
SpotColor::SpotColor(Core::String colorName, ColorSubstitute substitute, float tint)
    : colorName(std::move(colorName)), substitute(substitute), tint(checkedTint(tint)),
      colorSpace(Core::make<SeparationColorSpace>(this->colorName))
{}

SmartPtr<ColorSpace> SpotColor::getColorSpace() const
{
    return colorSpace;
}

SmartPtr<Color> SpotColor::clone() const
{
    return Core::make<SpotColor>(*this);
}

SmartPtr<RGBColor> SpotColor::toRGB() const
{
    if (substitute.hasRGBSubstitute())
        return Core::make<RGBColor>(atTint(substitute.getR(), tint), atTint(substitute.getG(), tint),
                                    atTint(substitute.getB(), tint));
    // toCMYK() has already applied the tint, so it must not be applied again. It is called only
    // when there is a CMYK substitute, so it never falls back to the base conversion from here.
    if (substitute.hasCMYKSubstitute())
        return toCMYK()->toRGB();
    // Gives 255, white, at tint 0 and 0, black, at tint 1.
    const uint8_t grey = atTint(0, tint);
    return Core::make<RGBColor>(grey, grey, grey);
}

double SpotColor::getLuminance() const
{
    return toRGB()->getLuminance();
}

bool SpotColor::equals(const Color& other) const
{
    const auto* spot = dynamic_cast<const SpotColor*>(&other);
    return spot && spot->colorName == colorName && spot->substitute == substitute && spot->tint == tint;
}

SmartPtr<CMYKColor> SpotColor::toCMYK() const
{
    if (substitute.hasCMYKSubstitute())
        return Core::make<CMYKColor>(substitute.getC() * tint, substitute.getM() * tint, substitute.getY() * tint,
                                     substitute.getK() * tint);
    return Color::toCMYK();
}

} // namespace Drawing
