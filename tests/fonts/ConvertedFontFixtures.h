#pragma once

// The font files and the program hand-over that the converted-font tests share.

#include "drawing/ResourceManagerImpl.h"
#include "fonts/FontProgram.h"
#include "kvps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kvpsTest {

// A name-keyed CFF in OpenType, a CID-keyed CFF in a collection, TrueType with glyph names and
// TrueType whose post table (format 3) names no glyph.
inline constexpr const char* nimbusSansFile = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
inline constexpr const char* notoSansCJKFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline constexpr const char* dejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* droidFallbackFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
inline constexpr const char* nimbusSansPfb = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";

inline std::string fileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hands a font program over as the source document's own, for the family in regular style.
inline SmartPtr<Drawing::Fonts::FontProgram> handOver(Drawing::IOutputContext& document, const std::string& bytes,
                                                      const char* family, bool twoByteGlyphCodes)
{
    return document.getResourceManager()->addEmbeddedFont(Core::ByteArray(std::string_view(bytes)),
                                                          Core::String(family), false, false, twoByteGlyphCodes);
}

inline Core::ByteArray fileData(const char* path)
{
    return Core::ByteArray(std::string_view(fileBytes(path)));
}

inline Core::ByteArray bytesOf(const std::string& text)
{
    return Core::ByteArray(std::string_view(text));
}

inline uint32_t bigEndian(const Core::ByteArray& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    return value;
}

// Offset and length of a table, from the font's table directory.
inline std::pair<size_t, size_t> findTable(const Core::ByteArray& font, const char* tag)
{
    const uint32_t tables = bigEndian(font, 4, 2);
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * static_cast<size_t>(i);
        if (std::memcmp(font.ptr() + record, tag, 4) == 0)
            return {bigEndian(font, record + 8, 4), bigEndian(font, record + 12, 4)};
    }
    ADD_FAILURE() << "no " << tag << " table";
    return {0, 0};
}

// The three segments of a .pfb: cleartext, encrypted part in binary, trailer.
inline std::vector<std::string> pfbSegments()
{
    const Core::ByteArray pfb = fileData(nimbusSansPfb);
    std::vector<std::string> segments;
    for (size_t at = 0; at + 6 <= pfb.size() && pfb[at + 1] != 3;) {
        const size_t length = pfb[at + 2] | (pfb[at + 3] << 8) | (pfb[at + 4] << 16) | (pfb[at + 5] << 24);
        segments.emplace_back(pfb.view().substr(at + 6, length));
        at += 6 + length;
    }
    EXPECT_EQ(segments.size(), 3u);
    return segments;
}

inline SmartPtr<Drawing::Fonts::FontProgram> systemDejaVu()
{
    return Drawing::ResourceManagerImpl().getFont(Core::make<Drawing::Font>("DejaVu Sans", false, false, 12));
}

inline int glyphOfA(const Drawing::Fonts::FontProgram& program)
{
    return program.getGlyphIds(Core::String(u"A"), false)->at(0);
}

// DejaVu Sans cut down by the subsetter to a few glyphs under their own ids (Zhe above 255), as a
// PDF carries a subset, and with its character map taken out (its tag renamed), as some carry none.
inline Core::ByteArray trueTypeWithoutCmap()
{
    const SmartPtr<Drawing::Fonts::FontProgram> dejaVu = systemDejaVu();
    Core::ByteArray font =
        dejaVu->subset({glyphOfA(*dejaVu), dejaVu->getGlyphIdByName("B"), dejaVu->getGlyphIdByName("Q"),
                        dejaVu->getGlyphIds(Core::String(u"\u0416"), false)->at(0)});
    const uint32_t tables = bigEndian(font, 4, 2);
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * static_cast<size_t>(i);
        if (std::memcmp(font.ptr() + record, "cmap", 4) == 0)
            font[record] = 'x';
    }
    return font;
}

