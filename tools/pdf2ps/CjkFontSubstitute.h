#pragma once

#include "PopplerHeaders.h"

#include "core/SmartPtr.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace Drawing {
class Font;
}

namespace Pdf2Ps {

// The system font that stands in for a CID font without a program of its own whose collection
// is Chinese, Japanese or Korean: the standard fonts have none of its glyphs. fontconfig picks
// the font for the collection's language, serif, sans or fixed width as the font's flags say.
class CjkFontSubstitute {
public:
    CjkFontSubstitute();
    ~CjkFontSubstitute();
    CjkFontSubstitute(const CjkFontSubstitute&) = delete;
    CjkFontSubstitute& operator=(const CjkFontSubstitute&) = delete;

    // None for other fonts and where the system has no font for the language.
    SmartPtr<Drawing::Font> forFont(const GfxFont& font, float size);

private:
    // The language fontconfig knows a collection's ordering by, or none.
    static std::optional<std::string> languageOf(const GfxFont& font);
    std::optional<std::string> familyFor(const std::string& language, const GfxFont& font);

    struct ConfigDeleter {
        void operator()(FcConfig* config) const noexcept { FcConfigDestroy(config); }
    };
    // Loaded on the first CJK font: most documents need none.
    std::unique_ptr<FcConfig, ConfigDeleter> config;
    bool loaded = false;
    // Language, generic family, bold.
    using Key = std::tuple<std::string, std::string, bool>;
    std::map<Key, std::optional<std::string>> families;
};

} // namespace Pdf2Ps
