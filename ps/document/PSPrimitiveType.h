#pragma once

namespace Drawing::PS {

// What a primitive is about to paint; only text selects a font, and a placed image or fragment
// strokes nothing of its own.
enum PSPrimitiveType : int {
    PrimitiveText = 0,
    PrimitiveLine = 1,
    PrimitiveShape = 2,
    PrimitivePlacement = 3,
};

} // namespace Drawing::PS
