/*
 * Takes over a palette and refuses null entries; an empty palette passes.
 */
#include "drawing/IndexedColorSpace.h"

#include "core/Exception.h"

#include <algorithm>

namespace Drawing {

IndexedColorSpace::IndexedColorSpace(Core::Vector<SmartPtr<Color>> palette) : palette(std::move(palette))
{
    // The parameter hides the member and has been moved from, so the check must read
    // this->palette.
    if (std::ranges::any_of(this->palette, [](const SmartPtr<Color>& color) { return color.isNull(); }))
        Core::raise(Core::InvalidArgumentException("palette entries must be colours"), __FILE__, __LINE__);
}

} // namespace Drawing
