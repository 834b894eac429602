#include "core/Exception.h"
#include "core/FileStream.h"
#include "drawing/Font.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/ConvertedFontFixtures.h"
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

using namespace kvpsTest;

struct FormCase {
    const char* name;
    std::function<Core::ByteArray()> bytes;
    Fonts::FontType type;
    // Whether "A" is found by its character.
    bool hasCharacters;
};

const FormCase formCases[] = {
    {"TrueType", [] { return fileData(dejaVuSansFile); }, Fonts::FontType::TrueType, true},
    {"TrueType without cmap", trueTypeWithoutCmap, Fonts::FontType::TrueType, false},
    {"TrueType with a (3,0) symbol cmap", trueTypeWithSymbolCmap, Fonts::FontType::TrueType, true},
    {"Type 1, segmented binary", [] { return fileData(nimbusSansPfb); }, Fonts::FontType::Type1, true},
    {"Type 1, encrypted part in hexadecimal", type1WithHexEncryptedPart, Fonts::FontType::Type1, true},
    {"Type 1, PDF FontFile with binary encrypted part", type1FontFile, Fonts::FontType::Type1, true},
    {"Type 1, PDF FontFile without trailer", type1FontFileWithoutTrailer, Fonts::FontType::Type1, true},
    {"bare CFF, name-keyed", bareNameKeyedCff, Fonts::FontType::CFF, true},
    {"OpenType CFF", [] { return fileData(nimbusSansFile); }, Fonts::FontType::CFF, true},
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
    const Core::ByteArray dejaVu = fileData(dejaVuSansFile);
    const std::string first = manager->addEmbeddedFont(dejaVu, "A", false, false, false)->getContentKey();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(manager->addEmbeddedFont(dejaVu, "B", true, false, false)->getContentKey(), first);
    EXPECT_NE(manager->addEmbeddedFont(dejaVu, "A", false, false, true)->getContentKey(), first)
        << "two-byte codes make another resource";
    EXPECT_NE(manager->addEmbeddedFont(trueTypeWithSymbolCmap(), "A", false, false, false)->getContentKey(), first);
    EXPECT_TRUE(systemDejaVu()->getContentKey().empty()) << "family and style name a system program";
}

namespace {

// The font with its last table record's length running past the end of the data: FreeType reads
// such a font, the writers cannot.
std::string withLastTablePastTheEnd(const char* file)
{
    std::string font = fileBytes(file);
    const size_t tables = static_cast<uint8_t>(font[4]) << 8 | static_cast<uint8_t>(font[5]);
    const size_t lengthField = 12 + 16 * (tables - 1) + 12;
    return font.replace(lengthField, 4, std::string("\x7F\0\0\0", 4));
}

} // namespace

// Data no parser accepts raises InvalidArgumentException, and the family keeps the program it had.
// Regression (table directory past the data): a font whose table reached past its end was taken,
// and drawing its text then failed with a plain exception the converter did not expect.
TEST(EmbeddedFontForms, JunkIsRefusedAndRegistersNothing)
{
    const kvpsTest::LogCapture quiet;
    const Core::ByteArray dejaVu = fileData(dejaVuSansFile);
    const std::string junk[] = {
        "",
        "hello, this is no font at all",
        "%!PS-AdobeFont-1.0: Broken\n/FontName /Broken def\n",
        "%!PS-AdobeFont-1.0: Broken\ncurrentfile eexec\nnot really encrypted\ncleartomark\n",
        std::string("\x80\x01\x05\x00\x00\x00", 6),
        std::string(dejaVu.view().substr(0, 24)),
        withLastTablePastTheEnd(nimbusSansFile),
        withLastTablePastTheEnd(dejaVuSansFile),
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
