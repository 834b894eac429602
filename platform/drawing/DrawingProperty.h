#pragma once

#include "core/String.h"

namespace Drawing {

// A device-specific setting passed by name; a device ignores names it does not know.
struct DrawingProperty {
    Core::String name;
    Core::String value;
};

} // namespace Drawing
