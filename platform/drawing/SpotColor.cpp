#include "drawing/SpotColor.h"

#include "drawing/CMYKColor.h"
#include "drawing/RGBColor.h"
#include "drawing/SeparationColorSpace.h"

namespace Drawing {

SpotColor::SpotColor(Core::String colorName, ColorSubstitute substitute)
    : colorName(std::move(colorName)), substitute(substitute),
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
        return Core::make<RGBColor>(substitute.getR(), substitute.getG(), substitute.getB());
    if (substitute.hasCMYKSubstitute())
        return toCMYK()->toRGB();
    return Core::make<RGBColor>(0, 0, 0);
}

double SpotColor::getLuminance() const
{
    return toRGB()->getLuminance();
}

bool SpotColor::equals(const Color& other) const
{
    const auto* spot = dynamic_cast<const SpotColor*>(&other);
    return spot && spot->colorName == colorName && spot->substitute == substitute;
}

SmartPtr<CMYKColor> SpotColor::toCMYK() const
{
    if (substitute.hasCMYKSubstitute())
        return Core::make<CMYKColor>(substitute.getC(), substitute.getM(), substitute.getY(), substitute.getK());
    return Color::toCMYK();
}

} // namespace Drawing
