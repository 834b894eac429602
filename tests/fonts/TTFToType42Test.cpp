/*
 * Checks the PostScript Type 42 text that TTFToType42 makes from TrueType bytes, both as a Type 0
 * font with numbered descendants (fontText) and as a one-byte font (simpleFontText). TinyTrueType
 * builds each font in memory; tests swap tables or overwrite bytes before serializing it and
 * handing it to the converter. The layout tests compare against text assembled independently by
 * the helpers in the anonymous namespace, which spell out the key F7. Later tests count strings
 * and descendants, or feed damaged fonts, where parsedOk decides whether fontText must throw or
 * still produce a complete font.
 */
#include "fonts/TTFToType42.h"
#include "core/Exception.h"
#include "fonts/TinyTrueType.h"
#include "support/TestDocument.h"
#include "syntax/PSSyntax.h"

#include <gtest/gtest.h>

#include <regex>

using namespace Drawing::PS;
using kvpsTest::putBigEndian;
using kvpsTest::tableChecksum;
using kvpsTest::TinyTrueType;

namespace {

// Five bytes is deliberately not a multiple of four, so this outline shows padding, while the
// eight-byte one needs none. Their hexadecimal digits differ, so a search of the text can tell
// which glyph was written.
const std::string fiveBytes = "\x01\x02\x03\x04\x05";
const std::string eightBytes = "ABCDEFGH";

// The default key matters: the expected strings and descendantSection contain F7 literally. The
// parsedOk check is non-fatal, so for a font that doesn't parse fontText still runs and throws.
std::string convert(const TinyTrueType& font, const std::string& key = "F7")
{
    const TTFToType42 converter{Core::ByteArray(std::string_view(font.bytes()))};
    EXPECT_TRUE(converter.parsedOk());
    return converter.fontText(key);
}

// Formats through the library's own PSSyntax routine, so comparisons built on this check which
// bytes are written, while line breaks and string ends follow that routine. Glyph strings are
// spelled out by hand in the tests instead.
std::string hexStrings(const std::string& bytes)
{
    std::string out;
    PSSyntax::appendSfntsStrings(out, bytes);
    return out;
}

// The /sfnts directory and table strings the documented layout gives for `tables` (tag, data),
// in directory order, with head's checkSumAdjustment filled in.
std::string expectedSfnts(std::vector<std::pair<std::string, std::string>> tables,
                          const std::vector<std::string>& glyphStrings)
{
    std::string directory;
    putBigEndian(directory, 0x00010000, 4);
    putBigEndian(directory, static_cast<uint32_t>(tables.size()), 2);
    // The fixed 128 and 3 are the sfnt search fields for 8 to 15 tables: the largest power of two
    // not above the count is 8, 8 * 16 = 128 and log2(8) = 3. Nine tables leave 144 - 128 = 16 for
    // the last field, eleven leave 48. A table count outside that range needs other values here.
    putBigEndian(directory, 128, 2);
    putBigEndian(directory, 3, 2);
    putBigEndian(directory, static_cast<uint32_t>(16 * tables.size() - 128), 2);
    // Table data starts right after the directory, at 12 + 16 * 9 = 156 for nine tables.
    uint32_t offset = static_cast<uint32_t>(12 + 16 * tables.size());
    uint32_t sum = 0;
    for (const auto& [tag, data] : tables) {
        directory += tag;
        putBigEndian(directory, tableChecksum(data), 4);
        putBigEndian(directory, offset, 4);
        putBigEndian(directory, static_cast<uint32_t>(data.size()), 4);
        // The record holds the true length, but the next table starts on a four-byte boundary: a
        // 2-byte table advances the offset by 4.
        offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
        sum += tableChecksum(data);
    }
    // The directory counts towards the whole-font sum too, so this has to wait until its last
    // record has been appended.
    sum += tableChecksum(directory);
    std::string text = "/F7_sfnts[\n" + hexStrings(directory);
    for (auto& [tag, data] : tables) {
        // The adjustment goes in only now, after the directory is complete, because head's own
        // record must carry the checksum taken with this field zero. The vector was passed by
        // value, so the caller's head stays unchanged.
        if (tag == "head")
            kvpsTest::setBigEndian(data, 8, 0xB1B0AFBAu - sum, 4);
        // glyf's data serves only for its checksum and length; its text comes from one string per
        // non-empty glyph. Other tables that are empty keep their directory record but add no
        // string.
        if (tag == "glyf") {
            for (const std::string& glyph : glyphStrings)
                text += glyph;
        } else if (!data.empty()) {
            text += hexStrings(data);
        }
    }
    return text + "] def\n";
}

// Cuts head to its standard 54 bytes and clears checkSumAdjustment at offset 8, the state in which
// expectedSfnts must sum it.
std::string headOf(const TinyTrueType& font)
{
    std::string head = font.tables.at("head").substr(0, 54);
    kvpsTest::setBigEndian(head, 8, 0, 4);
    return head;
}

// A loca has one more entry than there are glyphs, since each glyph ends where the next entry
// begins; three glyphs take four offsets.
std::string longLoca(std::initializer_list<uint32_t> offsets)
{
    std::string loca;
    for (const uint32_t offset : offsets)
        putBigEndian(loca, offset, 4);
    return loca;
}

// Returns one descendant's text, from its dict to its definefont, or an empty string if that
// descendant is absent. The index is written as two hexadecimal digits, so 1 looks for F7_01.
std::string descendantSection(const std::string& text, int index)
{
    char name[8];
    std::snprintf(name, sizeof name, "_%02X", index);
    const size_t start = text.find("10 dict begin\n/FontName /F7" + std::string(name));
    if (start == std::string::npos)
        return {};
    // 15 is the length of the searched text including its newline, so the section keeps its
    // closing line.
    return text.substr(start, text.find("definefont pop\n", start) + 15 - start);
}

} // namespace

