/*
 * Checks how a font resource turns text into PostScript string pieces: which code a glyph gets,
 * how kerning and spacing become numbers, how many one-byte codes remain, and how resources and
 * fonts are named. The tests run on a fake program whose glyph ids equal the UTF-16 values, so
 * expected codes can be worked out by hand. Codes are state of the resource and build up from call
 * to call, so a test that needs them to start at zero makes a new resource.
 */
#include "fonts/PSFontTestDoubles.h"
#include "fonts/PSStdAdobeFontResource.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <thread>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::FakeFontProgram;
using kvpsTest::FakeFontSetup;

namespace {

// A resource addressed by glyph ids, as composite fonts are.
class TwoByteResource : public PSFontResource {
public:
    // The last argument turns kerning on; the two-byte test relies on it to see a number between
    // its glyphs.
    explicit TwoByteResource(SmartPtr<Fonts::FontProgram> program)
        : PSFontResource(kvpsTest::font("Two", 10), std::move(program), "Two", true)
    {}
    // Writes nothing, since the tests using this class look at codes and text, not at a
    // definition.
    void writeResource(SmartPtr<Core::IO::Stream>) override {}
    bool is16Bit() const override { return true; }
};

// The program may be shared between resources, because the codes live in the resource: two
// resources on one program both start at code 0.
SmartPtr<PSFontResource> oneByte(SmartPtr<FakeFontProgram> program, bool kerning)
{
    return SmartPtr<PSFontResource>(
        new PSStdAdobeFontResource(kvpsTest::font("Helvetica", 10), program, "Helvetica", kerning));
}

// Asking for the text content also gives codes to glyphs not seen before, so the result depends on
// what the same resource was asked earlier.
std::vector<std::string> pieces(PSFontResource& resource, const char16_t* text, float size, float spacing,
                                bool rightToLeft = false)
{
    return kvpsTest::piecesOf(
        *resource.getTextContent(Fonts::FontScript(Core::String(text), rightToLeft), size, spacing));
}

// A text of `count` distinct glyphs that no other test text uses.
Core::String distinctGlyphs(int count, char16_t from = 0x4E00)
{
    // Starting at U+4E00 keeps these ids apart from the ASCII letters that tests add afterwards,
    // so a letter still needs a new code.
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char16_t>(from + i);
    return Core::String(text);
}

} // namespace

TEST(PSFontResourceCodes, PiecesFollowFirstUseKerningSpacingAndDirection)
{
    SmartPtr<FakeFontProgram> program(new FakeFontProgram);
    program->kerning('A', 'V', 80).lacking('X');
    // A kerning amount is scaled by size over units per em: 80 / 1000 * 10 gives 0.8, and a
    // tightening is written as a negative number. Spacing is added to it, so 1.5 - 0.8 leaves 0.7.
    // Right to left, codes still follow the order of the string (a is 0), while the pieces come
    // out from last to first.
    const struct {
        const char* name;
        bool kerning;
        const char16_t* text;
        float spacing;
        bool rightToLeft;
        std::vector<std::string> pieces;
    } cases[] = {
        {"codes in first-use order", false, u"ba", 0, false, {"\\00", "\\01"}},
        {"a kerning pair tightens", true, u"AV", 0, false, {"(\\00)", "-0.8(\\01)"}},
        {"no numbers without kerning", false, u"AV", 0, false, {"\\00", "\\01"}},
        {"spacing before every glyph but the first", true, u"abc", 1.5f, false, {"(\\00)", "1.5(\\01)", "1.5(\\02)"}},
        {"a pair and spacing together", true, u"AV", 1.5f, false, {"(\\00)", "0.7(\\01)"}},
        {"right to left: number after its glyph", true, u"abc", 1.5f, true, {"(\\02)1.5", "(\\01)1.5", "(\\00)"}},
        {"a missing glyph gives no piece", true, u"aXb", 1.5f, false, {"(\\00)", "1.5(\\01)"}},
        {"a glyph drawn again keeps its code", false, u"abab", 0, false, {"\\00", "\\01", "\\00", "\\01"}},
    };
    for (const auto& c : cases) {
        // A new resource per case, or the codes of earlier cases would shift those expected here.
        SmartPtr<PSFontResource> resource = oneByte(program, c.kerning);
        EXPECT_EQ(pieces(*resource, c.text, 10, c.spacing, c.rightToLeft), c.pieces) << c.name;
    }
}

