#pragma once

#include "drawing/ResourceManager.h"

namespace Drawing {

// The resource manager of the output devices: system resources only.
class ResourceManagerImpl : public ResourceManager {
public:
    // Raises NotImplementedException: no font look-up is built yet.
    SmartPtr<Fonts::FontProgram> getFont(SmartPtr<Font> font) override;
    // No source document supplies fonts to this manager.
    bool hasEmbeddedFontResource(SmartPtr<Font> font) override;
};

} // namespace Drawing
