#pragma once

#include "core/String.h"
#include "fonts/FontScript.h"

#include <cstddef>

namespace Drawing::Fonts {

// Splits a text into runs of one script, in text order. Characters of no script of their own
// (Common: spaces, digits, punctuation; Inherited: combining marks) join the run before them,
// or the run after them at the start of the text. A run of a right-to-left script (Arabic,
// Hebrew, ...) is right to left; a text of such characters only takes the direction given.
class FontScriptIterator {
public:
    FontScriptIterator(const Core::String& text, bool rightToLeft);

    bool hasMore() const noexcept { return nextRun < runs.size(); }
    // The next run; past the last one raises UnreacheableCodeException.
    FontScript next();

private:
    struct Run {
        int start;
        int end;
        bool rightToLeft;
    };

    Core::String text;
    Core::Vector<Run> runs;
    size_t nextRun = 0;
};

} // namespace Drawing::Fonts
