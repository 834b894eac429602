#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"

namespace Drawing {

// Kinds reported by ColorSpace::getColorSpaceType.
enum ColorSpaceType : int {
    ColorSpaceNone = 0,
    ColorSpaceCMYK = 1,
    ColorSpaceRGB = 2,
    ColorSpaceGray = 3,
    ColorSpaceIndexed = 4,
    // Image samples of one bit each, drawn as a stencil.
    ColorSpaceOneBit = 5,
    // A space that images cannot be drawn in.
    ColorSpaceUndrawable = 6,
    ColorSpaceSeparation = 7,
};

// Components per sample of a device kind: 4 for CMYK, 3 for RGB, 1 for the others.
int componentCountOfKind(int kind) noexcept;

class ColorSpace : public Core::Object {
public:
    virtual int getColorSpaceType() const = 0;
    virtual int getComponentCount() const = 0;

    // Shared instances of the device spaces.
    static SmartPtr<ColorSpace> cmyk();
    static SmartPtr<ColorSpace> rgb();
    static SmartPtr<ColorSpace> gray();
    static SmartPtr<ColorSpace> oneBit();
};

} // namespace Drawing
