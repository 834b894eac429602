#pragma once

#include "core/ByteArray.h"
#include "core/Object.h"
#include "fonts/FontProgram.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Drawing::PS {

// A TrueType font rebuilt as Type 42 fonts of 256 glyph ids each under one Type 0 composite font
// (FMapType 2): a two-byte code selects the descendant with its first byte and the glyph with
// its second, so a glyph's code is its id. The tables a Type 42 font needs are copied into one
// shared /sfnts array; glyf and loca are rebuilt glyph by glyph, so that no string splits a glyph.
class TTFToType42 : public Core::Object {
public:
    // The program's subset for `glyphIds`. A subset that cannot be made or read is replaced by the
    // whole font (same ids), with warning 41007.
    TTFToType42(const Fonts::FontProgram& program, const std::set<int>& glyphIds);
    // The font bytes as they are.
    explicit TTFToType42(Core::ByteArray fontData);

    // Whether the table directory and the tables a Type 42 font needs lie inside the data.
    bool parsedOk() const noexcept { return parsed; }
    // parsedOk of the font made of `fontData`, read where it lies.
    static bool readable(std::string_view fontData);
    int getNumGlyphs() const noexcept { return numGlyphs; }

    // The whole font program: "<key>_sfnts", the descendants "<key>_00", "<key>_01", … and the
    // composite "<key>_font", each line ending in LF. Data that did not parse raises
    // Core::Exception 41001 before anything is made.
    std::string fontText(const std::string& fontKey) const;
    // One Type 42 font "<fontKey>" with one-byte codes: code c shows glyph idsByCode[c] (at most
    // 256 entries; Fonts::NoGlyph for a code not given), the /sfnts array inside the font and in
    // base 85. Data that did not parse raises Core::Exception 41001.
    std::string simpleFontText(const std::string& fontKey, const std::vector<int>& idsByCode) const;

private:
    struct Table {
        uint32_t tag = 0;
        uint32_t checksum = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    TTFToType42() = default;
    // Reads the directory and the head and maxp tables of `data`, fontData's bytes or (for
    // readable) those of a font not kept.
    void parse(std::string_view data);
    const Table* findTable(uint32_t tag) const;
    // "/<name>[" and the strings of the rebuilt font (in base 85 with `base85`), then "] def".
    void appendSfnts(std::string& out, std::string_view name, bool base85 = false) const;
    // The entries every Type 42 font of ours starts with, after "10 dict begin".
    void appendType42Header(std::string& out, std::string_view fontName) const;
    void appendDescendant(std::string& out, const std::string& fontKey, int index) const;
    void appendComposite(std::string& out, const std::string& fontKey) const;

    Core::ByteArray fontData;
    std::vector<Table> tables;
    int numGlyphs = 0;
    int locaFormat = 0;
    std::array<int, 4> fontBBox{};
    bool parsed = false;
};

} // namespace Drawing::PS
