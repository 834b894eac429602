#pragma once

#include "core/SpillStream.h"

#include <cstddef>

namespace Drawing::PS {

// How many bytes of finished pages and of encoded image resources a document keeps in memory;
// what comes beyond goes to temporary files. The defaults hold a short document whole, and keep
// the peak memory of a long one where a short one has it.
struct PSMemoryLimits {
    size_t pageBytes = Core::IO::SpillStream::defaultMemoryCap;
    size_t imageBytes = Core::IO::SpillStream::defaultMemoryCap;
};

} // namespace Drawing::PS
