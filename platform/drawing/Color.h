#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"

namespace Drawing {

class ColorSpace;
class RGBColor;
class CMYKColor;
class GrayScaleColor;

// A colour in its own space. Colours do not change once made, so they may be shared freely.
class Color : public Core::Object {
public:
    virtual SmartPtr<ColorSpace> getColorSpace() const = 0;
    virtual SmartPtr<Color> clone() const = 0;
    virtual SmartPtr<RGBColor> toRGB() const = 0;
    // Perceived brightness, 0 black to 1 white.
    virtual double getLuminance() const = 0;
    // True for a colour of the same class with the same components.
    virtual bool equals(const Color& other) const = 0;
    virtual SmartPtr<CMYKColor> toCMYK() const;

    // The getColorSpaceType of the colour's space; a colour without space raises
    // NullPointerException. The device colours answer without making their space: every
    // primitive asks.
    virtual int getColorSpaceKind() const;

    // The grey of the same luminance.
    SmartPtr<GrayScaleColor> toGrayScale() const;
    // The colour in the device space of the given kind: ColorSpaceGray, ColorSpaceRGB or
    // ColorSpaceCMYK; other kinds raise InvalidArgumentException.
    SmartPtr<Color> convertTo(int colorSpaceType) const;

    // True when both are empty, or both present and equal.
    static bool compare(const SmartPtr<Color>& a, const SmartPtr<Color>& b);
};

} // namespace Drawing