// A resource keeps the glyph ids of the run it was last asked about: each run still gets its own.
TEST(PSFontResourceCodes, RunsInTurnEachShowTheirOwnGlyphs)
{
    SmartPtr<PSFontResource> resource = oneByte(new FakeFontProgram, false);
    EXPECT_EQ(resource->addText("ab"), PSFontResource::AddTextResult::CodesGiven);
    // Puts a longer run between the two uses of a and b. Were its ids still in use for the next
    // text, "ba" would come out as three pieces in the wrong order.
    EXPECT_EQ(resource->getCodedLength(Fonts::FontScript("abc", false)), 3);
    EXPECT_EQ(pieces(*resource, u"ba", 10, 0), (std::vector<std::string>{"\\01", "\\00"}));
    EXPECT_EQ(pieces(*resource, u"abc", 10, 0), (std::vector<std::string>{"\\00", "\\01", "\\02"}));
    EXPECT_EQ(pieces(*resource, u"ba", 10, 0), (std::vector<std::string>{"\\01", "\\00"}));
}

TEST(PSFontResourceCodes, OneByteEscapesDropOnlyALeadingZero)
{
    SmartPtr<PSFontResource> resource = oneByte(new FakeFontProgram, false);
    // The temporary string lives until the end of the full expression, so the pointer stays valid
    // during the call. With 256 different glyphs on a new resource, the piece at index i shows
    // code i.
    const std::vector<std::string> all = pieces(*resource, distinctGlyphs(256).u16().c_str(), 10, 0);
    ASSERT_EQ(all.size(), 256u);
    // Escapes are octal with at least two digits: 7 gives 07, 63 gives 77, and from 64 on three
    // digits are needed.
    const std::pair<int, const char*> expected[] = {{0, "\\00"},   {7, "\\07"},   {8, "\\10"},   {63, "\\77"},
                                                    {64, "\\100"}, {65, "\\101"}, {255, "\\377"}};
    for (const auto& [code, escape] : expected)
        EXPECT_EQ(all[static_cast<size_t>(code)], escape) << code;
    EXPECT_EQ(resource->getCodes().size(), 256u);
}

TEST(PSFontResourceCodes, TwoByteCodesAreGlyphIdsAndKerningUsesUnitsPerEm)
{
    FakeFontSetup setup;
    // Differs from the usual 1000 so that a fixed divisor would show: 205 / 2048 * 10 is
    // 1.0009765625, whereas 205 / 1000 * 10 would be 2.05.
    setup.unitsPerEm = 2048;
    setup.twoByte = true;
    SmartPtr<FakeFontProgram> program(new FakeFontProgram(setup));
    program->kerning(u'\u0141', 'V', 205);
    TwoByteResource resource(program);
    // The id is split into high and low byte, each as three octal digits: U+0141 is 01 and 41 in
    // hex, thus 001 and 101; V is 0x56, thus 000 and 126.
    EXPECT_EQ(pieces(resource, u"\u0141V", 10, 0),
              (std::vector<std::string>{"(\\001\\101)", "-1.0009765625(\\000\\126)"}));
    EXPECT_TRUE(resource.getCodes().empty()) << "two-byte text needs no one-byte codes";
}

TEST(PSFontResourceCodes, AdvanceCoversGlyphsAndNumbers)
{
    SmartPtr<FakeFontProgram> program(new FakeFontProgram);
    program->kerning('A', 'V', 80).advance('A', 667).advance('V', 667);
    // Two glyphs of 667 units at size 10 give 2 * 6.67 = 13.34. Kerning takes off 0.8, and a
    // spacing of 2 counts once, between the glyphs: 12.54 + 2 = 14.54.
    const struct {
        bool kerning;
        float spacing;
        float advance;
    } cases[] = {
        {false, 0, 13.34f},
        {true, 0, 12.54f},
        {true, 2, 14.54f},
    };
    for (const auto& c : cases) {
        SmartPtr<PSFontResource> resource = oneByte(program, c.kerning);
        const SmartPtr<PSTextContent> content = resource->getTextContent(Fonts::FontScript("AV", false), 10, c.spacing);
        EXPECT_NEAR(content->advance, c.advance, 1e-4) << c.kerning << " " << c.spacing;
    }
}

