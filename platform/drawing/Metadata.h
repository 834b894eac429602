#pragma once

#include "core/Object.h"
#include "core/String.h"

namespace Drawing {

// A named piece of document information (title, author, ...), offered to an output device.
class Metadata : public Core::Object {
public:
    Metadata(Core::String name, Core::String value) : name(std::move(name)), value(std::move(value)) {}

    const Core::String& getName() const noexcept { return name; }
    const Core::String& getValue() const noexcept { return value; }

private:
    Core::String name;
    Core::String value;
};

} // namespace Drawing
