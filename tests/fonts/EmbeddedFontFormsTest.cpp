#include "core/Exception.h"
#include "core/FileStream.h"
#include "drawing/Font.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/FontProgram.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Every form in which a source document carries a font program is handed over through the
// resource manager's interface and gives its glyphs by id: count, names, advances, outlines.
using namespace Drawing;

namespace {

const char* const DejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const NimbusSansPfb = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";
const char* const NimbusSansOpenType = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

Core::ByteArray readFile(const char* path)
{
    Core::IO::FileStream file(path, true, false, false);
    Core::ByteArray bytes(static_cast<size_t>(file.length()));
    EXPECT_EQ(file.readBytes(bytes.ptr(), bytes.size()), bytes.size()) << path;
    return bytes;
}

Core::ByteArray bytesOf(const std::string& text)
{
    return Core::ByteArray(std::string_view(text));
}

uint32_t bigEndian(const Core::ByteArray& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[at + static_cast<size_t>(i)];
    return value;
}

// Offset and length of a table, from the font's table directory.
std::pair<size_t, size_t> findTable(const Core::ByteArray& font, const char* tag)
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
std::vector<std::string> pfbSegments()
{
    const Core::ByteArray pfb = readFile(NimbusSansPfb);
    std::vector<std::string> segments;
    for (size_t at = 0; at + 6 <= pfb.size() && pfb[at + 1] != 3;) {
        const size_t length = pfb[at + 2] | (pfb[at + 3] << 8) | (pfb[at + 4] << 16) | (pfb[at + 5] << 24);
        segments.emplace_back(pfb.view().substr(at + 6, length));
        at += 6 + length;
    }
    EXPECT_EQ(segments.size(), 3u);
    return segments;
}

SmartPtr<Fonts::FontProgram> systemDejaVu()
{
    return ResourceManagerImpl().getFont(Core::make<Font>("DejaVu Sans", false, false, 12));
}

int glyphOfA(const Fonts::FontProgram& program)
{
    return program.getGlyphIds(Core::String(u"A"), false)->at(0);
}

// DejaVu Sans cut down by the subsetter to a few glyphs under their own ids, as a PDF carries a
// subset, and with its character map taken out (its tag renamed), as some carry none.
Core::ByteArray trueTypeWithoutCmap()
{
    const SmartPtr<Fonts::FontProgram> dejaVu = systemDejaVu();
    Core::ByteArray font =
        dejaVu->subset({glyphOfA(*dejaVu), dejaVu->getGlyphIdByName("B"), dejaVu->getGlyphIdByName("Q")});
    const uint32_t tables = bigEndian(font, 4, 2);
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * static_cast<size_t>(i);
        if (std::memcmp(font.ptr() + record, "cmap", 4) == 0)
            font[record] = 'x';
    }
    return font;
}

