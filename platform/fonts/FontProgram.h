#pragma once

#include "core/ByteArray.h"
#include "core/Object.h"
#include "core/RefVector.h"
#include "core/SmartPtr.h"
#include "core/String.h"
#include "drawing/Geometry.h"
#include "drawing/Path.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Drawing::Fonts {

// What a font program's data holds.
enum class FontType : int {
    Type1 = 0,
    TrueType = 1,
    CFF = 2,
};

// Descriptor flags, valued as the Flags entry of a PDF font descriptor.
enum FontFlags : int {
    FontFlagFixedPitch = 1,
    FontFlagSerif = 2,
    FontFlagItalic = 64,
    FontFlagForceBold = 262144,
};

// The glyph id of a character the font cannot show.
inline constexpr int NoGlyph = -1;

// Whole-font measures, all lengths in font units.
struct FontMetrics {
    int unitsPerEm = 1000;
    // The program's own name; for a resident standard font its standard spelling ("Times-Roman").
    std::string postScriptName;
    float ascent = 0;
    // Below the baseline, so normally negative.
    float descent = 0;
    float capHeight = 0;
    float italicAngle = 0;
    // x, y: lower-left corner; width, height: extent.
    RectF boundingBox;
};

struct KerningValue {
    bool found = false;
    // How much to tighten the pair, in font units: the font's kerning negated, so a pair the
    // font moves 80 units closer together gives 80.
    float value = 0;
};

// Where shaping puts one glyph relative to the pen, in font units (y upwards).
struct GlyphPosition {
    // True when the pen moves on by the glyph's advance after it; false for a glyph that
    // attaches to the one before (a mark).
    bool advances = true;
    float xOffset = 0;
    float yOffset = 0;
};

// One font program: the glyphs, metrics and file of a font. Programs are shared by every
// document that uses the font, on any thread; every operation is safe to call concurrently.
class FontProgram : public Core::Object {
public:
    // The glyph's advance width in font units; 0 for an unknown glyph.
    virtual float getGlyphAdvance(int glyph) const = 0;
    // The glyph's PostScript name ("A", "uni0416"); empty when the font gives none.
    virtual std::string getGlyphName(int glyph) const = 0;
    // Whether the font's licence allows putting the program into a document.
    virtual bool canEmbed() const = 0;
    // The font file: a Type 1 font in segmented binary form (PFB), TrueType or OpenType
    // bytes, or a bare CFF font.
    virtual Core::ByteArray getFontData() const = 0;
    // The bytes of getFontData where the program holds them as they are, for as long as the
    // program lasts: a check that only reads them skips the copy (a system font is megabytes).
    // Nothing where the program would have to make them.
    virtual std::optional<std::string_view> fontDataInPlace() const { return std::nullopt; }
    // What getFontData holds.
    virtual FontType getFontType() const = 0;
    // One glyph id per UTF-16 unit of the run, so entry i belongs to run[i]; NoGlyph (-1)
    // where the font has no glyph. A surrogate pair's glyph stands at its first unit, and its
    // second unit holds NoGlyph. With shaped true the result is instead the glyphs shaping
    // gives (contextual forms, ligatures: the count may differ), in logical order, as
    // getGlyphPositions leaves them.
    virtual SmartPtr<Core::RefVector<int>> getGlyphIds(const Core::String& run, bool shaped) const = 0;
    // The kerning of the glyph pair (first, second), as the amount to tighten. A mark is placed
    // by shaping, never kerned: with secondIsMark true nothing is found.
    virtual KerningValue getKerning(int first, int second, bool secondIsMark) const = 0;
    // Shapes the run: replaces the contents of glyphs (ids from getGlyphIds) by the shaped
    // glyph ids in logical order and gives one position per shaped glyph.
    virtual SmartPtr<Core::RefVector<GlyphPosition>> getGlyphPositions(const Core::String& run,
                                                                       SmartPtr<Core::RefVector<int>> glyphs) const = 0;
    // True for a program that came with the source document rather than from the system.
    virtual bool isEmbeddedProgram() const = 0;
    // True when text in this program is addressed by two-byte glyph codes (glyph id = code).
    virtual bool is16Bit() const = 0;
    // FontFlags values or-ed together.
    virtual int getFontFlags() const = 0;
    // Character code to glyph id: Unicode code points for TrueType and OpenType fonts, the
    // built-in encoding's codes for a Type 1 font.
    virtual const std::map<int, int>& getCodeToGlyphMap() const = 0;
    // How many glyphs the program holds: glyph ids run from 0 to one less.
    virtual int getGlyphCount() const = 0;
    // The id of the glyph with that PostScript name ("A", "uni0416", ".notdef"), or NoGlyph when
    // the program has no glyph of that name (or, as a CID-keyed font, no names at all).
    virtual int getGlyphIdByName(const std::string& name) const = 0;
    // The glyph's outline in font units, y upwards, each contour closed; an empty path for a
    // glyph that draws nothing (a space). An id outside 0 .. getGlyphCount() - 1 raises
    // InvalidArgumentException.
    virtual SmartPtr<Path> getGlyphOutline(int glyph) const = 0;
    // Tells programs of equal family and style apart: a digest of the data of a program that
    // came with the source document (equal data and glyph codes give equal keys); empty for a
    // program from the system, which its family and style already name.
    virtual std::string getContentKey() const = 0;
    // A complete TrueType or OpenType font of the program's own face holding `glyphs` and .notdef, each
    // under its own glyph id; empty when the font cannot be cut down. Only TrueType and
    // OpenType programs can be subset: the others raise NotImplementedException.
    virtual Core::ByteArray subset(const std::vector<int>& glyphs) const;
    // The same cut with the glyphs renumbered from 0 in their old order (composites' parts kept),
    // for a writer that maps the old ids itself: the font (empty when it cannot be cut) and each
    // old id's new one, NoGlyph for a glyph left out.
    struct RenumberedSubset {
        Core::ByteArray font;
        std::vector<int> newIds;

        // The old id's new one; NoGlyph for a glyph left out.
        int newIdOf(int glyph) const noexcept
        {
            return glyph >= 0 && static_cast<size_t>(glyph) < newIds.size() ? newIds[static_cast<size_t>(glyph)]
                                                                            : NoGlyph;
        }
    };
    virtual RenumberedSubset subsetRenumbered(const std::vector<int>& glyphs) const;

    const FontMetrics& getMetrics() const noexcept { return metrics; }
    // True when the run needs shaping to show right (Arabic, Indic and other scripts whose
    // glyphs change with their neighbours).
    bool isComplexScript(const Core::String& run) const;
    // Width: the sum of the nominal glyphs' advances at the size; height: ascent minus descent
    // at the size. Missing glyphs count as nothing.
    SizeF measureString(const Core::String& text, float size) const;

protected:
    explicit FontProgram(FontMetrics metrics) : metrics(std::move(metrics)) {}

private:
    FontMetrics metrics;
};

} // namespace Drawing::Fonts
