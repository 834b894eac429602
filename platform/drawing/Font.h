#pragma once

#include "core/Object.h"
#include "core/String.h"

namespace Drawing {

enum FontStyle : int {
    FontStyleRegular = 0,
    FontStyleItalic = 1,
};

enum FontWeight : int {
    FontWeightRegular = 0,
    FontWeightBold = 4,
};

// A font request: family, style, weight and size in points.
class Font : public Core::Object {
public:
    // A negative or non-finite size raises InvalidArgumentException.
    Font(Core::String family, bool bold, bool italic, float size);

    const Core::String& getFontFamily() const noexcept { return family; }
    float getFontSize() const noexcept { return size; }
    int getFontStyle() const noexcept { return style; }
    int getFontWeight() const noexcept { return weight; }
    // "family|size|style|weight", the size in its shortest exact decimal form: equal for fonts
    // that ask for the same thing, different otherwise. Made once: text looks fonts up by it
    // line after line.
    const Core::String& getHashKey() const noexcept { return hashKey; }
    // "family|style|weight": the hash key without the size, equal for fonts that differ at most in
    // size.
    const Core::String& getFaceKey() const noexcept { return faceKey; }

private:
    Core::String family;
    float size;
    int style;
    int weight;
    Core::String faceKey;
    Core::String hashKey;
};

} // namespace Drawing
