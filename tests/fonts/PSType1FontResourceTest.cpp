/*
 * Checks how a Type 1 font file in segmented form is rewritten into a PostScript document. Small
 * fonts are put together byte by byte, and most tests compare the complete text a resource writes
 * for them after "AB" has taken its codes, with the font key masked. The later tests go through a
 * document instead: the font must be embedded once and selected by its key, a program without data
 * must give way to a resident font, and a damaged file must be refused with an exception that
 * leaves no resource behind and nothing on the page.
 */
#include "fonts/PSType1FontResource.h"
#include "document/PSCodeLocations.h"
#include "fonts/PSFontTestDoubles.h"
#include "fonts/PSStdAdobeFontResource.h"
#include "fonts/PSType1Header.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::FakeFontProgram;
using kvpsTest::FakeFontSetup;
using kvpsTest::FakeResourceManager;
using kvpsTest::font;
using kvpsTest::FontTestDocument;

namespace {

// Type 1 marks text and type 2 the encrypted binary part. The type is a plain int that nothing
// here checks, so that files with types such as 0 or 4 can be built too.
struct Segment {
    int type;
    std::string data;
};

// A font file in segmented binary form: each segment behind 128, its type and its length, then
// the end segment unless `end` is false.
std::string segmented(const std::vector<Segment>& segments, bool end = true)
{
    std::string file;
    for (const Segment& segment : segments) {
        const auto length = static_cast<uint32_t>(segment.data.size());
        file += '\x80';
        file += static_cast<char>(segment.type);
        // The length goes out lowest byte first: 258 becomes 02 01 00 00. Marker, type and length
        // make six bytes before the data, and the damaged files further down are cut and patched
        // at offsets that count on this.
        for (int shift = 0; shift < 32; shift += 8)
            file += static_cast<char>(length >> shift);
        file += segment.data;
    }
    // The end segment is the marker and the type 3 alone, without a length.
    if (end)
        file += "\x80\x03";
    return file;
}

// A program whose glyph names can be set, so that names that are no plain names can be tried.
class NamedGlyphProgram : public FakeFontProgram {
public:
    // The base class is constructed before the member, so its setup comes from a static function
    // that needs nothing of this object. In the initializer of the map, the name inside the
    // parentheses is the parameter, not the member.
    NamedGlyphProgram(std::string fontData, std::map<int, std::string> names)
        : FakeFontProgram(setupFor(std::move(fontData))), names(std::move(names))
    {}

    // Only glyphs listed in the map get another name, an empty one included; the rest keep the
    // name the fake gives them, so a test lists just the unusual ones.
    std::string getGlyphName(int glyph) const override
    {
        const auto found = names.find(glyph);
        return found == names.end() ? FakeFontProgram::getGlyphName(glyph) : found->second;
    }

    static FakeFontSetup setupFor(std::string fontData)
    {
        FakeFontSetup setup;
        setup.postScriptName = "Synthetic";
        setup.canEmbed = true;
        setup.fontData = std::move(fontData);
        return setup;
    }

private:
    std::map<int, std::string> names;
};

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

SmartPtr<FakeFontProgram> type1Program(std::string fontData)
{
    return SmartPtr<FakeFontProgram>(new FakeFontProgram(NamedGlyphProgram::setupFor(std::move(fontData))));
}

// The smallest header the tests use as a healthy one: a name to replace, an encoding to replace,
// and the line that leads into the encrypted part. Its first line is a comment before the name,
// which the expected output never shows.
const std::string plainHeader =
    "%!FontType1-1.0: Synthetic\n/FontName /Synthetic def\n/Encoding StandardEncoding def\n"
    "currentdict end\ncurrentfile eexec\n";
// The leading line end stands in the output as an empty line after the hexadecimal digits, since
// those already end their own line. One row of 64 zeros is enough for it to be copied as it is.
const std::string trailer = "\n" + std::string(64, '0') + "\ncleartomark\n";

// The encoding written for the text "AB": A gets code 0, B code 1.
const std::string encodingAB =
    "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\ndup 0 /A put \n"
    "dup 1 /B put \nreadonly def\n";

// What the resource writes for `file` after the text "AB" took its codes, "F?" in place of the
// font key.
std::string written(const std::string& file, SmartPtr<FakeFontProgram> program = nullptr)
{
    if (!program)
        program = type1Program(file);
    SmartPtr<PSType1FontResource> resource(new PSType1FontResource(font("Synthetic", 10), program, "Synthetic", false));
    // The text has to come before the writing, because the encoding array is made from the codes
    // given so far: A came first and has 0, B has 1.
    resource->addText("AB");
    SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream);
    resource->writeResource(stream);
    std::string text(stream->data().begin(), stream->data().end());
    const std::string key = resource->getFontKey().toUTF8();
    // Masking the key lets the expected texts be written out without knowing it. The search
    // resumes at the place just replaced, so the loop ends only as long as the key cannot be found
    // in "F?" itself.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
        text.replace(at, key.size(), "F?");
    return text;
}

} // namespace

