#pragma once

#include "core/String.h"
#include "drawing/Color.h"
#include "drawing/ColorSubstitute.h"

namespace Drawing {

class SeparationColorSpace;

// A named ink at a tint, with the substitute that devices without the ink show instead.
//
// The tint is the share of full ink, from 0 (none: paper) to 1 (full ink, the default). A device
// with the ink's plate inks it at that tint; one without shows the substitute through the tint
// transform: an RGB substitute's components c become 1 - tint (1 - c), a CMYK substitute's inks
// are scaled by the tint, so tint 1 shows the substitute itself. A tint outside 0 to 1, or one
// not finite, raises InvalidArgumentException.
class SpotColor : public Color {
public:
    SpotColor(Core::String colorName, ColorSubstitute substitute, float tint = 1.0f);

    SmartPtr<ColorSpace> getColorSpace() const override;
    SmartPtr<Color> clone() const override;
    // The RGB substitute when there is one, else the CMYK one converted, at the tint; with
    // neither, the grey of the tint's share of black, as a tint of an unknown ink is shown.
    SmartPtr<RGBColor> toRGB() const override;
    double getLuminance() const override;
    bool equals(const Color& other) const override;
    // The CMYK substitute when there is one, else the RGB one converted, at the tint.
    SmartPtr<CMYKColor> toCMYK() const override;

    const Core::String& getColorName() const noexcept { return colorName; }
    ColorSubstitute getColorSubstitute() const noexcept { return substitute; }
    float getTint() const noexcept { return tint; }

private:
    Core::String colorName;
    ColorSubstitute substitute;
    float tint;
    SmartPtr<SeparationColorSpace> colorSpace;
};

} // namespace Drawing
