/*
 * Checks how font requests turn into programs: the standard families, fonts installed on the
 * system, and data handed over to a manager, followed by Type 1 repackaging and the splitting of
 * text by script. Most tests ask a ResourceManagerImpl for a program, look up glyph ids by
 * character, and use those ids for names, advances and kerning. The byte-level helpers cut tables
 * and segments out of real font files, so expected values come from the files and not from the
 * code under test. Results therefore depend on the fonts and the fontconfig setup of the machine.
 * A handed-over program belongs to the manager that received it, while standard programs are the
 * same objects in different managers.
 */
#include "core/Exception.h"
#include "core/FileStream.h"
#include "drawing/Font.h"
#include "drawing/ResourceManagerImpl.h"
#include "fonts/FontProgram.h"
#include "fonts/FontScriptIterator.h"
#include "fonts/Type1Segments.h"
#include "fonts/UnicodeRanges.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using Drawing::Font;
using Drawing::ResourceManagerImpl;
using Drawing::Fonts::FontProgram;

namespace {

// The Type 1 and OpenType files are two builds of one face, which is why tests of either expect
// the name NimbusSans-Regular and an advance of 667 for "A".
const char* const NimbusSansType1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
const char* const NimbusSansOpenType = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
const char* const DejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Reads the whole file into memory. The check is non-fatal because googletest's ASSERT macros need
// a function returning void; a short read is reported with the path and the buffer is still
// returned.
Core::ByteArray readFile(const char* path)
{
    Core::IO::FileStream file(path, true, false, false);
    Core::ByteArray bytes(static_cast<size_t>(file.length()));
    EXPECT_EQ(file.readBytes(bytes.ptr(), bytes.size()), bytes.size()) << path;
    return bytes;
}

// Resolves a family the way drawing code would, through a Font object. The size has a default
// because it does not affect which program is chosen; only the sharing test passes its own.
SmartPtr<FontProgram> programOf(ResourceManagerImpl& manager, const char* family, bool bold = false,
                                bool italic = false, float size = 12)
{
    SmartPtr<FontProgram> program = manager.getFont(Core::make<Font>(family, bold, italic, size));
    EXPECT_FALSE(program.isNull()) << family;
    return program;
}

// Gives the glyph of the first UTF-16 unit only, without shaping, so an Arabic letter gets its
// nominal form. A character the font lacks comes back as NoGlyph.
int glyphOf(const FontProgram& program, const char16_t* character)
{
    return program.getGlyphIds(Core::String(character), false)->at(0);
}

// One piece of the segmented binary form: type 1 is text, type 2 is binary, and type 3 marks the
// end and carries no bytes.
struct Segment {
    int type;
    std::string bytes;
};

// Splits the segmented binary form; a malformed file fails the test.
std::vector<Segment> segmentsOf(const Core::ByteArray& pfb)
{
    std::vector<Segment> segments;
    size_t at = 0;
    // Two bytes are enough to go on, because the end segment is just a marker and a type with no
    // length field.
    while (at + 2 <= pfb.size()) {
        EXPECT_EQ(pfb[at], 0x80) << "marker at " << at;
        const int type = pfb[at + 1];
        if (type == 3) {
            // The end segment must also be the end of the data, so trailing bytes count as an
            // error.
            EXPECT_EQ(at + 2, pfb.size()) << "bytes after the end segment";
            segments.push_back({3, {}});
            return segments;
        }
        // The length is little-endian: bytes 00 02 00 00 give 2 << 8 = 512. The top byte is
        // widened before its shift, as a value of 0x80 or more would not fit a 32-bit int.
        const size_t length =
            pfb[at + 2] | (pfb[at + 3] << 8) | (pfb[at + 4] << 16) | (static_cast<size_t>(pfb[at + 5]) << 24);
        // This does not stop the loop. With an overlong length, substr clips the bytes to what is
        // there and the position moves past the end, so the missing end segment is reported as
        // well.
        EXPECT_LE(at + 6 + length, pfb.size());
        segments.push_back({type, std::string(pfb.view().substr(at + 6, length))});
        at += 6 + length;
    }
    // Reached when the data runs out before a type 3 segment, which includes empty input.
    ADD_FAILURE() << "no end segment";
    return segments;
}

// OpenType stores its numbers high byte first: 00 01 02 03 reads as 66051. The first byte is cast
// before the shift so that the top bit stays out of a signed int.
uint32_t bigEndian32(const Core::ByteArray& bytes, size_t at)
{
    return (static_cast<uint32_t>(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
}

// Offset and length of a table of an OpenType or TrueType file, from its table directory.
std::pair<size_t, size_t> findTable(const Core::ByteArray& font, const char* tag)
{
    const int tables = (font[4] << 8) | font[5];
    for (int i = 0; i < tables; ++i) {
        // The directory starts after a 12-byte header and has 16 bytes per table: tag, checksum,
        // offset, length. The third record (i = 2) begins at 12 + 32 = 44, so its offset is read
        // at 52 and its length at 56.
        const size_t record = 12 + 16 * static_cast<size_t>(i);
        // Four bytes are compared with no regard to a terminator, so tags shorter than four
        // letters must be padded, as in "CFF ".
        if (std::memcmp(font.ptr() + record, tag, 4) == 0)
            return {bigEndian32(font, record + 8), bigEndian32(font, record + 12)};
    }
    ADD_FAILURE() << "no " << tag << " table";
    return {0, 0};
}

// Overwrites fsType, the 16-bit field 8 bytes into the OS/2 table, high byte first. The checksum
// in the table directory keeps its old value, so callers rely on the loader accepting a mismatch.
void setEmbeddingBits(Core::ByteArray& font, uint16_t fsType)
{
    const size_t os2 = findTable(font, "OS/2").first;
    font[os2 + 8] = static_cast<uint8_t>(fsType >> 8);
    font[os2 + 9] = static_cast<uint8_t>(fsType);
}

} // namespace

// Pins the numbers a standard font reports, in units of 1/1000 em. Such a font is never offered
// for embedding, and naming one does not count as an embedded resource of the manager.
TEST(FontLibraryStandard, HelveticaIsTheResidentFontWithItsPrinterMetrics)
{
    ResourceManagerImpl manager;
    const auto helvetica = programOf(manager, "Helvetica");
    EXPECT_EQ(helvetica->getMetrics().postScriptName, "Helvetica");
    EXPECT_EQ(helvetica->getMetrics().unitsPerEm, 1000);
    EXPECT_EQ(helvetica->getFontType(), Drawing::Fonts::FontType::Type1);
    EXPECT_FALSE(helvetica->canEmbed());
    EXPECT_FALSE(helvetica->isEmbeddedProgram());
    EXPECT_FALSE(helvetica->is16Bit());
    EXPECT_FALSE(manager.hasEmbeddedFontResource(Core::make<Font>("Helvetica", false, false, 12)));

    const int a = glyphOf(*helvetica, u"A");
    const int v = glyphOf(*helvetica, u"V");
    // Both lookups return an int that may be NoGlyph, so the id is checked before it is used as an
    // index into names and advances.
    ASSERT_GE(a, 0);
    EXPECT_EQ(helvetica->getGlyphName(a), "A");
    EXPECT_EQ(helvetica->getGlyphName(v), "V");
    // The widths and kerning of the AFM file: "C 65 ; WX 667 ; N A", "KPX A V -71".
    EXPECT_EQ(helvetica->getGlyphAdvance(a), 667);
    // Kerning is reported as the distance by which the pair closes up, so the file's -71 becomes
    // +71 and callers subtract it.
    const auto kerning = helvetica->getKerning(a, v, false);
    EXPECT_TRUE(kerning.found);
    EXPECT_EQ(kerning.value, 71);
    // A pair without an entry is told apart by the found flag and not by a value of zero.
    EXPECT_FALSE(helvetica->getKerning(v, glyphOf(*helvetica, u"x"), false).found);
    EXPECT_FALSE(helvetica->getKerning(a, v, true).found) << "a mark is never kerned";
    EXPECT_EQ(helvetica->getCodeToGlyphMap().at(65), a) << "standard encoding";
    // A and V are both 667 wide, so three glyphs at size 10 give 20.01. Measuring leaves kerning
    // out: applying it to even one pair would take off 0.71.
    EXPECT_FLOAT_EQ(helvetica->measureString(u"AVA", 10).width, 3 * 6.67f);
    // Ascent and descent: the tops of d and p, as the printers' metrics give them.
    EXPECT_FLOAT_EQ(helvetica->measureString(u"A", 10).height, (729 + 218) / 100.0f);

    // A character the font lacks; the second unit of a surrogate pair has no glyph of its own.
    const auto ids = helvetica->getGlyphIds(u"A\u4E00\U0001F600", false);
    // Ids are given per UTF-16 unit, not per character: one for A, one for the ideograph and two
    // for the surrogate pair. Code that pairs ids with text positions depends on this.
    ASSERT_EQ(ids->size(), 4u);
    EXPECT_EQ(ids->at(0), a);
    EXPECT_EQ(ids->at(1), Drawing::Fonts::NoGlyph);
    EXPECT_EQ(ids->at(2), Drawing::Fonts::NoGlyph);
    EXPECT_EQ(ids->at(3), Drawing::Fonts::NoGlyph);
}

// A style may come from the family name, from the flags, or from both together, and the case of
// the name does not matter.
TEST(FontLibraryStandard, StandardNamesAndFlagsResolveToTheirResidentFont)
{
    using namespace Drawing::Fonts;
    struct Case {
        const char* family;
        bool bold;
        bool italic;
        const char* postScriptName;
        int flags;
        const char16_t* character;
        const char* glyphName;
        float advance;
    };
    // "Courier-Bold" asked for in italic ends as Courier-BoldOblique, so the name's weight and the
    // requested slant add up. Symbol has no bold face: asking for one gives the plain font, and
    // its flags stay 0 instead of recording the request.
    const Case cases[] = {
        {"Times", true, true, "Times-BoldItalic", FontFlagSerif | FontFlagForceBold | FontFlagItalic, u"A", "A", 667},
        {"Times", false, false, "Times-Roman", FontFlagSerif, u"A", "A", 722},
        {"times-roman", false, false, "Times-Roman", FontFlagSerif, u"A", "A", 722},
        {"Helvetica", true, true, "Helvetica-BoldOblique", FontFlagForceBold | FontFlagItalic, u"A", "A", 722},
        {"Helvetica-BoldOblique", false, false, "Helvetica-BoldOblique", FontFlagForceBold | FontFlagItalic, u"A", "A",
         722},
        {"Courier-Bold", false, true, "Courier-BoldOblique",
         FontFlagFixedPitch | FontFlagSerif | FontFlagForceBold | FontFlagItalic, u"A", "A", 600},
        {"COURIER", false, false, "Courier", FontFlagFixedPitch | FontFlagSerif, u"A", "A", 600},
        {"Symbol", true, false, "Symbol", 0, u"\u03B1", "alpha", 631},
        {"ZapfDingbats", false, false, "ZapfDingbats", 0, u"\u2701", "a1", 974},
    };
    ResourceManagerImpl manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        const auto program = programOf(manager, c.family, c.bold, c.italic);
        EXPECT_EQ(program->getMetrics().postScriptName, c.postScriptName);
        EXPECT_EQ(program->getFontType(), FontType::Type1);
        EXPECT_FALSE(program->canEmbed());
        EXPECT_EQ(program->getFontFlags(), c.flags);
        // Symbol and ZapfDingbats are probed with characters of their own, since the lookup goes
        // by Unicode value: U+03B1 must lead to the glyph named alpha.
        const int glyph = glyphOf(*program, c.character);
        EXPECT_EQ(program->getGlyphName(glyph), c.glyphName);
        EXPECT_EQ(program->getGlyphAdvance(glyph), c.advance);
    }
}

// The counterpart of the Helvetica test for an installed file. Its em is 2048 units, so the
// advance of 1401 is about 0.68 em and cannot be compared directly with the 1000-unit fonts.
TEST(FontLibrarySystem, DejaVuSansIsATrueTypeProgramFromTheSystem)
{
    ResourceManagerImpl manager;
    const auto dejaVu = programOf(manager, "DejaVu Sans");
    EXPECT_EQ(dejaVu->getMetrics().postScriptName, "DejaVuSans");
    EXPECT_EQ(dejaVu->getMetrics().unitsPerEm, 2048);
    EXPECT_EQ(dejaVu->getFontType(), Drawing::Fonts::FontType::TrueType);
    EXPECT_TRUE(dejaVu->canEmbed()) << "DejaVu's fsType is 0: installable";
    EXPECT_FALSE(dejaVu->isEmbeddedProgram());
    // The program hands out the file's bytes unchanged.
    EXPECT_EQ(dejaVu->getFontData(), readFile(DejaVuSansFile));

    const int a = glyphOf(*dejaVu, u"A");
    const int v = glyphOf(*dejaVu, u"V");
    EXPECT_EQ(dejaVu->getGlyphName(a), "A");
    EXPECT_EQ(dejaVu->getCodeToGlyphMap().at('A'), a);
    EXPECT_EQ(dejaVu->getGlyphAdvance(a), 1401);
    const auto kerning = dejaVu->getKerning(a, v, false);
    EXPECT_TRUE(kerning.found);
    EXPECT_GT(kerning.value, 0) << "A and V move closer together";
    // The second glyph is a combining mark, which the last argument announces; marks are placed
    // over their base and take no part in kerning.
    EXPECT_FALSE(dejaVu->getKerning(a, glyphOf(*dejaVu, u"\u0301"), true).found);
    EXPECT_EQ(glyphOf(*dejaVu, u"\u4E00"), Drawing::Fonts::NoGlyph) << "DejaVu has no CJK";
}

TEST(FontLibrarySystem, FamilyWeightAndSlantChooseTheFileAndItsKind)
{
    using namespace Drawing::Fonts;
    struct Case {
        const char* family;
        bool bold;
        bool italic;
        FontType fontType;
        const char* postScriptName;
        int flags;
    };
    // The PostScript name identifies the file that was picked, and the flags must describe that
    // face. Nimbus Sans must resolve to its OpenType build, which reports CFF, although a Type 1
    // build may be installed beside it.
    const Case cases[] = {
        {"DejaVu Sans", true, false, FontType::TrueType, "DejaVuSans-Bold", FontFlagForceBold},
        {"DejaVu Serif", false, true, FontType::TrueType, "DejaVuSerif-Italic", FontFlagSerif | FontFlagItalic},
        {"DejaVu Sans Mono", false, false, FontType::TrueType, "DejaVuSansMono", FontFlagFixedPitch},
        {"Nimbus Sans", true, true, FontType::CFF, "NimbusSans-BoldItalic", FontFlagForceBold | FontFlagItalic},
    };
    ResourceManagerImpl manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.postScriptName);
        const auto program = programOf(manager, c.family, c.bold, c.italic);
        EXPECT_EQ(program->getFontType(), c.fontType);
        EXPECT_EQ(program->getMetrics().postScriptName, c.postScriptName);
        EXPECT_EQ(program->getFontFlags(), c.flags);
    }
}