TEST(TTFToType42, NineTablesWithLongLocaFollowTheDocumentedLayout)
{
    const TinyTrueType font = TinyTrueType::withGlyphs({"", fiveBytes, eightBytes}, true);
    const std::string text = convert(font);
    // Three zero bytes bring the first outline to 8, which gives the loca offsets 0, 0, 8, 16; the
    // empty glyph 0 takes no space and has no string.
    const std::string glyf = fiveBytes + std::string(3, '\0') + eightBytes;
    const std::string sfnts = expectedSfnts({{"cvt ", ""},
                                             {"fpgm", ""},
                                             {"glyf", glyf},
                                             {"head", headOf(font)},
                                             {"hhea", font.tables.at("hhea")},
                                             {"hmtx", font.tables.at("hmtx")},
                                             {"loca", longLoca({0, 0, 8, 16})},
                                             {"maxp", font.tables.at("maxp")},
                                             {"prep", ""}},
                                            // A 5-byte glyph: its digits, three zero bytes and the extra one.
                                            {"<0102030405000000"
                                             "00>\n",
                                             "<414243444546474800>\n"});
    EXPECT_EQ(text.substr(0, sfnts.size()), sfnts);

    std::string encoding = "/Encoding 256 array\n";
    // All 256 codes are named whatever the glyph count, eight to a line, so the array takes 32
    // lines.
    for (int c = 0; c < 256; ++c) {
        char entry[32];
        std::snprintf(entry, sizeof entry, " dup %d /c%02X put ", c, c);
        encoding += entry;
        if (c % 8 == 7)
            encoding += '\n';
    }
    // No cmap in this font: the CharStrings are written all the same.
    const std::string descendant = "10 dict begin\n/FontName /F7_00 def\n/FontType 42 def\n"
                                   "/FontMatrix [1 0 0 1 0 0] def\n/FontBBox [-10 -20 500 700] def\n"
                                   "/PaintType 0 def\n/sfnts F7_sfnts def\n"
                                   + encoding
                                   + "readonly def\n/CharStrings 257 dict dup begin\n/.notdef 0 def\n"
                                     "/c01 1 def /c02 2 def end readonly def\n"
                                     "FontName currentdict end definefont pop\n";
    const std::string composite =
        "16 dict begin\n/FontName /F7_font def\n/FontType 0 def\n"
        "/FontMatrix [1 0 0 1 0 0] def\n/FMapType 2 def\n/Encoding [\n0\n] def\n"
        "/FDepVector [\n/F7_00 findfont\n] def\nFontName currentdict end definefont pop\n";
    EXPECT_EQ(text.substr(sfnts.size()), descendant + composite);
}

