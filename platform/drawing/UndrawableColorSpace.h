#pragma once

#include "drawing/ColorSpace.h"

namespace Drawing {

// A space whose samples no output device can draw, such as an image in a space the source
// document defined but this library cannot reproduce.
class UndrawableColorSpace : public ColorSpace {
public:
    int getColorSpaceType() const override { return ColorSpaceUndrawable; }
    int getComponentCount() const override { return 1; }
};

} // namespace Drawing
