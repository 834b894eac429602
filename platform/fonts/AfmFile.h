#pragma once

#include "drawing/Geometry.h"

#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Drawing::Fonts {

// The parts of an Adobe font metrics file that text layout needs: the glyphs' codes, widths,
// names and boxes, the kerning pairs and the font-wide values. Units are the file's (1000 per
// em).
class AfmFile {
public:
    struct Glyph {
        int code = -1;
        float width = 0;
        std::string name;
        RectF box;
    };

    // Parses the text of a metrics file; a file without character metrics raises
    // InvalidArgumentException.
    static AfmFile parse(std::string_view text);

    const std::string& getFontName() const noexcept { return fontName; }
    const std::vector<Glyph>& getGlyphs() const noexcept { return glyphs; }
    // The glyph of that name, or nullptr.
    const Glyph* findGlyph(const std::string& name) const;
    // Pairs (first name, second name) with the file's value: negative moves them together.
    const std::vector<std::tuple<std::string, std::string, float>>& getKerningPairs() const noexcept { return pairs; }
    bool isFixedPitch() const noexcept { return fixedPitch; }
    float getItalicAngle() const noexcept { return italicAngle; }
    const std::string& getWeight() const noexcept { return weight; }
    float getCapHeight() const noexcept { return capHeight; }
    float getAscender() const noexcept { return ascender; }
    float getDescender() const noexcept { return descender; }
    const RectF& getFontBox() const noexcept { return fontBox; }

private:
    void parseCharMetrics(std::string_view line);
    void parseHeader(std::string_view key, std::string_view value);

    std::string fontName;
    std::string weight;
    bool fixedPitch = false;
    float italicAngle = 0;
    float capHeight = 0;
    float ascender = 0;
    float descender = 0;
    RectF fontBox;
    std::vector<Glyph> glyphs;
    std::unordered_map<std::string, size_t> glyphByName;
    std::vector<std::tuple<std::string, std::string, float>> pairs;
};

} // namespace Drawing::Fonts
