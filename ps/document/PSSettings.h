#pragma once

namespace Drawing::PS {

// How a document is written; fixed at construction.
struct PSSettings {
    // Kerning procedures in the prolog and kerned text arrays.
    bool enableKerning = true;
    // PostScript language level: 2 or 3.
    int languageLevel = 2;
};

} // namespace Drawing::PS
