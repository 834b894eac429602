#pragma once

// TrueType fonts built in the test, as small as a case needs: the tables a Type 42 font is made
// of, with glyphs of chosen bytes, and helpers to damage them.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvpsTest {

inline void putBigEndian(std::string& out, uint32_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline void setBigEndian(std::string& out, size_t at, uint32_t value, int bytes)
{
    std::string word;
    putBigEndian(word, value, bytes);
    out.replace(at, static_cast<size_t>(bytes), word);
}

// The sum of the block's big-endian words, a last partial word filled with zeros.
inline uint32_t tableChecksum(const std::string& block)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < block.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < block.size() ? static_cast<uint8_t>(block[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// The big-endian field of `bytes` bytes at `at` in the first table of `tag` of a font file.
inline uint32_t tableField(std::string_view font, const char* tag, size_t at, int bytes)
{
    const auto byte = [&](size_t position) { return static_cast<uint32_t>(static_cast<uint8_t>(font[position])); };
    const size_t record = font.find(tag, 12);
    const size_t offset = byte(record + 8) << 24 | byte(record + 9) << 16 | byte(record + 10) << 8 | byte(record + 11);
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | byte(offset + at + static_cast<size_t>(i));
    return value;
}

struct TinyTrueType {
    // By tag, in tag order: the directory lists them so.
    std::map<std::string, std::string> tables;

    // Glyph outlines of the given bytes (empty for none), loca short or long, bounding box
    // -10 -20 500 700, 1000 units per em; no cvt, fpgm, prep or cmap.
    static TinyTrueType withGlyphs(const std::vector<std::string>& glyphs, bool longLoca)
    {
        TinyTrueType font;
        std::string head;
        putBigEndian(head, 0x00010000, 4);
        putBigEndian(head, 0x00010000, 4);
        putBigEndian(head, 0x12345678, 4); // checkSumAdjustment: the converter recomputes it
        putBigEndian(head, 0x5F0F3CF5, 4);
        putBigEndian(head, 0, 2);
        putBigEndian(head, 1000, 2);
        head.append(16, '\0');
        for (const int edge : {-10, -20, 500, 700})
            putBigEndian(head, static_cast<uint16_t>(edge), 2);
        putBigEndian(head, 0, 2);
        putBigEndian(head, 8, 2);
        putBigEndian(head, 2, 2);
        putBigEndian(head, longLoca ? 1 : 0, 2);
        putBigEndian(head, 0, 2);
        font.tables["head"] = head;
        std::string hhea(34, '\0');
        putBigEndian(hhea, static_cast<uint32_t>(glyphs.size()), 2);
        font.tables["hhea"] = hhea;
        std::string maxp;
        putBigEndian(maxp, 0x00005000, 4);
        putBigEndian(maxp, static_cast<uint32_t>(glyphs.size()), 2);
        font.tables["maxp"] = maxp;
        std::string hmtx;
        for (size_t g = 0; g < glyphs.size(); ++g) {
            putBigEndian(hmtx, 500, 2);
            putBigEndian(hmtx, 0, 2);
        }
        font.tables["hmtx"] = hmtx;
        std::string glyf;
        std::string loca;
        for (const std::string& glyph : glyphs) {
            putBigEndian(loca, longLoca ? static_cast<uint32_t>(glyf.size()) : static_cast<uint32_t>(glyf.size() / 2),
                         longLoca ? 4 : 2);
            glyf += glyph;
            // Short loca counts in words.
            if (!longLoca && glyf.size() % 2 == 1)
                glyf.push_back('\0');
        }
        putBigEndian(loca, longLoca ? static_cast<uint32_t>(glyf.size()) : static_cast<uint32_t>(glyf.size() / 2),
                     longLoca ? 4 : 2);
        font.tables["loca"] = loca;
        font.tables["glyf"] = glyf;
        return font;
    }

    // The font file: directory, then the tables word aligned.
    std::string bytes() const
    {
        std::string out;
        putBigEndian(out, 0x00010000, 4);
        putBigEndian(out, static_cast<uint32_t>(tables.size()), 2);
        out.append(6, '\0');
        uint32_t offset = static_cast<uint32_t>(12 + 16 * tables.size());
        std::string data;
        for (const auto& [tag, table] : tables) {
            out += tag;
            putBigEndian(out, tableChecksum(table), 4);
            putBigEndian(out, offset, 4);
            putBigEndian(out, static_cast<uint32_t>(table.size()), 4);
            data += table;
            data.append((4 - table.size() % 4) % 4, '\0');
            offset = static_cast<uint32_t>(12 + 16 * tables.size() + data.size());
        }
        return out + data;
    }
};

} // namespace kvpsTest
