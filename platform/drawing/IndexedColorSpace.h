#pragma once

#include "core/String.h"
#include "drawing/Color.h"
#include "drawing/ColorSpace.h"

namespace Drawing {

// Image samples are indexes into a palette of colours.
class IndexedColorSpace : public ColorSpace {
public:
    // A null palette entry raises InvalidArgumentException.
    explicit IndexedColorSpace(Core::Vector<SmartPtr<Color>> palette);

    int getColorSpaceType() const override { return ColorSpaceIndexed; }
    int getComponentCount() const override { return 1; }

    const Core::Vector<SmartPtr<Color>>& getPalette() const noexcept { return palette; }

private:
    Core::Vector<SmartPtr<Color>> palette;
};

} // namespace Drawing