TEST(PSFontResourceCodes, MissingGlyphIsTracedOnlyWhenTraceIsOn)
{
    SmartPtr<FakeFontProgram> program(new FakeFontProgram);
    program->lacking('X');
    SmartPtr<PSFontResource> resource = oneByte(program, false);
    // The severity outlives this test, so it is kept here to be put back. The first half expects
    // it to start below trace.
    const int severity = Core::Log::getMaxSeverity();
    {
        // The inner scope ends this capture before the second one starts.
        kvpsTest::LogCapture log;
        pieces(*resource, u"aX", 10, 0);
        EXPECT_TRUE(log.messages.empty());
    }
    Core::Log::setMaxSeverity(Core::LogTrace);
    kvpsTest::LogCapture log;
    pieces(*resource, u"aX", 10, 0);
    // Restored before the assertion, which leaves the test on failure and would otherwise keep
    // trace on for later tests.
    Core::Log::setMaxSeverity(severity);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, "Could not find character code for 88 in font Helvetica");
}

TEST(PSFontResourceAddText, AnswersByTheRoomLeft)
{
    using enum PSFontResource::AddTextResult;
    // addText measures the room by occurrences, not by distinct glyphs. With 250 codes given, six
    // are free: "abcabc" fits and takes three, while "abcabca" has seven characters and is refused
    // although it needs just three codes. A refused text leaves the codes as they were.
    const struct {
        const char* name;
        int given;
        const char16_t* text;
        PSFontResource::AddTextResult answer;
        size_t codesAfter;
    } cases[] = {
        {"empty text", 0, u"", NothingNew, 0},
        {"all glyphs coded", 3, u"\u4E00\u4E01\u4E02", NothingNew, 3},
        {"new glyphs", 0, u"ab", CodesGiven, 2},
        {"six occurrences fit into six codes", 250, u"abcabc", CodesGiven, 253},
        {"seven occurrences do not, however few glyphs", 250, u"abcabca", Full, 250},
    };
    for (const auto& c : cases) {
        SmartPtr<PSFontResource> resource = oneByte(new FakeFontProgram, false);
        resource->addText(distinctGlyphs(c.given));
        EXPECT_EQ(resource->addText(Core::String(c.text)), c.answer) << c.name;
        EXPECT_EQ(resource->getCodes().size(), c.codesAfter) << c.name;
    }
    SmartPtr<PSFontResource> resource = oneByte(new FakeFontProgram, false);
    resource->addText("ba");
    // The index is the code, so b, used first, stands at 0.
    EXPECT_EQ(resource->getGlyphsByCode(), (std::vector<int>{'b', 'a'}));
    FakeFontSetup twoByte;
    twoByte.twoByte = true;
    TwoByteResource composite(new FakeFontProgram(twoByte));
    // As many glyphs as one byte can number, after which a one-byte resource would answer Full.
    composite.addText(distinctGlyphs(256));
    EXPECT_EQ(composite.addText("abc"), CodesGiven) << "glyph ids never run out";
}

TEST(PSFontResourceAddText, CodedLengthStopsBeforeTheFirstGlyphPastTheLimit)
{
    SmartPtr<PSFontResource> resource = oneByte(new FakeFontProgram, false);
    resource->addText(distinctGlyphs(250));
    // Unlike addText, this counts distinct glyphs: the six free codes go to a to f, repeats cost
    // nothing, and g would be the seventh. The result is a length in characters, hence 9.
    EXPECT_EQ(resource->getCodedLength(Fonts::FontScript("abcabcdefgh", false)), 9) << "a to f fit, g does not";
    EXPECT_EQ(resource->getCodedLength(Fonts::FontScript(distinctGlyphs(250), false)), 250) << "coded glyphs";
    EXPECT_EQ(resource->getCodedLength(Fonts::FontScript("abcdef", false)), 6);
}

