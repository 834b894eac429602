#pragma once

#include "core/String.h"
#include "drawing/Color.h"
#include "drawing/ColorSubstitute.h"

namespace Drawing {

class SeparationColorSpace;

// A named ink at full tint, with the substitute that devices without the ink show instead.
class SpotColor : public Color {
public:
    SpotColor(Core::String colorName, ColorSubstitute substitute);

    SmartPtr<ColorSpace> getColorSpace() const override;
    SmartPtr<Color> clone() const override;
    // The RGB substitute when there is one, else the CMYK one converted; with neither, black,
    // as a full tint of an unknown ink is shown.
    SmartPtr<RGBColor> toRGB() const override;
    double getLuminance() const override;
    bool equals(const Color& other) const override;
    // The CMYK substitute when there is one, else the RGB one converted.
    SmartPtr<CMYKColor> toCMYK() const override;

    const Core::String& getColorName() const noexcept { return colorName; }
    ColorSubstitute getColorSubstitute() const noexcept { return substitute; }

private:
    Core::String colorName;
    ColorSubstitute substitute;
    SmartPtr<SeparationColorSpace> colorSpace;
};

} // namespace Drawing