// DejaVu Sans whose character maps all claim to be the (3,0) symbol map.
inline Core::ByteArray trueTypeWithSymbolCmap()
{
    Core::ByteArray font = fileData(dejaVuSansFile);
    const size_t cmap = findTable(font, "cmap").first;
    const uint32_t maps = bigEndian(font, cmap + 2, 2);
    for (uint32_t i = 0; i < maps; ++i) {
        const size_t record = cmap + 4 + 8 * static_cast<size_t>(i);
        font[record] = 0;
        font[record + 1] = 3;
        font[record + 2] = 0;
        font[record + 3] = 0;
    }
    return font;
}

inline std::string hexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < bytes.size(); ++i) {
        hex += digits[static_cast<uint8_t>(bytes[i]) >> 4];
        hex += digits[static_cast<uint8_t>(bytes[i]) & 15];
        if (i % 32 == 31)
            hex += '\n';
    }
    return hex;
}

// A CFF INDEX of the items, with one-byte offsets.
inline std::string cffIndex(const std::vector<std::string>& items)
{
    std::string index;
    index += static_cast<char>(items.size() >> 8);
    index += static_cast<char>(items.size() & 0xFF);
    if (items.empty())
        return index;
    index += '\x01';
    size_t offset = 1;
    index += static_cast<char>(offset);
    for (const std::string& item : items) {
        offset += item.size();
        index += static_cast<char>(offset);
    }
    for (const std::string& item : items)
        index += item;
    return index;
}

