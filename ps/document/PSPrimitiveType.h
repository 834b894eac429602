#pragma once

namespace Drawing::PS {

// What a primitive is about to paint; only text selects a font.
enum PSPrimitiveType : int {
    PrimitiveText = 0,
    PrimitiveLine = 1,
    PrimitiveShape = 2,
};

} // namespace Drawing::PS