TEST(FontLibrarySystem, OpenTypeKerningComesFromGposWhenTheFontHasNoKernTable)
{
    // The OpenType build of the font whose AFM gives "KPX A V -71" has a GPOS table only.
    ResourceManagerImpl manager;
    const auto nimbus = programOf(manager, "Nimbus Sans");
    // This must hold first: a Type 1 build could supply the same 71 from its metrics, and the
    // value would then say nothing about GPOS.
    ASSERT_EQ(nimbus->getFontType(), Drawing::Fonts::FontType::CFF);
    const int a = glyphOf(*nimbus, u"A");
    const auto kerning = nimbus->getKerning(a, glyphOf(*nimbus, u"V"), false);
    EXPECT_TRUE(kerning.found);
    EXPECT_EQ(kerning.value, 71);
    EXPECT_FALSE(nimbus->getKerning(a, glyphOf(*nimbus, u"x"), false).found);
}

TEST(FontLibrarySystem, AnUnknownFamilyGetsFontconfigsSubstitute)
{
    ResourceManagerImpl manager;
    const auto unknown = programOf(manager, "No Such Family Anywhere");
    // Comparing addresses shows that both requests end at the same program object, not merely at
    // similar fonts. Which font that is depends on the system, so only a name and a glyph for "A"
    // are required of it.
    EXPECT_EQ(unknown.get(), programOf(manager, "sans-serif").get());
    EXPECT_FALSE(unknown->getMetrics().postScriptName.empty());
    EXPECT_GE(glyphOf(*unknown, u"A"), 0);
}

