/*
 * Admits only the four device kinds, so the fallback count of 1 in componentCountOfKind is reached
 * only for grey and one-bit.
 */
#include "drawing/DeviceColorSpace.h"

#include "core/Exception.h"

namespace Drawing {

DeviceColorSpace::DeviceColorSpace(int kind) : kind(kind)
{
    if (kind != ColorSpaceCMYK && kind != ColorSpaceRGB && kind != ColorSpaceGray && kind != ColorSpaceOneBit)
        Core::raise(Core::InvalidArgumentException("not a device colour space kind"), __FILE__, __LINE__);
}

int DeviceColorSpace::getComponentCount() const
{
    return componentCountOfKind(kind);
}

} // namespace Drawing
