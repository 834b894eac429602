#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"

namespace Drawing::Fonts {
class FontProgram;
}

namespace Drawing {

class Font;

// Finds the resources that drawing calls refer to by description, such as the program of a font.
class ResourceManager : public Core::Object {
public:
    virtual SmartPtr<Fonts::FontProgram> getFont(SmartPtr<Font> font) = 0;
    // True when the font's program came with the source document rather than from the system.
    virtual bool hasEmbeddedFontResource(SmartPtr<Font> font) = 0;
};

} // namespace Drawing
