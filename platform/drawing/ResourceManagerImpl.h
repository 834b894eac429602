#pragma once

#include "core/ByteArray.h"
#include "core/String.h"
#include "drawing/ResourceManager.h"

#include <map>
#include <mutex>
#include <tuple>

namespace Drawing {

// The resource manager of the output devices. Fonts come from the system through the
// process-wide font library, unless the renderer handed over a program that came with its
// source document for the same family and style.
class ResourceManagerImpl : public ResourceManager {
public:
    // The program of the font: an embedded one added here, else the system's best match for
    // family, weight and slant (a resident standard font for the standard names). Never empty;
    // a null font raises NullPointerException.
    SmartPtr<Fonts::FontProgram> getFont(SmartPtr<Font> font) override;
    // True when addEmbeddedFont registered a program for the font's family and style.
    bool hasEmbeddedFontResource(SmartPtr<Font> font) override;

    // A later program for the same family and style replaces the earlier one.
    SmartPtr<Fonts::FontProgram> addEmbeddedFont(const Core::ByteArray& bytes, const Core::String& family, bool bold,
                                                 bool italic, bool twoByteGlyphCodes) override;

private:
    using StyleKey = std::tuple<Core::String, bool, bool>;
    static StyleKey styleKeyOf(const Font& font);
    SmartPtr<Fonts::FontProgram> findEmbedded(const Font& font);

    std::mutex embeddedMutex;
    std::map<StyleKey, SmartPtr<Fonts::FontProgram>> embeddedPrograms;
};

} // namespace Drawing
