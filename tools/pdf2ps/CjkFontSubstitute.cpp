/*
 * Finds a system font for a CID font by its character collection: the collection gives a language,
 * fontconfig gives the nearest family, and that family becomes a Drawing::Font. forFont drives the
 * steps and keeps each answer in families under language, generic family and boldness, so
 * fontconfig is searched once for a key even when it finds nothing. The fontconfig configuration
 * is loaded by the first search and shared by the later ones.
 */
#include "CjkFontSubstitute.h"

#include "StandardFontSubstitute.h"

#include "drawing/Font.h"

#include <array>
#include <string_view>

namespace Pdf2Ps {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* text(const char* value)
{
    return reinterpret_cast<const FcChar8*>(value);
}

// The generic family: an unknown font name would weigh more with fontconfig than the language
// and bring a font without the glyphs.
const char* genericFamilyOf(const GfxFont& font)
{
    return font.isFixedWidth() ? "monospace" : font.isSerif() ? "serif" : "sans-serif";
}

bool isBold(const GfxFont& font)
{
    // The name is searched as well as the flag, so a font called Heavy without the bold flag still
    // counts as bold.
    const std::string name = StandardFontSubstitute::baseName(font);
    return font.isBold() || name.find("Bold") != std::string::npos || name.find("Heavy") != std::string::npos;
}

} // namespace

CjkFontSubstitute::CjkFontSubstitute() = default;

CjkFontSubstitute::~CjkFontSubstitute() = default;

std::optional<std::string> CjkFontSubstitute::languageOf(const GfxFont& font)
{
    if (!font.isCIDFont())
        return std::nullopt;
    const GooString* collection = static_cast<const GfxCIDFont&>(font).getCollection();
    if (collection == nullptr)
        return std::nullopt;
    static constexpr std::array<std::pair<std::string_view, const char*>, 5> languages{{
        {"Adobe-Japan1", "ja"},
        {"Adobe-Japan2", "ja"},
        {"Adobe-GB1", "zh-cn"},
        {"Adobe-CNS1", "zh-tw"},
        {"Adobe-Korea1", "ko"},
    }};
    // The whole string has to match: "Adobe-Japan1" gives ja, while "Adobe-Japan1-6" would give
    // none.
    const std::string_view ordering(collection->c_str(), static_cast<size_t>(collection->getLength()));
    for (const auto& [known, language] : languages) {
        if (ordering == known)
            return language;
    }
    return std::nullopt;
}

std::optional<std::string> CjkFontSubstitute::familyFor(const std::string& language, const GfxFont& font)
{
    // The flag is set before loading, so a failed load is not tried again; config then stays null
    // and each later search returns none.
    if (!std::exchange(loaded, true))
        config.reset(FcInitLoadConfigAndFonts());
    if (!config)
        return std::nullopt;
    const Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, text(genericFamilyOf(font)));
    FcPatternAddString(pattern.get(), FC_LANG, text(language.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, isBold(font) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // FcFontMatch expects a completed pattern, so the configuration's rules and then the defaults
    // are applied first.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* family = nullptr;
    FcLangSet* languages = nullptr;
    // FcFontMatch returns the nearest font even if it does not cover the language, so the match's
    // own language set is checked. A font that differs only in territory is accepted.
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch
        || FcPatternGetLangSet(match.get(), FC_LANG, 0, &languages) != FcResultMatch
        || FcLangSetHasLang(languages, text(language.c_str())) == FcLangDifferentLang)
        return std::nullopt;
    // The family string belongs to the match, which is destroyed on return, so it is copied.
    return std::string(reinterpret_cast<const char*>(family));
}

SmartPtr<Drawing::Font> CjkFontSubstitute::forFont(const GfxFont& font, float size)
{
    const std::optional<std::string> language = languageOf(font);
    if (!language)
        return nullptr;
    const Key key{*language, genericFamilyOf(font), isBold(font)};
    auto known = families.find(key);
    if (known == families.end())
        known = families.emplace(key, familyFor(*language, font)).first;
    if (!known->second)
        return nullptr;
    return Core::make<Drawing::Font>(Core::String(*known->second), isBold(font), false, size);
}

} // namespace Pdf2Ps
