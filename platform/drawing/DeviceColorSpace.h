#pragma once

#include "drawing/ColorSpace.h"

namespace Drawing {

// CMYK, RGB, grey or one-bit device space. Other kinds raise InvalidArgumentException.
class DeviceColorSpace : public ColorSpace {
public:
    explicit DeviceColorSpace(int kind);

    int getColorSpaceType() const override { return kind; }
    int getComponentCount() const override;

private:
    int kind;
};

} // namespace Drawing
