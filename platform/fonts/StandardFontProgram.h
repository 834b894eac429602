#pragma once

#include "fonts/CharacterMap.h"
#include "fonts/FontFile.h"
#include "fonts/FontProgram.h"
#include "fonts/FreeTypeFace.h"
#include "fonts/StandardFontNames.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Drawing::Fonts {

// A font the printer holds: text is set with the metrics of the metric-compatible Type 1 font
// on the system (its AFM file), so positions match the printer's font, and the program is
// only referenced by its standard name, never embedded. Glyph ids are those FreeType gives the
// compatible font's glyphs. Everything is read at construction; afterwards the program is
// immutable.
class StandardFontProgram : public FontProgram {
public:
    // Reads the compatible font file and the AFM file beside it (same name, ".afm"); either
    // missing raises IOException, a broken one InvalidArgumentException.
    static SmartPtr<StandardFontProgram> load(const StandardFontName& standard, const FontFile& compatibleFont);

    float getGlyphAdvance(int glyph) const override;
    std::string getGlyphName(int glyph) const override;
    // False: a resident font is referenced by name.
    bool canEmbed() const override { return false; }
    // The compatible font's program in segmented binary form.
    Core::ByteArray getFontData() const override { return tables.fontData; }
    std::optional<std::string_view> fontDataInPlace() const override { return tables.fontData.view(); }
    FontType getFontType() const override { return FontType::Type1; }
    // Type 1 fonts are not shaped: shaped and nominal glyphs are the same.
    SmartPtr<Core::RefVector<int>> getGlyphIds(const Core::String& run, bool shaped) const override;
    // The AFM's kerning pairs.
    KerningValue getKerning(int first, int second, bool secondIsMark) const override;
    // Leaves the glyphs as they are; each advances, without offsets.
    SmartPtr<Core::RefVector<GlyphPosition>> getGlyphPositions(const Core::String& run,
                                                               SmartPtr<Core::RefVector<int>> glyphs) const override;
    bool isEmbeddedProgram() const override { return false; }
    bool is16Bit() const override { return false; }
    int getFontFlags() const override { return tables.flags; }
    // The codes of the font's built-in (standard) encoding.
    const std::map<int, int>& getCodeToGlyphMap() const override { return tables.encoding; }
    int getGlyphCount() const override { return static_cast<int>(tables.names.size()); }
    // The glyph names of the metrics file, which the compatible font shares.
    int getGlyphIdByName(const std::string& name) const override;
    // The compatible font's outline, which the resident font matches.
    SmartPtr<Path> getGlyphOutline(int glyph) const override;
    // Empty: the standard name says which program it is.
    std::string getContentKey() const override { return {}; }

private:
    // What the font and its metrics file give, by FreeType glyph index.
    struct Tables {
        Core::ByteArray fontData;
        int flags = 0;
        std::vector<std::string> names;
        std::unordered_map<std::string, int> glyphByName;
        std::vector<float> advances;
        CharacterMap characters;
        std::map<int, int> encoding;
        // (first << 32 | second) -> amount to tighten.
        std::unordered_map<uint64_t, float> kerning;
    };

    StandardFontProgram(FontMetrics metrics, Tables tables, std::unique_ptr<const FreeTypeFace> face)
        : FontProgram(std::move(metrics)), tables(std::move(tables)), face(std::move(face))
    {}

    const Tables tables;
    // The compatible font, read for outlines only.
    const std::unique_ptr<const FreeTypeFace> face;
};

} // namespace Drawing::Fonts