// The one-byte form: the same header, the same tables in as many base-85 strings as the Type 0
// form's hexadecimal ones, and only the codes given in the Encoding and the CharStrings.
TEST(TTFToType42, SimpleFontNamesOnlyTheCodesGiven)
{
    const TinyTrueType font = TinyTrueType::withGlyphs({"", fiveBytes, eightBytes}, true);
    const TTFToType42 converter{Core::ByteArray(std::string_view(font.bytes()))};
    // Codes 65 and 67 are 0x41 and 0x43, hence the names c41 and c43. The vector ends at 67, so
    // higher codes must fall back to .notdef just like the NoGlyph entries.
    std::vector<int> idsByCode(68, Drawing::Fonts::NoGlyph);
    idsByCode[65] = 2;
    idsByCode[67] = 1;
    const std::string text = converter.simpleFontText("F7", idsByCode);
    const std::string header =
        "10 dict begin\n/FontName /F7 def\n/FontType 42 def\n"
        "/FontMatrix [1 0 0 1 0 0] def\n/FontBBox [-10 -20 500 700] def\n"
        "/PaintType 0 def\n/sfnts[\n<~";
    EXPECT_EQ(text.substr(0, header.size()), header);
    // The dict size of 3 is .notdef plus the two named codes.
    const std::string tail =
        "] def\n/Encoding 256 array 0 1 255{1 index exch/.notdef put}for\n"
        "dup 65/c41 put dup 67/c43 put readonly def\n"
        "/CharStrings 3 dict dup begin\n/.notdef 0 def\n/c41 2 def /c43 1 def "
        "end readonly def\nFontName currentdict end definefont pop\n";
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    const std::string typeZero = convert(font);
    const std::string hexSfnts = typeZero.substr(0, typeZero.find("] def"));
    // The tilde is not a base-85 digit, so each "<~" marks the start of a string. The Type 0 text
    // is cut at its first "] def", which closes the sfnts array.
    EXPECT_EQ(kvpsTest::occurrences(text, "<~"), kvpsTest::occurrences(hexSfnts, "<"));
    // A hexadecimal directory would open with "<0001", from the version 0x00010000.
    EXPECT_EQ(text.find("<0"), std::string::npos);

    const TTFToType42 unreadable{Core::ByteArray(std::string_view("not a font"))};
    EXPECT_THROW(unreadable.simpleFontText("F7", idsByCode), Core::Exception);
}

TEST(TTFToType42, ElevenTablesAndShortLoca)
{
    TinyTrueType font = TinyTrueType::withGlyphs({"", fiveBytes, eightBytes}, false);
    // The explicit length keeps the leading zero byte, which would otherwise end the literal.
    font.tables["cvt "] = std::string("\x00\x10", 2);
    font.tables["vhea"] = std::string(36, '\x01');
    font.tables["vmtx"] = std::string(12, '\x02');
    font.tables["cmap"] = std::string(8, '\x03');
    const std::string text = convert(font);
    // The short loca counts the 5-byte glyph as 6 (its pad byte); offsets are written in words.
    std::string loca;
    // Byte offsets 0, 0, 8, 16 halved: outlines are placed at multiples of four in the output,
    // even though a short loca only needs even offsets.
    for (const uint32_t offset : {0u, 0u, 4u, 8u})
        putBigEndian(loca, offset, 2);
    const std::string sfnts = expectedSfnts({{"cvt ", std::string("\x00\x10", 2)},
                                             {"fpgm", ""},
                                             {"glyf", fiveBytes + std::string(3, '\0') + eightBytes},
                                             {"head", headOf(font)},
                                             {"hhea", font.tables.at("hhea")},
                                             {"hmtx", font.tables.at("hmtx")},
                                             {"loca", loca},
                                             {"maxp", font.tables.at("maxp")},
                                             {"prep", ""},
                                             {"vhea", font.tables.at("vhea")},
                                             {"vmtx", font.tables.at("vmtx")}},
                                            {"<010203040500000000>\n", "<414243444546474800>\n"});
    EXPECT_EQ(text.substr(0, sfnts.size()), sfnts);
    EXPECT_EQ(text.find("03030303"), std::string::npos) << "cmap is not written";
}