// Ids below 65,536 are looked up by id, any other in the map of codes: both answer alike.
TEST(PSFontResourceAddText, GlyphIdsOnBothSidesOfTheLookUpByIdCodeOnce)
{
    using enum PSFontResource::AddTextResult;
    for (const int glyph : {0, 65535, 65536, 70000, -5}) {
        SmartPtr<PSFontResource> resource = oneByte(new FakeFontProgram, false);
        std::vector<int> given(250);
        // Ids 1000 to 1249 take codes 0 to 249 and overlap neither the glyph under test nor 2 to
        // 8, so that glyph gets code 250.
        std::iota(given.begin(), given.end(), 1000);
        resource->addGlyphs(given);
        EXPECT_EQ(resource->addGlyphs({glyph, glyph}), CodesGiven) << glyph;
        EXPECT_EQ(resource->addGlyphs({glyph}), NothingNew) << glyph << " is coded";
        EXPECT_EQ(resource->getCodes().size(), 251u) << glyph;
        EXPECT_EQ(resource->getCodes().at(glyph), 250) << glyph;
        // After 251 codes five are left, taken by 2, 3, 4, 5 and 6. The count stops at 7, and the
        // repeated glyph is included: seven entries.
        const std::vector<int> text{glyph, 2, 3, glyph, 4, 5, 6, 7, 8};
        EXPECT_EQ(resource->getCodedGlyphCount(text), 7u) << glyph << ": five codes are left for 2 to 8";
        // Code 250 is 372 in octal.
        EXPECT_EQ(resource->getGlyphCodes({glyph}), std::vector<std::string>{"\\372"}) << glyph;
    }
}

TEST(PSFontResourceIdentity, KeysAndNamesFollowTheProcessCounter)
{
    SmartPtr<PSFontResource> first = oneByte(new FakeFontProgram, false);
    SmartPtr<PSFontResource> second = oneByte(new FakeFontProgram, false);
    // Holds as long as no other resource is made between the two, since the counter is shared by
    // the process.
    EXPECT_EQ(second->getId(), first->getId() + 1);
    EXPECT_EQ(first->getFontKey().toUTF8(), "F" + std::to_string(first->getId()));
    EXPECT_EQ(first->getUniqueName().toUTF8(),
              kvpsTest::font("Helvetica", 10)->getHashKey().toUTF8() + "+" + std::to_string(first->getId()));
    EXPECT_EQ(first->getFontName().toUTF8(), "Helvetica");
    EXPECT_THROW(PSStdAdobeFontResource(nullptr, new FakeFontProgram, "Helvetica", false), Core::NullPointerException);
}

TEST(PSFontResourceIdentity, FourThreadsGetDistinctIds)
{
    constexpr int perThread = 500;
    std::vector<int> ids[4];
    std::vector<std::thread> threads;
    for (std::vector<int>& mine : ids) {
        // Captures the vector itself, not the loop variable, so it stays valid after the
        // iteration. Each thread fills its own vector and needs no lock.
        threads.emplace_back([&mine] {
            for (int i = 0; i < perThread; ++i)
                mine.push_back(oneByte(new FakeFontProgram, false)->getId());
        });
    }
    // The vectors may be read once their threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    std::vector<int> all;
    for (const std::vector<int>& mine : ids)
        all.insert(all.end(), mine.begin(), mine.end());
    // Sorting brings equal ids together, which is what adjacent_find needs to see a duplicate.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), 4u * perThread);
}

TEST(PSFontResourceNames, EscapeFontNameCutsSubsetMarksAndEscapes)
{
    // The name is cut at four number signs only with text on both sides. Spaces and control
    // characters become a number sign and two hex digits, characters beyond ASCII a number sign,
    // 0x and their hex value.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"Arial####Bold", "Arial"},
        {u"A####", "A####"},
        {u"####X", "####X"},
        {u"Times New Roman", "Times#20New#20Roman"},
        {u"Caf\u00e9", "Caf#0xe9"},
        {u"\u0141ad", "#0x141ad"},
        {u"", ""},
        // Regression: a line end in a name ended the DSC comment it stands on.
        {u"Evil\r\n%%EOF", "Evil#0d#0a%%EOF"},
        {u"Tab\tDel\u007f\u0001", "Tab#09Del#7f#01"},
    };
    for (const auto& [name, escaped] : cases)
        EXPECT_EQ(PSFontResource::escapeFontName(Core::String(name)).toUTF8(), escaped) << escaped;
}