// Byte-exact rewrites of small segmented fonts: the header's lines, the encrypted part in
// hexadecimal and the trailer.
TEST(PSType1FontResource, RewritesTheHeaderAndCopiesTheRest)
{
    const std::string binary3 = "\x01\xAB\xFF";
    const std::string hex3 = "01ABFF\n";
    // Everything from the encrypted part on is the same for all cases, so each one spells out just
    // the lines up to eexec: the bytes 01 AB FF as one line of digits, the trailer, and the
    // closing comment.
    const auto tailAfter = [&](const std::string& lines) { return lines + hex3 + trailer + "%%EndFont\n"; };
    // In each case the value of FontName becomes the key and the array for "AB" appears exactly
    // once. The hard part is where an old encoding ends. After `dup 189 /x xput readonly def` the
    // closing words do not end it, since they stand on a damaged entry's line and another entry
    // follows; the next `readonly def` does. After `dup 173 /arrow 2015 by URW` the encoding ends
    // with that line, and the 10 of `10 dict begin` has to survive, or the dictionary would have
    // no size.
    const struct {
        const char* name;
        std::string header;
        std::string expected;
    } cases[] = {
        {"comments before the name are dropped, the FontInfo is copied with its comment, a comment after the name "
         "stays, a one-line encoding is replaced and the line after it stays",
         "%!PS-AdobeFont-1.0: Synthetic 1.0\n%%CreationDate: today\n% Copyright nobody\n10 dict begin\n"
         "/FontInfo 2 dict dup begin\n% inside FontInfo\n/version (1.0) readonly def\nend readonly def\n"
         "/FontName /Synthetic def\n% after the name\n/Encoding StandardEncoding def\n/PaintType 0 def\n"
         "currentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n10 dict begin\n/FontInfo 2 dict dup begin\n% inside FontInfo\n/version (1.0) readonly def\n"
         "end readonly def\n/FontName /F? def\n% after the name\n"
             + encodingAB + "/PaintType 0 def\ncurrentdict end\ncurrentfile eexec\n"},
        {"a multi-line encoding, entries sharing lines, ends where its entries end; the closing line keeps the rest",
         "/FontName /Synthetic def\n/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
         "dup 65 /A put dup 66 /B put\ndup 67 /C put\nreadonly def /UniqueID 5 def\ncurrentdict end\n"
         "currentfile eexec\n",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "/UniqueID 5 def\ncurrentdict end\ncurrentfile eexec\n"},
        {"an encoding without its closing def never takes currentdict with it",
         "/FontName /Synthetic def\n/Encoding 256 array\ndup 65 /A put\ncurrentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "currentdict end\ncurrentfile eexec\n"},
        {"an encoding cut off by another definition leaves that definition",
         "/FontName /Synthetic def\n/Encoding 256 array\ndup 65 /A put\n/UniqueID 5 def\ncurrentdict end\n"
         "currentfile eexec\n",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "/UniqueID 5 def\ncurrentdict end\ncurrentfile eexec\n"},
        {"a damaged entry line is the encoding's too, up to its end",
         "/FontName /Synthetic def\n/Encoding 256 array\ndup 65 /A put\ndup 189 /x xput readonly def\n"
         "dup 67 /C put\nreadonly def\n/PaintType 0 def\ncurrentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "/PaintType 0 def\ncurrentdict end\ncurrentfile eexec\n"},
        {"a comment among the entries goes with the encoding, even one that names eexec",
         "/FontName /Synthetic def\n/Encoding 256 %!x eexec\ndup 65 /A put\n %!FontType1 x eexec y\ndup 66 /B put % "
         "eexec\n"
         "dup 67 /C put\n"
         "readonly def\n/PaintType 0 def\ncurrentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "/PaintType 0 def\ncurrentdict end\ncurrentfile eexec\n"},
        {"a number that begins the next line's text is left to it: a damaged entry, then a second header",
         "/FontName /Synthetic def\n/Encoding 256 array\ndup 65 /A put\ndup 173 /arrow 2015 by URW\n"
         "10 dict begin\n/PaintType 0 def\nend\ncurrentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB
             + "10 dict begin\n/PaintType 0 def\nend\ncurrentdict end\ncurrentfile eexec\n"},
        {"a glyph name that holds a word of the header's end is the encoding's",
         "/FontName /Synthetic def\n/Encoding 256 array\ndup 65 /A put\ndup 251 /bracurrentdict put\n"
         "dup 252 /aeexec put\ndup 253 /x/FontNames put\ndup 67 /C put\nreadonly def\n/PaintType 0 def\n"
         "currentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "/PaintType 0 def\ncurrentdict end\ncurrentfile eexec\n"},
        {"a damaged value is replaced as a whole",
         "/FontName /Synthetic def\n/Encoding 5021339 def\n/PaintType 0 def\ncurrentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "/PaintType 0 def\ncurrentdict end\ncurrentfile eexec\n"},
        {"an encoding before the name is replaced too",
         "/Encoding StandardEncoding def\n/FontName /Synthetic def\ncurrentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n" + encodingAB + "/FontName /F? def\ncurrentdict end\ncurrentfile eexec\n"},
        {"a header without an encoding gets one before currentdict end",
         "/FontName /Synthetic def\n/PaintType 0 def\ncurrentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n/FontName /F? def\n/PaintType 0 def\n" + encodingAB + "currentdict end\ncurrentfile eexec\n"},
        {"text before currentfile eexec is kept, up to eexec",
         "/FontName /Synthetic def\n/Encoding StandardEncoding def\ncurrentdict end currentfile eexec  \n",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "currentdict end currentfile eexec\n"},
        {"a FontInfo without its end never swallows the name",
         "/FontInfo 2 dict dup begin\n/version (1.0) readonly def\n/FontName /Synthetic def\n"
         "/Encoding StandardEncoding def\ncurrentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n/FontInfo 2 dict dup begin\n/version (1.0) readonly def\n/FontName /F? def\n" + encodingAB
             + "currentdict end\ncurrentfile eexec\n"},
        {"text that runs is kept as it is: operators, names the text gives, numbers of every form, nested strings",
         "/FontName /Synthetic def\nFontDirectory/Synthetic known{/Synthetic findfont dup/UniqueID known{dup"
         "/UniqueID get 16#FF eq}{pop false}ifelse}{false}ifelse pop\n/Notice (a (nested\\) ) string) readonly def\n"
         "/Blob <0A0b> def /D << /K [-.5 1.5e-3 +2 3E4] >> def //StandardEncoding pop\n"
         "/RD{string currentfile exch readstring pop}executeonly def /ND {RD} def\n% xput 12ud\n"
         "/Encoding StandardEncoding def\ncurrentdict end\ncurrentfile eexec\n",
         "%%BeginFont:F?\n/FontName /F? def\nFontDirectory/Synthetic known{/Synthetic findfont dup"
         "/UniqueID known{dup/UniqueID get 16#FF eq}{pop false}ifelse}{false}ifelse pop\n"
         "/Notice (a (nested\\) ) string) readonly def\n/Blob <0A0b> def /D << /K [-.5 1.5e-3 +2 3E4] >> def "
         "//StandardEncoding pop\n/RD{string currentfile exch readstring pop}executeonly def /ND {RD} def\n"
         "% xput 12ud\n"
             + encodingAB + "currentdict end\ncurrentfile eexec\n"},
        {"CR line ends come out as LF",
         "%!FontType1\r/FontName /Synthetic def\r/Encoding StandardEncoding def\rcurrentdict end\rcurrentfile eexec\r",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "currentdict end\ncurrentfile eexec\n"},
        {"CR LF line ends come out as LF",
         "%!FontType1\r\n/FontName /Synthetic def\r\n/Encoding StandardEncoding def\r\ncurrentdict end\r\n"
         "currentfile eexec\r\n",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "currentdict end\ncurrentfile eexec\n"},
        {"LF lines with the eexec line alone ended by CR, as a plain-text font file has it",
         "%!FontType1\n/FontName /Synthetic def\n/Encoding StandardEncoding def\ncurrentdict end\ncurrentfile eexec\r",
         "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "currentdict end\ncurrentfile eexec\n"},
    };
    for (const auto& c : cases) {
        // The cases vary the header alone; the binary part and the trailer stay fixed, so a
        // difference after eexec points to the header having taken too much or too little.
        EXPECT_EQ(written(segmented({{1, c.header}, {2, binary3}, {1, trailer}})), tailAfter(c.expected)) << c.name;
    }
}

TEST(PSType1FontResource, EncryptedPartIsWrittenAsLinesOfHexadecimal)
{
    const std::string header =
        "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "currentdict end\ncurrentfile eexec\n";
    // A line ends after 32 bytes, which are 64 digits, and a segment ends its last line as well.
    // So 33 bytes give a full line and "07", while exactly 32 bytes give a full line followed by
    // an empty one: both rules apply at the same place.
    const struct {
        const char* name;
        std::vector<std::string> binary;
        std::string hex;
    } cases[] = {
        {"33 bytes: a line of 64 digits and one of 2",
         {std::string(32, '\x5A') + "\x07"},
         repeated("5A", 32) + "\n07\n"},
        {"32 bytes fill their line, which an empty line follows",
         {std::string(32, '\x11')},
         std::string(64, '1') + "\n\n"},
        {"two binary segments, each ended on its own", {"\x01", "\x02\x03"}, "01\n0203\n"},
    };
    for (const auto& c : cases) {
        std::vector<Segment> segments = {{1, plainHeader}};
        for (const std::string& part : c.binary)
            segments.push_back({2, part});
        segments.push_back({1, trailer});
        EXPECT_EQ(written(segmented(segments)), header + c.hex + trailer + "%%EndFont\n") << c.name;
    }
}

TEST(PSType1FontResource, TrailerIsCopiedOrTheStandardOneSupplied)
{
    const std::string header =
        "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "currentdict end\ncurrentfile eexec\n";
    // The standard trailer has 512 zeros, here eight lines of 64.
    const std::string zeros = repeated(std::string(64, '0') + "\n", 8);
    // The trailer is copied while the padding before cleartomark holds only zeros, white space and
    // comments. In the case with 00x0 that fails, so the standard zeros and cleartomark are
    // written, followed by what stood behind the old cleartomark, " {restore}if" with its leading
    // space. A form feed ends a PostScript comment just as a line end does, which is why the bytes
    // behind it count as damage. A last line without a line end gets one.
    const struct {
        const char* name;
        std::string file;
        std::string after;
    } cases[] = {
        {"the trailer's lines, CR LF ended, come out LF ended",
         segmented({{1, plainHeader}, {2, "\x01"}, {1, "0000\r\ncleartomark\r\n{restore}if"}}),
         "0000\ncleartomark\n{restore}if\n"},
        {"no trailer segment: the standard trailer", segmented({{1, plainHeader}, {2, "\x01"}}),
         zeros + "cleartomark\n"},
        {"no end segment: the font still ends", segmented({{1, plainHeader}, {2, "\x01"}, {1, trailer}}, false),
         trailer},
        {"damaged padding: the standard trailer, then what followed cleartomark",
         segmented({{1, plainHeader}, {2, "\x01"}, {1, "0000\n00x0\ncleartomark {restore}if\n"}}),
         zeros + "cleartomark\n {restore}if\n"},
        {"a comment in the padding ends at a form feed, and what follows it is damage",
         segmented({{1, plainHeader}, {2, "\x01"}, {1, "0000 % note\f\x02\x1c % more\n0000\ncleartomark\n"}}),
         zeros + "cleartomark\n"},
        {"a comment in the padding that reaches the line end is padding",
         segmented({{1, plainHeader}, {2, "\x01"}, {1, "0000 % note\n0000\ncleartomark\n"}}),
         "0000 % note\n0000\ncleartomark\n"},
        {"damaged padding and no cleartomark: the standard trailer alone",
         segmented({{1, plainHeader}, {2, "\x01"}, {1, "0000\n0\xDB\xDB\n"}}), zeros + "cleartomark\n"},
        {"bytes after the end segment are ignored",
         segmented({{1, plainHeader}, {2, "\x01"}, {1, trailer}}) + "\x80\x04 junk", trailer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.file), header + "01\n" + c.after + "%%EndFont\n") << c.name;
}

// Regression (fuzzed embedded font): a font line "%%Page: ..." (a comment to the interpreter)
// was copied as it was, and page-extraction tools took the font for two pages. Lines of the
// font's own text that start as structure comments do start with a space; the header lines the
// resource writes itself do not.
TEST(PSType1FontResource, FontLinesNeverReadAsStructureComments)
{
    // The eexec line is left out here because one of the cases has a different one; the others add
    // it themselves.
    const std::string header = "%%BeginFont:F?\n/FontName /F? def\n" + encodingAB + "currentdict end\n";
    // Lines starting with %% or %! get a space in front, which changes nothing for an interpreter,
    // since the line remains a comment. In the second case `%!currentfile eexec` still closes the
    // header although it is a comment, and because that header has no encoding, the new one goes
    // in before `currentdict end`. CR ended lines are covered too, as they become lines of their
    // own in the output.
    const struct {
        const char* name;
        std::string file;
        std::string expected;
    } cases[] = {
        {"in the FontInfo dictionary",
         segmented({{1, "/FontInfo 2 dict dup begin\n%%Page: 2 2\nend readonly def\n" + plainHeader},
                    {2, "\x01"},
                    {1, trailer}}),
         "%%BeginFont:F?\n/FontInfo 2 dict dup begin\n %%Page: 2 2\nend readonly def\n/FontName /F? def\n" + encodingAB
             + "currentdict end\ncurrentfile eexec\n01\n" + trailer + "%%EndFont\n"},
        {"after the font's name, and an eexec line that is a comment",
         segmented({{1, "/FontName /Synthetic def\n%%Trailer\ncurrentdict end\n%!currentfile eexec\n"},
                    {2, "\x01"},
                    {1, trailer}}),
         "%%BeginFont:F?\n/FontName /F? def\n %%Trailer\n" + encodingAB + "currentdict end\n %!currentfile eexec\n01\n"
             + trailer + "%%EndFont\n"},
        {"in the trailer, CR ended",
         segmented({{1, plainHeader}, {2, "\x01"}, {1, "0000\r%%EOF\r%!PS\rcleartomark\r"}}),
         header + "currentfile eexec\n01\n0000\n %%EOF\n %!PS\ncleartomark\n%%EndFont\n"},
        {"a comment of one percent sign stays", segmented({{1, plainHeader}, {2, "\x01"}, {1, "% x\ncleartomark\n"}}),
         header + "currentfile eexec\n01\n% x\ncleartomark\n%%EndFont\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.file), c.expected) << c.name;
}

// Glyph names come from outside: one that is no plain name must not end the array's entry.
TEST(PSType1FontResource, GlyphNamesThatAreNoPlainNamesBecomeStringsTurnedIntoNames)
{
    const std::string file = segmented({{1, plainHeader}, {2, "\x01"}, {1, trailer}});
    const SmartPtr<FakeFontProgram> program(new NamedGlyphProgram(file, {{'A', "a b]"}, {'B', ""}}));
    const std::string text = written(file, program);
    // Written as /a b] the first name would end at the space, leaving b and a bracket to be run as
    // code. As a string followed by cvn it is turned into one name when the font is read. An empty
    // name has no glyph to refer to and becomes .notdef.
    EXPECT_NE(text.find("dup 0 (a b]) cvn put \ndup 1 /.notdef put \nreadonly def\n"), std::string::npos) << text;
}

// The document writes a Type 1 program whole, selects its key, and draws a program without data
// in its substitute, so the key it selects is always defined.
TEST(PSType1FontResource, TheDocumentEmbedsTheProgramOrItsSubstitute)
{
    const std::string file = segmented({{1, plainHeader}, {2, "\x01"}, {1, trailer}});
    std::string bytes;
    SmartPtr<PSFontResource> resource;
    bytes = kvpsTest::fontDocumentBytes(PSSettings(), new FakeResourceManager(type1Program(file)),
                                        [&](FontTestDocument& document) {
                                            document.startPage(SizeF(100, 100));
                                            document.setFont(font("Synthetic", 10));
                                            document.drawText("AB", 2, 0, 20, 0, false);
                                            document.endPage();
                                            resource = document.current();
                                        });
    ASSERT_TRUE(dynamic_cast<PSType1FontResource*>(resource.get()));
    const std::string key = resource->getFontKey().toUTF8();
    // The key stands both in the opening comment and as the font's name, and the pair occurs once,
    // so the program is embedded a single time. The next checks see that it is complete to its
    // closing comment and that the page selects this same key at size 10.
    EXPECT_EQ(kvpsTest::occurrences(bytes, "%%BeginFont:" + key + "\n/FontName /" + key + " def\n"), 1u);
    EXPECT_EQ(kvpsTest::occurrences(bytes, "01\n" + trailer + "%%EndFont\n"), 1u);
    EXPECT_NE(kvpsTest::drawnBytes(bytes).find("10 /" + key + " Tf"), std::string::npos);

    // The capture starts after the first document is finished, so the single warning counted below
    // belongs to the substitute.
    const kvpsTest::LogCapture warnings;
    // Embedding is still allowed in this setup; the missing data alone makes the program unusable.
    // The serif flag is set because the name "Synthetic" resembles no resident font and the flags
    // have to decide.
    FakeFontSetup empty = NamedGlyphProgram::setupFor("");
    empty.flags = Fonts::FontFlagSerif;
    // Nothing is read back from this document, so it is neither ended nor given a stream; the
    // current resource and the log hold all that is checked.
    FontTestDocument document(nullptr, PSSettings(), new FakeResourceManager(new FakeFontProgram(empty)));
    document.startPage(SizeF(100, 100));
    document.setFont(font("Synthetic", 10));
    document.drawText("AB", 2, 0, 20, 0, false);
    ASSERT_TRUE(dynamic_cast<PSStdAdobeFontResource*>(document.current().get())) << "the substitute";
    EXPECT_EQ(document.current()->getFamilyName().toUTF8(), "Times-Roman") << "chosen by the serif flag";
    ASSERT_EQ(warnings.warnings().size(), 1u);
    EXPECT_NE(warnings.warnings()[0].find("Times-Roman"), std::string::npos) << warnings.warnings()[0];
}

// Every damaged file is refused when the resource is made, from drawText: no resource is
// registered, nothing of the text is written, and endDocument writes no half font.
TEST(PSType1FontResource, DamagedFilesAreRefusedBeforeAnyByte)
{
    const std::string binary = "\x01\x02";
    const std::string header = plainHeader;
    // A valid ending for the headers with damaged text, so that each is refused for its one
    // damaged line and not for a missing eexec.
    const std::string eexec = "currentdict end\ncurrentfile eexec\n";
    // A healthy file, the source of the damaged ones that are made by cutting and joining.
    // Skipping header.size() + 8 bytes of it passes the first segment with its six leading bytes
    // and the marker and type of the second, so that a wrong marker can be put in their place.
    const std::string good = segmented({{1, header}, {2, binary}, {1, trailer}});
    // Bytes 0 and 1 are the marker and the type, so the length lies in bytes 2 to 5. The header is
    // the only segment, so a length of header.size() + 1 reaches one byte past the file. With
    // 0xFFFFFFFA, adding the six leading bytes in 32 bits would wrap round to 0 and seem to fit.
    const auto withLength = [&](uint32_t length) {
        std::string file = segmented({{1, header}}, false);
        file[2] = static_cast<char>(length);
        file[3] = static_cast<char>(length >> 8);
        file[4] = static_cast<char>(length >> 16);
        file[5] = static_cast<char>(length >> 24);
        return file;
    };
    // The `line` is the number the exception carries, and it tells the kinds of damage apart: 32
    // for a wrong marker byte, 46 for segments whose types, lengths or order do not work out, 97
    // for text that cannot be used. The same odd words, `xput` and `12ud`, are accepted inside a
    // comment in the rewriting test above; here they stand where an interpreter would run them.
    const struct {
        const char* name;
        std::string file;
        int line;
    } cases[] = {
        {"wrong first marker", "\x7F" + good.substr(1), 32},
        {"wrong marker on a later segment",
         segmented({{1, header}}, false) + "\x81\x02" + good.substr(header.size() + 8), 32},
        {"type 4 on a later segment", segmented({{1, header}, {4, binary}}), 46},
        {"type 0 first", segmented({{0, header}}), 46},
        {"a length of 2^32 - 6", withLength(0xFFFFFFFAu), 46},
        {"a length past the end", withLength(static_cast<uint32_t>(header.size() + 1)), 46},
        {"a lone marker", "\x80", 46},
        {"a header cut after its type", segmented({{1, header}, {2, binary}}, false) + "\x80\x01\x05", 46},
        {"an end-only file", "\x80\x03", 46},
        {"a header and no encrypted part", segmented({{1, header}, {1, trailer}}), 46},
        {"the encrypted part first", segmented({{2, binary}, {1, header}}), 46},
        {"an encrypted part after the trailer", segmented({{1, header}, {2, binary}, {1, trailer}, {2, binary}}), 46},
        {"a header without line ends", segmented({{1, "/FontName /X def currentfile eexec"}, {2, binary}}), 97},
        {"a trailer without line ends", segmented({{1, header}, {2, binary}, {1, "cleartomark"}}), 97},
        {"a header without a FontName line",
         segmented({{1, "/Encoding StandardEncoding def\ncurrentfile eexec\n"}, {2, binary}}), 97},
        {"a header without its eexec line", segmented({{1, "/FontName /X def\ncurrentdict end\n"}, {2, binary}}), 97},
        {"the eexec line before the name", segmented({{1, "currentfile eexec\n/FontName /X def\n"}, {2, binary}}), 97},
        {"a FontName that is only a comment", segmented({{1, "% /FontName /X def\ncurrentfile eexec\n"}, {2, binary}}),
         97},
        // Damaged text, which would end the job where the font is defined.
        {"a name defined nowhere", segmented({{1, "/FontName /X def\n/v (1) readonlhmtxf def\n" + eexec}, {2, binary}}),
         97},
        {"a number that is none", segmented({{1, "/FontName /X def\n12ud 6 put\n" + eexec}, {2, binary}}), 97},
        {"a string without its end", segmented({{1, "/FontName /X def\n/N (open def\n" + eexec}, {2, binary}}), 97},
        {"a procedure without its start", segmented({{1, "/FontName /X def\n/P 1 } def\n" + eexec}, {2, binary}}), 97},
        {"a dictionary without its end", segmented({{1, "/FontName /X def\n/D << /K 1 def\n" + eexec}, {2, binary}}),
         97},
        {"a lone '>'", segmented({{1, "/FontName /X def\n/B 0A> def\n" + eexec}, {2, binary}}), 97},
        {"a name after a comment's form feed",
         segmented({{1, "/FontName /X def\n% note\fxput\n" + eexec}, {2, binary}}), 97},
    };
    const kvpsTest::LogCapture quiet;
    // The reference page and the damaged fonts share these steps, so their pages can differ only
    // through drawText. When that call throws, endPage is not reached.
    const auto draw = [](FontTestDocument& document, bool text) {
        document.startPage(SizeF(100, 100));
        document.setFont(font("Synthetic", 10));
        if (text)
            document.drawText("AB", 2, 0, 20, 0, false);
        document.endPage();
    };
    // Drawn with the healthy font selected but no text, this is what a page must look like after a
    // refusal.
    const std::string emptyPage =
        kvpsTest::drawnBytes(kvpsTest::fontDocumentBytes(PSSettings(), new FakeResourceManager(type1Program(good)),
                                                         [&](FontTestDocument& document) { draw(document, false); }));
    for (const auto& c : cases) {
        bool refused = false;
        // It starts at 1 so that the check for 0 fails if the callback never gets as far as
        // reading the real number.
        size_t registered = 1;
        const std::string bytes = kvpsTest::fontDocumentBytes(
            PSSettings(), new FakeResourceManager(type1Program(c.file)), [&](FontTestDocument& document) {
                try {
                    draw(document, true);
                } catch (const Core::Exception& error) {
                    // Set here because the checks in this block do not run at all when nothing is
                    // thrown; the flag makes a file that is accepted fail the test.
                    refused = true;
                    EXPECT_EQ(error.getCode(), Core::UnreacheableCodeCode) << c.name;
                    EXPECT_EQ(error.getFile(), "PSType1FontResource") << c.name;
                    EXPECT_EQ(error.getLine(), c.line) << c.name;
                    // The exception left draw() with the page still open. Closing it here lets the
                    // document be ended normally, which is what shows that no half font is written
                    // at that point.
                    document.endPage();
                }
                // Read inside the callback, after either outcome, while the document can still be
                // asked.
                registered = document.resources().size();
            });
        EXPECT_TRUE(refused) << c.name;
        EXPECT_EQ(registered, 0u) << c.name;
        EXPECT_EQ(bytes.find("%%BeginFont"), std::string::npos) << c.name;
        // Equal to the page without text, so not even a font selection or the start of a text
        // command was written before the refusal.
        EXPECT_EQ(kvpsTest::drawnBytes(bytes), emptyPage) << c.name;
    }
}