TEST(TTFToType42, LongTablesSplitAndManyGlyphsGetMoreDescendants)
{
    // Glyph id = descendant * 256 + code. With 300 glyphs the second descendant names ids 256 to
    // 299, which is 44 entries; with 255 the only one names ids 1 to 254, as id 0 is .notdef.
    const struct {
        const char* name;
        int glyphs;
        int descendants;
        int charStringsOfLast;
    } cases[] = {
        {"255 glyphs", 255, 1, 254},
        {"256 glyphs: the second descendant has only .notdef", 256, 2, 0},
        {"300 glyphs", 300, 2, 44},
    };
    for (const auto& c : cases) {
        TinyTrueType font =
            TinyTrueType::withGlyphs(std::vector<std::string>(static_cast<size_t>(c.glyphs), "ab"), true);
        font.tables["fpgm"] = std::string(70000, '\x5A');
        const std::string text = convert(font);
        // The uppercase digits keep the composite font, F7_font, out of the count.
        const std::regex descendant("/FontName /F7_[0-9A-F]{2} def");
        EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), descendant), std::sregex_iterator()),
                  c.descendants)
            << c.name;
        const std::string last = descendantSection(text, c.descendants - 1);
        // Only CharStrings entries match: those in the Encoding end in "put" and .notdef has
        // another name.
        const std::regex entry("/c[0-9A-F]{2} [0-9]+ def");
        EXPECT_EQ(std::distance(std::sregex_iterator(last.begin(), last.end(), entry), std::sregex_iterator()),
                  c.charStringsOfLast)
            << c.name;
        EXPECT_NE(text.find("/F7_" + std::string(c.descendants == 2 ? "01" : "00") + " findfont\n] def"),
                  std::string::npos)
            << c.name;
        // fpgm: a first string of exactly 65504 bytes, then the rest.
        const std::string fpgmLine(64, '5');
        const size_t fpgm = text.find("<5A5A5A5A");
        ASSERT_NE(fpgm, std::string::npos) << c.name;
        const size_t split = text.find(">\n<", fpgm);
        std::string digits = text.substr(fpgm + 1, split - fpgm - 1);
        // Line breaks inside the string are not data, so they go before counting: 65504 bytes give
        // 131008 digits, under PostScript's 65535-byte limit for one string.
        std::erase(digits, '\n');
        EXPECT_EQ(digits.size(), 2u * 65504) << c.name;
    }
}