TEST(FontLibrarySystem, ProgramsAreSharedPerFontAndPerFile)
{
    // Two managers are used to show that the sharing reaches beyond a single one. Size and letter
    // case do not separate programs; weight and slant do.
    ResourceManagerImpl first;
    ResourceManagerImpl second;
    const auto helvetica = programOf(first, "Helvetica", false, false, 12);
    EXPECT_EQ(helvetica.get(), programOf(second, "Helvetica", false, false, 12).get()) << "equal fonts";
    EXPECT_EQ(helvetica.get(), programOf(first, "Helvetica", false, false, 30).get()) << "same program, other size";
    EXPECT_EQ(helvetica.get(), programOf(first, "helvetica").get());
    EXPECT_NE(helvetica.get(), programOf(first, "Helvetica", true, false).get());
    EXPECT_NE(helvetica.get(), programOf(first, "Helvetica", false, true).get());
}

TEST(FontLibrarySystem, ProgramsResolveOnFourThreadsAtOnce)
{
    // Mixes standard fonts, installed fonts and an unknown family, so the different ways of
    // resolving a name run side by side.
    const std::array<std::tuple<const char*, bool, bool>, 6> fonts = {{
        {"Courier", false, true},
        {"Times", true, false},
        {"DejaVu Sans Mono", true, false},
        {"DejaVu Serif", true, true},
        {"ZapfDingbats", false, false},
        {"Some Unknown Serif", false, false},
    }};
    using Seen = std::vector<std::pair<const FontProgram*, float>>;
    // Each thread writes only to its own slot and the array never changes size, so no lock is
    // needed. The slots are read after the joins.
    std::array<Seen, 4> seen;
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t) {
        // The slot is captured by reference, since seen outlives the threads, but t is copied
        // because the loop goes on changing it.
        threads.emplace_back([&fonts, &result = seen[t], t] {
            ResourceManagerImpl manager;
            for (int round = 0; round < 3; ++round) {
                // Sizes run from 9 (round 0, thread 0) to 14 (round 2, thread 3), so threads ask
                // for the same programs with differing Font objects.
                for (const auto& [family, bold, italic] : fonts) {
                    const auto program =
                        manager.getFont(Core::make<Font>(family, bold, italic, 9.0f + static_cast<float>(round + t)));
                    const auto glyphs = program->getGlyphIds(u"AVAWAY", false);
                    // This is a fingerprint and not a real width: the measure is for size 10 while
                    // the kerning subtracted below is in font units. It only has to come out equal
                    // in every thread.
                    float width = program->measureString(u"AVAWAY", 10).width;
                    for (size_t i = 1; i < glyphs->size(); ++i)
                        width -= program->getKerning(glyphs->at(i - 1), glyphs->at(i), false).value;
                    // The result is dropped; the call is here to run name lookup concurrently with
                    // the rest.
                    program->getGlyphName(glyphs->at(0));
                    // One round is enough to compare; the later ones repeat the lookups on
                    // programs that have already been loaded. The raw pointers are compared but
                    // never dereferenced.
                    if (round == 0)
                        result.emplace_back(program.get(), width);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Equal addresses mean the threads got the same program objects, and the widths must match
    // exactly, with no tolerance.
    for (size_t t = 1; t < seen.size(); ++t)
        EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
}

TEST(FontLibraryEmbedded, AHandedOverProgramIsUsedForItsFamilyAndStyleOnly)
{
    ResourceManagerImpl manager;
    const Core::ByteArray dejaVu = readFile(DejaVuSansFile);
    // The flags after the family are bold, italic and two-byte codes. The first two form the key
    // along with the name; the last shows up as is16Bit.
    const auto handed = manager.addEmbeddedFont(dejaVu, "Document Sans", true, false, true);
    // Family names match without regard to case here too.
    const auto font = Core::make<Font>("document sans", true, false, 10);
    EXPECT_TRUE(manager.hasEmbeddedFontResource(font));
    EXPECT_EQ(manager.getFont(font).get(), handed.get());
    EXPECT_TRUE(handed->isEmbeddedProgram());
    EXPECT_TRUE(handed->is16Bit());
    EXPECT_EQ(handed->getFontType(), Drawing::Fonts::FontType::TrueType);

    EXPECT_FALSE(manager.hasEmbeddedFontResource(Core::make<Font>("Document Sans", false, false, 10)));
    // The regular style was not handed over, so the request falls through to an ordinary lookup
    // and does not borrow the bold program.
    EXPECT_FALSE(manager.getFont(Core::make<Font>("Document Sans", false, false, 10))->isEmbeddedProgram());
    EXPECT_FALSE(ResourceManagerImpl().hasEmbeddedFontResource(font)) << "per manager";
    const kvpsTest::LogCapture quiet;
    EXPECT_THROW(
        manager.addEmbeddedFont(Core::ByteArray(std::string_view("not a font")), "Broken", false, false, false),
        Core::InvalidArgumentException);
    EXPECT_THROW(manager.getFont(nullptr), Core::NullPointerException);
}

TEST(FontLibraryEmbedded, CanEmbedFollowsTheEmbeddingBits)
{
    struct Case {
        uint16_t fsType;
        bool canEmbed;
    };
    // The value 0x0002 alone forbids embedding, but 0x000A, which adds 0x0008 to it, allows it:
    // the most permissive bit wins. 0x0200 allows bitmaps only, which is no use for outlines, and
    // the 0x0100 in 0x0104 does not block embedding.
    const Case cases[] = {
        {0x0000, true}, {0x0002, false}, {0x0004, true}, {0x0008, true},
        {0x000A, true}, {0x0200, false}, {0x0104, true},
    };
    ResourceManagerImpl manager;
    for (const Case& c : cases) {
        // Each case patches a fresh copy of the file, so bits from the previous case cannot carry
        // over.
        Core::ByteArray font = readFile(DejaVuSansFile);
        setEmbeddingBits(font, c.fsType);
        EXPECT_EQ(manager.addEmbeddedFont(font, "Flagged", false, false, false)->canEmbed(), c.canEmbed)
            << "fsType " << c.fsType;
    }
}

TEST(FontLibraryEmbedded, ABareCffProgramIsReadAsCff)
{
    const Core::ByteArray openType = readFile(NimbusSansOpenType);
    const auto [offset, length] = findTable(openType, "CFF ");
    // The "CFF " table of an OpenType font is a complete font program in itself, so cutting it out
    // is all it takes to get bare CFF data.
    const Core::ByteArray cff(openType.ptr() + offset, length);
    ResourceManagerImpl manager;
    const auto program = manager.addEmbeddedFont(cff, "Bare Cff", false, false, false);
    EXPECT_EQ(program->getFontType(), Drawing::Fonts::FontType::CFF);
    // Bare CFF has no OS/2 table and so no embedding bits, and that absence counts as permission.
    EXPECT_TRUE(program->canEmbed());
    EXPECT_EQ(program->getFontData(), cff);
    EXPECT_EQ(program->getMetrics().postScriptName, "NimbusSans-Regular");
    const int a = glyphOf(*program, u"A");
    EXPECT_EQ(program->getGlyphName(a), "A");
    EXPECT_EQ(program->getGlyphAdvance(a), 667);
}

TEST(FontLibraryType1, PlainTextFontsBecomeSegmentedBinary)
{
    namespace Type1Segments = Drawing::Fonts::Type1Segments;
    const Core::ByteArray t1 = readFile(NimbusSansType1);
    const Core::ByteArray pfb = Type1Segments::toSegmentedBinary(t1);
    const auto segments = segmentsOf(pfb);
    // Fatal, because the checks below index the segments directly.
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[0].type, 1);
    EXPECT_EQ(segments[1].type, 2);
    EXPECT_EQ(segments[2].type, 1);
    EXPECT_EQ(segments[3].type, 3);
    EXPECT_TRUE(segments[0].bytes.starts_with("%!PS-AdobeFont-1.0: NimbusSans-Regular"));
    EXPECT_NE(segments[0].bytes.find("currentfile eexec"), std::string::npos);
    // Up to "cleartomark" the trailer may hold only zeros and line breaks, so the first other
    // character must be the start of that word.
    EXPECT_EQ(segments[2].bytes.find_first_not_of("0\n"), segments[2].bytes.find("cleartomark"));
    EXPECT_EQ(std::count(segments[2].bytes.begin(), segments[2].bytes.end(), '0'), 512);
    // The cleartext and encrypted parts are the file's own bytes.
    EXPECT_EQ(t1.view().substr(0, segments[0].bytes.size() + segments[1].bytes.size()),
              segments[0].bytes + segments[1].bytes);

    // The same font with its encrypted part in hexadecimal (.pfa) gives the same segments.
    std::string pfa = segments[0].bytes;
    static const char digits[] = "0123456789abcdef";
    // Writes each byte as two digits, high half first (0xD9 becomes d9), with a line break after
    // every 32 bytes, that is 64 digits.
    for (size_t i = 0; i < segments[1].bytes.size(); ++i) {
        const auto byte = static_cast<uint8_t>(segments[1].bytes[i]);
        pfa += digits[byte >> 4];
        pfa += digits[byte & 15];
        if (i % 32 == 31)
            pfa += '\n';
    }
    pfa += segments[2].bytes;
    EXPECT_EQ(Type1Segments::toSegmentedBinary(Core::ByteArray(std::string_view(pfa))), pfb);
    // Converting is idempotent, so callers need not find out first which form they hold.
    EXPECT_EQ(Type1Segments::toSegmentedBinary(pfb), pfb) << "already segmented";
    const kvpsTest::LogCapture quiet;
    EXPECT_THROW(Type1Segments::toSegmentedBinary(readFile(DejaVuSansFile)), Core::InvalidArgumentException);

    // FreeType reads the result from memory.
    ResourceManagerImpl manager;
    const auto program = manager.addEmbeddedFont(pfb, "Nimbus From Memory", false, false, false);
    EXPECT_EQ(program->getFontType(), Drawing::Fonts::FontType::Type1);
    EXPECT_EQ(program->getMetrics().postScriptName, "NimbusSans-Regular");
    EXPECT_EQ(program->getGlyphName(glyphOf(*program, u"A")), "A");
    EXPECT_EQ(program->getGlyphAdvance(glyphOf(*program, u"A")), 667);
    EXPECT_EQ(program->getFontData(), pfb);
    // Adding the plain text form stores the converted bytes, so font data read back from a Type 1
    // program is segmented whichever form came in.
    EXPECT_EQ(manager.addEmbeddedFont(t1, "Nimbus From Text", false, false, false)->getFontData(), pfb);
}

TEST(FontLibraryScripts, TextSplitsIntoRunsOfOneScript)
{
    struct Run {
        std::u16string text;
        bool rtl;
    };
    struct Case {
        std::u16string text;
        bool rightToLeft;
        std::vector<Run> runs;
    };
    // Spaces, digits and punctuation have no script of their own. They stay with the run before
    // them, or at the start of a text with the run that follows, so "12 (" joins the Latin x. Text
    // made up of nothing else is one run that takes the direction passed in, and empty text gives
    // no runs.
    const Case cases[] = {
        {u"Hello \u0645\u0631\u062D\u0628\u0627 world",
         false,
         {{u"Hello ", false}, {u"\u0645\u0631\u062D\u0628\u0627 ", true}, {u"world", false}}},
        {u"abc \u03B1\u03B2\u03B3, def", false, {{u"abc ", false}, {u"\u03B1\u03B2\u03B3, ", false}, {u"def", false}}},
        {u"12 (e\u0301x)", false, {{u"12 (e\u0301x)", false}}},
        {u"\u05E9\u05DC\u05D5\u05DD!", false, {{u"\u05E9\u05DC\u05D5\u05DD!", true}}},
        {u"123 - 456", true, {{u"123 - 456", true}}},
        {u"123 - 456", false, {{u"123 - 456", false}}},
        // ASCII with a letter is one Latin run, left to right whatever the text's direction.
        {u"Hello, world!", true, {{u"Hello, world!", false}}},
        {u"", false, {}},
        {u"", true, {}},
    };
    const kvpsTest::LogCapture quiet;
    for (const Case& c : cases) {
        Drawing::Fonts::FontScriptIterator runs(Core::String(c.text), c.rightToLeft);
        std::vector<Run> got;
        while (runs.hasMore()) {
            const auto run = runs.next();
            got.push_back({run.getText().u16(), run.isRTL()});
        }
        // Fatal, so that the loop below never indexes past the expected runs.
        ASSERT_EQ(got.size(), c.runs.size()) << Core::String(c.text).toUTF8();
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.runs[i].text) << Core::String(c.text).toUTF8() << " run " << i;
            EXPECT_EQ(got[i].rtl, c.runs[i].rtl) << Core::String(c.text).toUTF8() << " run " << i;
        }
        // Calling next() past the end throws. For the empty texts this is the very first call, so
        // callers must ask hasMore() first.
        EXPECT_THROW(runs.next(), Core::UnreacheableCodeException);
    }
}

// The script and mark property of ASCII are answered without the Unicode database: they must be
// the database's own answers for every ASCII character, and characters past ASCII still go to
// the database.
TEST(FontLibraryScripts, ASCIIPropertiesAreTheDatabasesProperties)
{
    namespace UnicodeRanges = Drawing::Fonts::UnicodeRanges;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (char32_t c = 0; c < 0x80; ++c) {
        EXPECT_EQ(UnicodeRanges::scriptOf(c), hb_unicode_script(unicode, c)) << static_cast<int>(c);
        const hb_unicode_general_category_t category = hb_unicode_general_category(unicode, c);
        // Unicode divides marks into three general categories, and isMark must cover all of them.
        EXPECT_EQ(UnicodeRanges::isMark(c), category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK
                                                || category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK
                                                || category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK)
            << static_cast<int>(c);
    }
    EXPECT_EQ(UnicodeRanges::scriptOf(0x00E9), HB_SCRIPT_LATIN);
    EXPECT_EQ(UnicodeRanges::scriptOf(0x03B1), HB_SCRIPT_GREEK);
    EXPECT_EQ(UnicodeRanges::scriptOf(0x0628), HB_SCRIPT_ARABIC);
    // A combining accent takes the script of its base, so the database answers with "inherited".
    // That is why such a character does not start a run of its own.
    EXPECT_EQ(UnicodeRanges::scriptOf(0x0301), HB_SCRIPT_INHERITED);
}

TEST(FontLibraryScripts, MarksAndComplexScripts)
{
    namespace UnicodeRanges = Drawing::Fonts::UnicodeRanges;
    EXPECT_TRUE(UnicodeRanges::isMark(0x0301));
    EXPECT_TRUE(UnicodeRanges::isMark(0x064B)) << "Arabic fathatan";
    EXPECT_TRUE(UnicodeRanges::isMark(0x0903)) << "Devanagari visarga, a spacing mark";
    EXPECT_FALSE(UnicodeRanges::isMark('e'));
    EXPECT_FALSE(UnicodeRanges::isMark(0x00E9)) << "precomposed";

    ResourceManagerImpl manager;
    const auto dejaVu = programOf(manager, "DejaVu Sans");
    EXPECT_TRUE(dejaVu->isComplexScript(u"ab \u0628\u0628"));
    // Greek letters and a combining accent do not make a text complex; the Arabic letters in the
    // line above do.
    EXPECT_FALSE(dejaVu->isComplexScript(u"abc \u03B1\u03B2 e\u0301"));

    // Arabic letters join: shaping picks the initial and final forms instead of the nominal.
    const Core::String arabic(u"\u0628\u0628");
    const auto nominal = dejaVu->getGlyphIds(arabic, false);
    // Starts out as the same nominal ids. getGlyphPositions then replaces them with the shaped
    // glyphs, so a caller must draw from the list it passed in and not from an earlier copy.
    auto shaped = dejaVu->getGlyphIds(arabic, false);
    const auto positions = dejaVu->getGlyphPositions(arabic, shaped);
    ASSERT_EQ(shaped->size(), 2u);
    ASSERT_EQ(positions->size(), 2u);
    EXPECT_NE(shaped->at(0), nominal->at(0));
    EXPECT_NE(shaped->at(1), nominal->at(1));
    // The text is one letter twice, so different glyphs prove that the position within the word
    // was taken into account.
    EXPECT_NE(shaped->at(0), shaped->at(1));
    // Passing true yields the shaped ids directly, and they must agree with those found while
    // positioning.
    EXPECT_EQ(*dejaVu->getGlyphIds(arabic, true), *shaped);

    // A combining acute sits over the x (no precomposed form) without advancing the pen.
    auto accented = dejaVu->getGlyphIds(u"x\u0301", false);
    const auto placed = dejaVu->getGlyphPositions(u"x\u0301", accented);
    ASSERT_EQ(placed->size(), 2u);
    EXPECT_TRUE(placed->at(0).advances);
    EXPECT_FALSE(placed->at(1).advances);
    // The mark must be shifted sideways to sit over its base, since the pen has already moved past
    // the x.
    EXPECT_NE(placed->at(1).xOffset, 0);
}
