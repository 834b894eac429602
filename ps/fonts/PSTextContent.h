#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstdint>
#include <string>

namespace Drawing::PS {

// What a font resource makes of one script run for text output.
struct PSTextContent : public Core::Object {
    enum Kind : uint8_t {
        // Code strings that join into one PostScript string or, with kerning, one array.
        CodeStrings = 0,
        // Ready PostScript command lines of a shaped run.
        Commands = 1,
    };

    uint8_t kind = CodeStrings;
    // One entry per glyph drawn, in drawing order (PostScript text, ASCII only).
    Core::Vector<std::string> pieces;
    // The characters of the run; text output fills it in.
    Core::String text;
    // How far showing code strings moves the pen, in user space: the glyphs' advances and the
    // adjustment numbers between them. Text output moves past a finished block by this much.
    float advance = 0;
};

} // namespace Drawing::PS
