#pragma once

#include "fonts/CharacterMap.h"
#include "fonts/FontProgram.h"
#include "fonts/FreeTypeFace.h"
#include "fonts/HarfBuzzShaper.h"
#include "fonts/KerningPairCache.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Drawing::Fonts {

// A font program read by FreeType: a TrueType, OpenType (CFF) or Type 1 font from the system,
// or a program that came with the source document. OpenType layout (shaping and GPOS
// kerning) comes from HarfBuzz; a Type 1 or bare CFF font is set with its nominal glyphs.
class FreeTypeFontProgram : public FontProgram {
public:
    struct Origin {
        // The face inside a collection.
        int faceIndex = 0;
        // An AFM file with the kerning of a Type 1 font; empty for none.
        std::string metricsFile;
        bool embedded = false;
        bool twoByteGlyphCodes = false;
    };

    // Reads a font: TrueType (with or without a cmap), OpenType, a bare CFF font (name- or
    // CID-keyed) or Type 1. A Type 1 font in plain-text form (PFA, or a PDF FontFile whose
    // encrypted part is binary and whose trailer may be missing) is turned into segmented binary
    // form first. Bytes FreeType cannot read, a font of another kind (bitmap formats), or a
    // TrueType or OpenType font whose table directory reaches past its data raise
    // InvalidArgumentException.
    static SmartPtr<FreeTypeFontProgram> load(Core::ByteArray bytes, const Origin& origin);

    // Advances as the font's metrics give them, in font units.
    float getGlyphAdvance(int glyph) const override;
    std::string getGlyphName(int glyph) const override;
    // A Type 1 or CFF font always; a TrueType or OpenType font unless its OS/2 fsType allows
    // only restricted-licence or bitmap embedding.
    bool canEmbed() const override { return embeddable; }
    // The file's bytes; for a face of a collection, that face as a font of its own.
    Core::ByteArray getFontData() const override;
    // The file's bytes, unless the face is one of a collection.
    std::optional<std::string_view> fontDataInPlace() const override;
    FontType getFontType() const override { return fontType; }
    SmartPtr<Core::RefVector<int>> getGlyphIds(const Core::String& run, bool shaped) const override;
    // The kern table when the font has one (or the attached AFM), else the GPOS pair
    // adjustment that shaping the two characters shows.
    KerningValue getKerning(int first, int second, bool secondIsMark) const override;
    SmartPtr<Core::RefVector<GlyphPosition>> getGlyphPositions(const Core::String& run,
                                                               SmartPtr<Core::RefVector<int>> glyphs) const override;
    bool isEmbeddedProgram() const override { return origin.embedded; }
    bool is16Bit() const override { return origin.twoByteGlyphCodes; }
    int getFontFlags() const override { return flags; }
    // The Unicode map's code points (a symbol font: its own codes).
    const std::map<int, int>& getCodeToGlyphMap() const override { return characters.getCodes(); }
    int getGlyphCount() const override { return static_cast<int>(advances.size()); }
    // The font's own glyph names: a Type 1 or CFF font's charset, a TrueType font's post table.
    int getGlyphIdByName(const std::string& name) const override;
    SmartPtr<Path> getGlyphOutline(int glyph) const override;
    std::string getContentKey() const override { return contentKey; }
    // The subset of this program's face (its index in a collection) for a TrueType or OpenType
    // font.
    Core::ByteArray subset(const std::vector<int>& glyphs) const override;
    RenumberedSubset subsetRenumbered(const std::vector<int>& glyphs) const override;

private:
    FreeTypeFontProgram(FontMetrics metrics, std::unique_ptr<FreeTypeFace> face, Origin origin);

    // The two sources of pair kerning, whose answers getKerning keeps.
    KerningValue tableKerning(int first, int second) const;
    KerningValue shapedKerning(int first, int second) const;

    std::unique_ptr<FreeTypeFace> face;
    Origin origin;
    std::string contentKey;
    FontType fontType = FontType::TrueType;
    bool embeddable = true;
    int flags = 0;
    bool kernTable = false;
    std::vector<float> advances;
    CharacterMap characters;
    // Only for sfnt fonts, which HarfBuzz reads.
    std::optional<HarfBuzzShaper> shaper;
    mutable std::mutex kerningMutex;
    mutable KerningPairCache kerningPairs;
};

} // namespace Drawing::Fonts