// Damaged fonts end cleanly: refused as a whole, or written with what lies inside the data.
TEST(TTFToType42, MalformedFontsAreRefusedOrWrittenInsideTheirData)
{
    const TinyTrueType good = TinyTrueType::withGlyphs({"", fiveBytes, eightBytes}, true);
    const std::string bytes = good.bytes();
    // Starting at 12 skips the header, so the first match is the tag in the directory. Within a
    // record, the offset is at 8 and the length at 12.
    const auto tableRecord = [&](const std::string& tag) { return bytes.find(tag, 12); };
    const auto withRecord = [&](const std::string& tag, size_t field, uint32_t value) {
        std::string damaged = bytes;
        kvpsTest::setBigEndian(damaged, tableRecord(tag) + field, value, 4);
        return damaged;
    };
    TinyTrueType shortHead = good;
    // Fifty bytes stop just before indexToLocFormat, without which loca can't be read.
    shortHead.tables["head"].resize(50);
    TinyTrueType manyGlyphs = good;
    // Most of these ids lie past the end of loca. The last, 65534 = 255 * 256 + 254, must still
    // appear as cFE in descendant FF.
    kvpsTest::setBigEndian(manyGlyphs.tables["maxp"], 4, 65535, 2);
    kvpsTest::setBigEndian(manyGlyphs.tables["head"], 50, 0, 2);
    TinyTrueType locaPastGlyf = good;
    locaPastGlyf.tables["loca"] = longLoca({0, 0, 5, 4000});
    TinyTrueType locaPastData = good;
    // Glyph 0 starts inside glyf but ends far past it, so its bytes must not appear either.
    locaPastData.tables["loca"] = longLoca({0, 0x100000, 0x100000, 0x100000});
    TinyTrueType decreasing = good;
    // Glyphs 1 and 2 share one outline; glyph 0 points past it.
    decreasing.tables["loca"] = longLoca({16, 0, 0, 8});
    // Glyph 1 has equal offsets, 0 and 0, yet is expected to get the eight bytes at 0, as glyph 2
    // does. No glyph starts at 8, so the five-byte outline must not appear.
    decreasing.tables["glyf"] = eightBytes + fiveBytes + std::string(3, '\0');

    const struct {
        const char* name;
        std::string bytes;
        bool parses;
        std::vector<std::string> contains;
        std::string lacks;
    } cases[] = {
        {"empty", "", false, {}, ""},
        {"truncated directory", bytes.substr(0, 12 + 16 * 3), false, {}, ""},
        {"table past the end", withRecord("glyf", 12, 0x10000), false, {}, ""},
        {"table offset wraps", withRecord("hmtx", 8, 0xFFFFFFF0), false, {}, ""},
        {"short head", shortHead.bytes(), false, {}, ""},
        {"no loca",
         [&] {
             TinyTrueType font = good;
             font.tables.erase("loca");
             return font.bytes();
         }(),
         false,
         {},
         ""},
        {"numGlyphs 65535 over a short loca", manyGlyphs.bytes(), true, {"/FontName /F7_FF def", "/cFE 65534 def"}, ""},
        {"loca past glyf: the glyph is written empty",
         locaPastGlyf.bytes(),
         true,
         {"<0102030405000000"
          "00>\n"},
         "41424344"},
        {"loca starting past the data: the glyphs are written empty",
         locaPastData.bytes(),
         true,
         {"/F7_sfnts[\n"},
         "0102030405"},
        {"decreasing loca: shared outlines kept",
         decreasing.bytes(),
         true,
         {"<414243444546474800>\n<414243444546474800>\n"},
         "01020304"},
    };
    for (const auto& c : cases) {
        // Construction must not throw even on damaged bytes; the failure shows in parsedOk and
        // then as an exception from fontText.
        const TTFToType42 converter{Core::ByteArray(std::string_view(c.bytes))};
        EXPECT_EQ(converter.parsedOk(), c.parses) << c.name;
        // The check of bytes read in place, which choosing a font's resource makes.
        EXPECT_EQ(TTFToType42::readable(c.bytes), c.parses) << c.name;
        if (!c.parses) {
            EXPECT_THROW(converter.fontText("F7"), Core::Exception) << c.name;
            continue;
        }
        const std::string text = converter.fontText("F7");
        for (const std::string& part : c.contains)
            EXPECT_NE(text.find(part), std::string::npos) << c.name << ": " << part;
        if (!c.lacks.empty()) {
            EXPECT_EQ(text.find(c.lacks), std::string::npos) << c.name;
        }
        // Reaching the composite font's last lines shows that the text was not cut short by the
        // damage.
        EXPECT_TRUE(text.ends_with(" findfont\n] def\nFontName currentdict end definefont pop\n")) << c.name;
    }
}

// Every glyph of a decreasing loca gets a copy of its outline: with 65,535 glyphs pointing at one
// outline a 20 KB font asked for 2.7 GB. Copies stop once they add up to glyf's length.
TEST(TTFToType42, CopiedOutlinesOfADecreasingLocaStayWithinGlyfLength)
{
    TinyTrueType font = TinyTrueType::withGlyphs({"", eightBytes}, true);
    kvpsTest::setBigEndian(font.tables["maxp"], 4, 65535, 2);
    // Glyph 0 at the end of glyf, then glyph 1 and every glyph past loca's end at the outline.
    font.tables["loca"] = longLoca({8, 0});
    font.tables["glyf"] = eightBytes;
    const std::string text = convert(font);
    const std::string outline = "<414243444546474800>\n";
    size_t copies = 0;
    for (size_t at = text.find(outline); at != std::string::npos; at = text.find(outline, at + 1))
        ++copies;
    // The extra copies may add up to glyf's 8 bytes, which is room for exactly one besides the
    // outline itself.
    EXPECT_EQ(copies, 2u) << "the outline and one copy of it";
    EXPECT_NE(text.find("/FontName /F7_FF def"), std::string::npos) << "every glyph id is still named";
}
