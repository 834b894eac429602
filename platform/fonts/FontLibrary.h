#pragma once

#include "core/SmartPtr.h"
#include "core/String.h"
#include "drawing/Font.h"
#include "fonts/FontConfigResolver.h"
#include "fonts/FontProgram.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Drawing::Fonts {

// The process-wide store of the system's font programs. Every document on every thread asks
// it, so a font file is read once and its program shared.
class FontLibrary {
public:
    static FontLibrary& instance();

    // The program for the font: a standard font program for the standard names, otherwise
    // fontconfig's best match for family, weight and slant. The same program object comes
    // back for equal fonts (same hash key) and for fonts that resolve to the same file.
    SmartPtr<FontProgram> getFont(const Font& font);

private:
    FontLibrary() = default;
    SmartPtr<FontProgram> load(const Font& font);

    std::mutex mutex;
    // Created on first use: loading the configuration scans the font directories.
    std::optional<FontConfigResolver> resolver;
    std::map<Core::String, SmartPtr<FontProgram>> byFontKey;
    // By file path and face index, or by standard name.
    std::map<std::string, SmartPtr<FontProgram>> bySource;
};

} // namespace Drawing::Fonts
