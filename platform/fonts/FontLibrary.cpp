/*
 * Resolves a font request to a shared program through two caches. getFont looks in byFontKey under
 * the mutex; on a miss, load picks a file, looks in bySource and only then reads the font.
 * Standard names go to a Type 1 font with metrics, all others to fontconfig's best match.
 */
#include "fonts/FontLibrary.h"

#include "core/Exception.h"
#include "fonts/FreeTypeFontProgram.h"
#include "fonts/StandardFontNames.h"
#include "fonts/StandardFontProgram.h"

#include <filesystem>

namespace Drawing::Fonts {

FontLibrary& FontLibrary::instance()
{
    static FontLibrary library;
    return library;
}

SmartPtr<FontProgram> FontLibrary::getFont(const Font& font)
{
    const Core::String& key = font.getHashKey();
    const std::lock_guard lock(mutex);
    const auto cached = byFontKey.find(key);
    if (cached != byFontKey.end())
        return cached->second;
    // Runs with the mutex held, since load uses the resolver and bySource without locking. If it
    // throws, nothing is cached and the next request for the font tries again.
    SmartPtr<FontProgram> program = load(font);
    byFontKey.emplace(key, program);
    return program;
}

SmartPtr<FontProgram> FontLibrary::load(const Font& font)
{
    if (!resolver)
        resolver.emplace();
    const bool bold = font.getFontWeight() == FontWeightBold;
    const bool italic = font.getFontStyle() == FontStyleItalic;

    std::string source;
    const StandardFontName* standard = StandardFontNames::find(font.getFontFamily(), bold, italic);
    FontFile file;
    if (standard != nullptr) {
        const auto compatible = resolver->findType1WithMetrics(standard->compatibleFont);
        if (!compatible)
            Core::raise(Core::IOException(Core::String("no metrics for the resident font ")
                                          + Core::String(standard->name) + ": the Type 1 font "
                                          + Core::String(standard->compatibleFont) + " with its AFM file is missing"),
                        __FILE__, __LINE__);
        file = *compatible;
        // The prefix keeps these keys apart from the file keys, which look like "/f/a.ttc#1".
        source = std::string("standard:") + standard->name;
    } else {
        file = resolver->findBestMatch(font.getFontFamily().toUTF8(), bold, italic);
        source = file.path + "#" + std::to_string(file.faceIndex);
    }

    // Different font keys can meet here: two unknown families that fontconfig substitutes with the
    // same file and face share one program, and the file is not read again.
    const auto known = bySource.find(source);
    if (known != bySource.end())
        return known->second;
    SmartPtr<FontProgram> program;
    if (standard != nullptr) {
        program = StandardFontProgram::load(*standard, file);
    } else {
        FreeTypeFontProgram::Origin origin;
        origin.faceIndex = file.faceIndex;
        const std::string metrics = file.withExtension(".afm");
        std::error_code error;
        // An AFM file beside the font is optional here, so a failed check just leaves metricsFile
        // unset.
        if (!metrics.empty() && std::filesystem::exists(metrics, error))
            origin.metricsFile = metrics;
        program = FreeTypeFontProgram::load(file.read(), origin);
    }
    bySource.emplace(source, program);
    return program;
}

} // namespace Drawing::Fonts
