/*
 * Turns a font request into a file path and face index by querying fontconfig. findBestMatch ranks
 * the installed fonts against family, weight and slant and takes the first in an accepted format,
 * while findType1WithMetrics lists exact PostScript name matches and keeps those with an AFM file.
 * Both read the configuration loaded by the constructor and pass their candidates through fileOf.
 */
#include "fonts/FontConfigResolver.h"

#include "core/Exception.h"

#include <cstring>
#include <filesystem>

namespace Drawing::Fonts {

namespace {

const FcChar8* text(const char* value)
{
    return reinterpret_cast<const FcChar8*>(value);
}

bool isUsableFormat(const FcChar8* format)
{
    const auto* name = reinterpret_cast<const char*>(format);
    return std::strcmp(name, "TrueType") == 0 || std::strcmp(name, "CFF") == 0 || std::strcmp(name, "Type 1") == 0;
}

// The path string belongs to the pattern, so it is copied into the FontFile, which can then
// outlive the font set. A pattern without an index counts as face 0; one without a file gives
// nothing.
std::optional<FontFile> fileOf(FcPattern* font)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch)
        index = 0;
    return FontFile{reinterpret_cast<const char*>(file), index};
}

} // namespace

FontConfigResolver::FontConfigResolver() : config(FcInitLoadConfigAndFonts())
{
    if (!config)
        Core::raise(Core::IOException("fontconfig could not load its configuration"), __FILE__, __LINE__);
}

FontFile FontConfigResolver::findBestMatch(const std::string& family, bool bold, bool italic) const
{
    FontConfigPatternHandle pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, text(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // These values rank the fonts and do not exclude any, so the format is still checked in the
    // loop below.
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // Fontconfig expects the configuration's substitutions first and then the defaults, both
    // before matching: the defaults fill only what is still unset.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    // The sorted list rather than the single match, so that a best match in a format we
    // cannot write (bitmap fonts) gives way to the next one.
    FcResult result = FcResultNoMatch;
    const FontConfigFontSetHandle fonts(FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            FcChar8* format = nullptr;
            // The result is tested first, so isUsableFormat never compares a null format.
            if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch || !isUsableFormat(format))
                continue;
            if (auto file = fileOf(font))
                return *file;
        }
    }
    Core::raise(Core::IOException(Core::String("no outline font on the system for ") + Core::String(family)), __FILE__,
                __LINE__);
}

std::optional<FontFile> FontConfigResolver::findType1WithMetrics(const std::string& postScriptName) const
{
    FontConfigPatternHandle pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, text(postScriptName.c_str()));
    FcPatternAddString(pattern.get(), FC_FONTFORMAT, text("Type 1"));
    // Only the listed properties come back in the patterns, so this must name whatever fileOf
    // reads.
    const FontConfigObjectSetHandle objects(FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr));
    const FontConfigFontSetHandle fonts(FcFontList(config.get(), pattern.get(), objects.get()));
    if (!fonts)
        return std::nullopt;
    // fontconfig lists in no fixed order; the first path makes the choice repeatable.
    std::optional<FontFile> chosen;
    for (int i = 0; i < fonts->nfont; ++i) {
        const auto file = fileOf(fonts->fonts[i]);
        std::error_code error;
        // The error_code overload makes an unreadable path count as absent instead of throwing.
        // With /a/x.t1 and /b/x.t1 both having an AFM file, /a/x.t1 is chosen in either order.
        if (file && std::filesystem::exists(file->withExtension(".afm"), error)
            && (!chosen || file->path < chosen->path))
            chosen = file;
    }
    return chosen;
}

} // namespace Drawing::Fonts
