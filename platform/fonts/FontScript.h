#pragma once

#include "core/String.h"

namespace Drawing::Fonts {

// One run of text in a single script, with its writing direction.
class FontScript {
public:
    FontScript(Core::String text, bool rightToLeft) : text(std::move(text)), rightToLeft(rightToLeft) {}

    const Core::String& getText() const noexcept { return text; }
    // True for a run written right to left, whose glyphs are laid out from its last character.
    bool isRTL() const noexcept { return rightToLeft; }

private:
    Core::String text;
    bool rightToLeft;
};

} // namespace Drawing::Fonts