// DejaVu Sans whose character maps all claim to be the (3,0) symbol map.
Core::ByteArray trueTypeWithSymbolCmap()
{
    Core::ByteArray font = readFile(DejaVuSansFile);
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

std::string hexOf(const std::string& bytes)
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
std::string cffIndex(const std::vector<std::string>& items)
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
std::string cffNumber(uint32_t value)
{
    return std::string{'\x1d', static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The smallest CID-keyed CFF font, made here: glyph 0 (.notdef) empty, glyph 1 (CID 1) a square
// of 400 units at x 100 with an advance of 600.
Core::ByteArray cidKeyedCff()
{
    const std::string header = {1, 0, 4, 1};
    const std::string names = cffIndex({"KvpsCID"});
    const std::string strings = cffIndex({"Adobe", "Identity"});
    const std::string globalSubrs = cffIndex({});
    const std::string charset = {0, 0, 1};
    const std::string fdSelect = {0, 0, 0};
    // 600 100 0 rmoveto (the odd operand is the width), 400 0 0 400 -400 0 rlineto, endchar.
    const std::string square = {'\xf8', '\xec', '\xef', '\x8b', '\x15', '\xf8', '\x24', '\x8b',
                                '\x8b', '\xf8', '\x24', '\xfc', '\x24', '\x8b', '\x05', '\x0e'};
    const std::string charStrings = cffIndex({"\x0e", square});
    const std::string privateDict = {'\x8b', '\x15'};
    const auto topDict = [&](uint32_t charsetAt, uint32_t charStringsAt, uint32_t fdArrayAt, uint32_t fdSelectAt) {
        return cffNumber(391) + cffNumber(392) + cffNumber(0) + "\x0c\x1e" + cffNumber(2) + "\x0c\x22"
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

struct FormCase {
    const char* name;
    std::function<Core::ByteArray()> bytes;
    Fonts::FontType type;
    // Whether "A" is found by its character.
    bool hasCharacters;
};

const FormCase formCases[] = {
    {"TrueType", [] { return readFile(DejaVuSansFile); }, Fonts::FontType::TrueType, true},
    {"TrueType without cmap", trueTypeWithoutCmap, Fonts::FontType::TrueType, false},
    {"TrueType with a (3,0) symbol cmap", trueTypeWithSymbolCmap, Fonts::FontType::TrueType, true},
    {"Type 1, segmented binary", [] { return readFile(NimbusSansPfb); }, Fonts::FontType::Type1, true},
    {"Type 1, encrypted part in hexadecimal",
     [] {
         const auto s = pfbSegments();
         return bytesOf(s[0] + hexOf(s[1]) + s[2]);
     },
     Fonts::FontType::Type1, true},
    {"Type 1, PDF FontFile with binary encrypted part",
     [] {
         const auto s = pfbSegments();
         return bytesOf(s[0] + s[1] + s[2]);
     },
     Fonts::FontType::Type1, true},
    {"Type 1, PDF FontFile without trailer",
     [] {
         const auto s = pfbSegments();
         return bytesOf(s[0] + s[1]);
     },
     Fonts::FontType::Type1, true},
    {"bare CFF, name-keyed",
     [] {
         const Core::ByteArray openType = readFile(NimbusSansOpenType);
         const auto [offset, length] = findTable(openType, "CFF ");
         return Core::ByteArray(openType.ptr() + offset, length);
     },
     Fonts::FontType::CFF, true},
    {"OpenType CFF", [] { return readFile(NimbusSansOpenType); }, Fonts::FontType::CFF, true},
};

int contoursOf(const Path& path)
{
    int moves = 0;
    for (int i = 0; i < path.getCommandCount(); ++i)
        moves += path.getCommandAt(i).type == PathCommand::MoveTo;
    return moves;
}

} // namespace

TEST(EmbeddedFontForms, EveryFormGivesItsGlyphsById)
{
    const SmartPtr<Fonts::FontProgram> dejaVu = systemDejaVu();
    for (const FormCase& c : formCases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<ResourceManager> manager(new ResourceManagerImpl);
        const SmartPtr<Font> font = Core::make<Font>("Handed Over", false, true, 12);
        const SmartPtr<Fonts::FontProgram> program =
            manager->addEmbeddedFont(c.bytes(), "handed over", false, true, true);
        EXPECT_EQ(program->getFontType(), c.type);
        EXPECT_TRUE(program->isEmbeddedProgram());
        EXPECT_TRUE(program->is16Bit());
        EXPECT_TRUE(manager->hasEmbeddedFontResource(font));
        EXPECT_EQ(manager->getFont(font).get(), program.get());

        const bool trueType = c.type == Fonts::FontType::TrueType;
        const int a = trueType ? glyphOfA(*dejaVu) : program->getGlyphIdByName("A");
        ASSERT_GT(a, 0);
        // The subset keeps the ids up to the last glyph it holds.
        EXPECT_GT(program->getGlyphCount(), c.hasCharacters ? 300 : dejaVu->getGlyphIdByName("Q"));
        EXPECT_EQ(program->getGlyphIds(Core::String(u"A"), false)->at(0), c.hasCharacters ? a : Fonts::NoGlyph);
        EXPECT_EQ(program->getGlyphAdvance(a), trueType ? dejaVu->getGlyphAdvance(a) : 667.0f);
        // "A" is an outline with a hole, "Q" one with its tail: two contours each.
        EXPECT_EQ(contoursOf(*program->getGlyphOutline(a)), 2);
        if (!trueType) {
            EXPECT_EQ(program->getGlyphName(a), "A");
        }
    }
}

// A CID-keyed font has no glyph names: its glyphs are found by id alone.
TEST(EmbeddedFontForms, ACidKeyedCffGivesItsGlyphsById)
{
    const SmartPtr<ResourceManager> manager(new ResourceManagerImpl);
    const SmartPtr<Fonts::FontProgram> program = manager->addEmbeddedFont(cidKeyedCff(), "Cid", false, false, true);
    EXPECT_EQ(program->getFontType(), Fonts::FontType::CFF);
    EXPECT_EQ(program->getMetrics().postScriptName, "KvpsCID");
    EXPECT_EQ(program->getGlyphCount(), 2);
    EXPECT_EQ(program->getGlyphAdvance(1), 600);
    EXPECT_EQ(program->getGlyphIdByName("A"), Fonts::NoGlyph);
    EXPECT_TRUE(program->getGlyphOutline(0)->isEmpty());
    const SmartPtr<Path> square = program->getGlyphOutline(1);
    // The charstring's contour comes back to its start before it closes.
    ASSERT_EQ(square->getCommandCount(), 6);
    const float corners[5][2] = {{100, 0}, {500, 0}, {500, 400}, {100, 400}, {100, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(square->getCommandAt(i).type, i == 0 ? PathCommand::MoveTo : PathCommand::LineTo);
        EXPECT_EQ(square->getCommandAt(i).x, corners[i][0]);
        EXPECT_EQ(square->getCommandAt(i).y, corners[i][1]);
    }
    EXPECT_EQ(square->getCommandAt(5).type, PathCommand::Close);
}

TEST(EmbeddedFontForms, ProgramsOfEqualDataShareTheirContentKey)
{
    const SmartPtr<ResourceManager> manager(new ResourceManagerImpl);
    const Core::ByteArray dejaVu = readFile(DejaVuSansFile);
    const std::string first = manager->addEmbeddedFont(dejaVu, "A", false, false, false)->getContentKey();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(manager->addEmbeddedFont(dejaVu, "B", true, false, false)->getContentKey(), first);
    EXPECT_NE(manager->addEmbeddedFont(dejaVu, "A", false, false, true)->getContentKey(), first)
        << "two-byte codes make another resource";
    EXPECT_NE(manager->addEmbeddedFont(trueTypeWithSymbolCmap(), "A", false, false, false)->getContentKey(), first);
    EXPECT_TRUE(systemDejaVu()->getContentKey().empty()) << "family and style name a system program";
}

// Data no parser accepts raises InvalidArgumentException, and the family keeps the program it had.
TEST(EmbeddedFontForms, JunkIsRefusedAndRegistersNothing)
{
    const kvpsTest::LogCapture quiet;
    const Core::ByteArray dejaVu = readFile(DejaVuSansFile);
    const std::string junk[] = {
        "",
        "hello, this is no font at all",
        "%!PS-AdobeFont-1.0: Broken\n/FontName /Broken def\n",
        "%!PS-AdobeFont-1.0: Broken\ncurrentfile eexec\nnot really encrypted\ncleartomark\n",
        std::string("\x80\x01\x05\x00\x00\x00", 6),
        std::string(dejaVu.view().substr(0, 24)),
    };
    for (const std::string& bytes : junk) {
        SCOPED_TRACE(bytes.substr(0, 30));
        const SmartPtr<ResourceManager> manager(new ResourceManagerImpl);
        const SmartPtr<Font> font = Core::make<Font>("Junk", false, false, 12);
        EXPECT_THROW(manager->addEmbeddedFont(bytesOf(bytes), "Junk", false, false, false),
                     Core::InvalidArgumentException);
        EXPECT_FALSE(manager->hasEmbeddedFontResource(font));
        const SmartPtr<Fonts::FontProgram> earlier = manager->addEmbeddedFont(dejaVu, "Junk", false, false, false);
        EXPECT_THROW(manager->addEmbeddedFont(bytesOf(bytes), "Junk", false, false, false),
                     Core::InvalidArgumentException);
        EXPECT_EQ(manager->getFont(font).get(), earlier.get());
    }
}

// Glyph look-up by name and outline, in a system TrueType font, a resident standard font (by the
// names of its metrics file) and the bounds of both.
TEST(FontProgramGlyphs, NamesAndOutlinesOfEveryKind)
{
    for (const char* family : {"DejaVu Sans", "Helvetica"}) {
        SCOPED_TRACE(family);
        const SmartPtr<Fonts::FontProgram> program =
            ResourceManagerImpl().getFont(Core::make<Font>(family, false, false, 12));
        const int count = program->getGlyphCount();
        ASSERT_GT(count, 300);
        EXPECT_EQ(program->getGlyphIdByName("A"), glyphOfA(*program));
        EXPECT_EQ(program->getGlyphIdByName("Aacute"), program->getGlyphIds(Core::String(u"\u00c1"), false)->at(0));
        EXPECT_EQ(program->getGlyphIdByName(".notdef"), 0);
        EXPECT_EQ(program->getGlyphIdByName("no-such-glyph"), Fonts::NoGlyph);
        EXPECT_EQ(program->getGlyphIdByName(""), Fonts::NoGlyph);

        const SmartPtr<Path> space = program->getGlyphOutline(program->getGlyphIdByName("space"));
        EXPECT_TRUE(space->isEmpty());
        const SmartPtr<Path> o = program->getGlyphOutline(program->getGlyphIdByName("O"));
        EXPECT_EQ(contoursOf(*o), 2);
        // Every contour closed, and the outline inside the em, above the baseline.
        EXPECT_EQ(o->getCommandAt(o->getCommandCount() - 1).type, PathCommand::Close);
        for (int i = 0; i < o->getCommandCount(); ++i) {
            const PathCommand& command = o->getCommandAt(i);
            if (command.type == PathCommand::Close)
                continue;
            EXPECT_GE(command.y, -0.05f * static_cast<float>(program->getMetrics().unitsPerEm));
            EXPECT_LE(command.y, static_cast<float>(program->getMetrics().unitsPerEm));
        }
        EXPECT_THROW(program->getGlyphOutline(count), Core::InvalidArgumentException);
        EXPECT_THROW(program->getGlyphOutline(-1), Core::InvalidArgumentException);
    }
}
