#pragma once

#include "core/String.h"

namespace Drawing::PS {

enum PSDuplex : int {
    DuplexOn = 0,
    DuplexOff = 1,
    DuplexDefault = 2,
};

// What the caller asks of the printer: written into the page device at the start of a page.
struct PSPrintingOptions {
    PSPrintingOptions() = default;
    PSPrintingOptions(Core::String mediaPosition, Core::String jog, int numCopies, PSDuplex duplex, bool manualFeed,
                      Core::String mediaColor, Core::String customCode, bool useCustomCode);

    Core::String mediaPosition;
    Core::String jog;
    int numCopies = 1;
    PSDuplex duplex = DuplexDefault;
    bool manualFeed = false;
    Core::String mediaColor = Core::String("null");
    // PostScript text of the caller's, run after the page device is set: running it is its
    // purpose. It runs from a string literal ("(...) cvx exec"), so it cannot break the file's
    // structure.
    Core::String customCode;
    bool useCustomCode = false;

    // Compares every field but useCustomCode.
    friend bool operator==(const PSPrintingOptions& a, const PSPrintingOptions& b) noexcept;
    friend bool operator!=(const PSPrintingOptions& a, const PSPrintingOptions& b) noexcept { return !(a == b); }
};

} // namespace Drawing::PS
