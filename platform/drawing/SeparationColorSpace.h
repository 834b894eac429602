#pragma once

#include "core/String.h"
#include "drawing/ColorSpace.h"

namespace Drawing {

// The space of one named ink: its single component is the tint.
class SeparationColorSpace : public ColorSpace {
public:
    explicit SeparationColorSpace(Core::String colorName) : colorName(std::move(colorName)) {}

    int getColorSpaceType() const override { return ColorSpaceSeparation; }
    int getComponentCount() const override { return 1; }

    const Core::String& getColorName() const noexcept { return colorName; }

private:
    Core::String colorName;
};

} // namespace Drawing