// A DICT operand in its five-byte form, so that offsets do not change the DICT's size.
inline std::string cffNumber(uint32_t value)
{
    return std::string{'\x1d', static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The smallest CID-keyed CFF font, made here: glyph 0 (.notdef) empty, glyph 1 (CID `cid`) a
// square of 400 units at x 100 with an advance of 600; its one FDArray font has `privateDict`.
inline Core::ByteArray cidKeyedCff(uint16_t cid = 1, const std::string& privateDict = {'\x8b', '\x15'})
{
    const std::string header = {1, 0, 4, 1};
    const std::string names = cffIndex({"KvpsCID"});
    const std::string strings = cffIndex({"Adobe", "Identity"});
    const std::string globalSubrs = cffIndex({});
    const std::string charset = {0, static_cast<char>(cid >> 8), static_cast<char>(cid & 0xFF)};
    const std::string fdSelect = {0, 0, 0};
    // 600 100 0 rmoveto (the odd operand is the width), 400 0 0 400 -400 0 rlineto, endchar.
    const std::string square = {'\xf8', '\xec', '\xef', '\x8b', '\x15', '\xf8', '\x24', '\x8b',
                                '\x8b', '\xf8', '\x24', '\xfc', '\x24', '\x8b', '\x05', '\x0e'};
    const std::string charStrings = cffIndex({"\x0e", square});
    const auto topDict = [&](uint32_t charsetAt, uint32_t charStringsAt, uint32_t fdArrayAt, uint32_t fdSelectAt) {
        return cffNumber(391) + cffNumber(392) + cffNumber(0) + "\x0c\x1e" + cffNumber(cid + 1u) + "\x0c\x22"
               + cffNumber(charsetAt) + "\x0f" + cffNumber(charStringsAt) + "\x11" + cffNumber(fdArrayAt) + "\x0c\x24"
               + cffNumber(fdSelectAt) + "\x0c\x25";
    };
    const size_t topSize = cffIndex({topDict(0, 0, 0, 0)}).size();
    const size_t charsetAt = header.size() + names.size() + topSize + strings.size() + globalSubrs.size();
    const size_t fdSelectAt = charsetAt + charset.size();
    const size_t charStringsAt = fdSelectAt + fdSelect.size();
    const size_t fdArrayAt = charStringsAt + charStrings.size();
    const size_t fontDictIndexSize = cffIndex({cffNumber(0) + cffNumber(0) + "\x12"}).size();
    const size_t privateAt = fdArrayAt + fontDictIndexSize;
    const std::string fdArray = cffIndex(
        {cffNumber(static_cast<uint32_t>(privateDict.size())) + cffNumber(static_cast<uint32_t>(privateAt)) + "\x12"});
    const std::string top = cffIndex({topDict(static_cast<uint32_t>(charsetAt), static_cast<uint32_t>(charStringsAt),
                                              static_cast<uint32_t>(fdArrayAt), static_cast<uint32_t>(fdSelectAt))});
    return bytesOf(header + names + top + strings + globalSubrs + charset + fdSelect + charStrings + fdArray
                   + privateDict);
}

// The smallest name-keyed CFF font, made here, with a Notice of the given text: glyph 1 the square
// of cidKeyedCff, named `glyphName` ("A", a standard string, when none is given), and
// `privateDict`.
inline Core::ByteArray nameKeyedCff(const std::string& notice, const std::string& glyphName = {},
                                    const std::string& privateDict = {'\x8b', '\x14'})
{
    const std::string header = {1, 0, 4, 1};
    const std::string names = cffIndex({"KvpsNamed"});
    const std::string strings = glyphName.empty() ? cffIndex({notice}) : cffIndex({notice, glyphName});
    const std::string globalSubrs = cffIndex({});
    // Standard string 34 is "A"; 392 is the second string of the font's own.
    const std::string charset = glyphName.empty() ? std::string{0, 0, 34} : std::string{0, 1, '\x88'};
    const std::string square = {'\xf8', '\xec', '\xef', '\x8b', '\x15', '\xf8', '\x24', '\x8b',
                                '\x8b', '\xf8', '\x24', '\xfc', '\x24', '\x8b', '\x05', '\x0e'};
    const std::string charStrings = cffIndex({"\x0e", square});
    const auto topDict = [&](uint32_t charsetAt, uint32_t charStringsAt, uint32_t privateAt) {
        return cffNumber(391) + "\x01" + cffNumber(charsetAt) + "\x0f" + cffNumber(charStringsAt) + "\x11"
               + cffNumber(static_cast<uint32_t>(privateDict.size())) + cffNumber(privateAt) + "\x12";
    };
    const size_t topSize = cffIndex({topDict(0, 0, 0)}).size();
    const size_t charsetAt = header.size() + names.size() + topSize + strings.size() + globalSubrs.size();
    const size_t charStringsAt = charsetAt + charset.size();
    const size_t privateAt = charStringsAt + charStrings.size();
    const std::string top = cffIndex({topDict(static_cast<uint32_t>(charsetAt), static_cast<uint32_t>(charStringsAt),
                                              static_cast<uint32_t>(privateAt))});
    return bytesOf(header + names + top + strings + globalSubrs + charset + charStrings + privateDict);
}

// The .pfb's parts in the other forms a document carries: the encrypted part in hexadecimal (PFA),
// and a PDF FontFile (binary encrypted part) with and without its trailer.
inline Core::ByteArray type1WithHexEncryptedPart()
{
    const auto s = pfbSegments();
    return bytesOf(s[0] + hexOf(s[1]) + s[2]);
}

inline Core::ByteArray type1FontFile()
{
    const auto s = pfbSegments();
    return bytesOf(s[0] + s[1] + s[2]);
}

inline Core::ByteArray type1FontFileWithoutTrailer()
{
    const auto s = pfbSegments();
    return bytesOf(s[0] + s[1]);
}

// A bare CFF font, as a PDF FontFile3 carries one: the CFF table of an OpenType font.
inline Core::ByteArray cffTableOf(const Core::ByteArray& openType)
{
    const auto [offset, length] = findTable(openType, "CFF ");
    return Core::ByteArray(openType.ptr() + offset, length);
}

inline Core::ByteArray bareNameKeyedCff()
{
    return cffTableOf(fileData(nimbusSansFile));
}

// A bare CID-keyed CFF font as a document carries one: Noto Sans CJK (read from its face of the
// collection) cut down to the glyphs of `text` under their own ids, CIDs equal to them, and its
// CFF table taken out.
inline Core::ByteArray bareCidKeyedCff(const std::u16string& text)
{
    const SmartPtr<Drawing::Fonts::FontProgram> noto =
        Drawing::ResourceManagerImpl().getFont(Core::make<Drawing::Font>("Noto Sans CJK SC", false, false, 12));
    const SmartPtr<Core::RefVector<int>> glyphs = noto->getGlyphIds(Core::String(text), false);
    return cffTableOf(noto->subset(std::vector<int>(glyphs->begin(), glyphs->end())));
}

} // namespace kvpsTest
