#include "drawing/ColorSpace.h"

#include "drawing/DeviceColorSpace.h"

namespace Drawing {

namespace {

// One instance per kind, made on first use and shared by every colour of that kind.
template <int Kind>
SmartPtr<ColorSpace> sharedDeviceSpace()
{
    static const SmartPtr<ColorSpace> instance = Core::make<DeviceColorSpace>(Kind);
    return instance;
}

} // namespace

SmartPtr<ColorSpace> ColorSpace::cmyk()
{
    return sharedDeviceSpace<ColorSpaceCMYK>();
}

SmartPtr<ColorSpace> ColorSpace::rgb()
{
    return sharedDeviceSpace<ColorSpaceRGB>();
}

SmartPtr<ColorSpace> ColorSpace::gray()
{
    return sharedDeviceSpace<ColorSpaceGray>();
}

SmartPtr<ColorSpace> ColorSpace::oneBit()
{
    return sharedDeviceSpace<ColorSpaceOneBit>();
}

int componentCountOfKind(int kind) noexcept
{
    switch (kind) {
    case ColorSpaceCMYK:
        return 4;
    case ColorSpaceRGB:
        return 3;
    default:
        return 1;
    }
}

} // namespace Drawing
