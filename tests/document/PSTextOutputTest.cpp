/*
 * Compares the PostScript written for drawn text with the exact bytes expected. The helper drawn()
 * draws on one page with a fake font program and hands back the page's bytes, the whole document
 * and the key of the font the page used. That key is not known beforehand, so the expected text is
 * put together around it from selection(), textStart, defaultStroke and lines(). Font definitions
 * are looked up in the whole document, since the page's bytes hold just what was drawn.
 */
#include "fonts/PSFontTestDoubles.h"
#include "fonts/PSStdAdobeFontResource.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::FakeFontProgram;
using kvpsTest::FakeResourceManager;
using kvpsTest::font;
using kvpsTest::FontTestDocument;

namespace {

// Ends every entry with CR LF, the last one too, so that results can be joined with +. An entry
// such as "Q\n" keeps its own line feed, which gives Q, LF, CR, LF.
std::string lines(std::initializer_list<std::string> all)
{
    std::string joined;
    for (const std::string& line : all)
        joined += line + "\r\n";
    return joined;
}

std::string repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

struct Drawn {
    std::string page;
    std::string document;
    // Font key of the first resource of the page's font.
    int id = 0;
};

// Page 1 of a document whose text is drawn in Helvetica 12 from the fake program, with the
// page-space transform, no stroke and the initial fill unless `draw` changes them.
Drawn drawn(bool kerning, const std::function<void(FontTestDocument&)>& draw,
            SmartPtr<FakeFontProgram> program = new FakeFontProgram)
{
    PSSettings settings;
    settings.enableKerning = kerning;
    Drawn result;
    result.document =
        kvpsTest::fontDocumentBytes(settings, new FakeResourceManager(program), [&](FontTestDocument& document) {
            document.startPage(SizeF(595, 842));
            // These settings come before draw runs, so a test can replace any of them from its
            // callback.
            document.setTransform(Matrix());
            document.setStroke(nullptr);
            document.setFont(font("Helvetica", 12));
            draw(document);
            // Read while the page is still open; with no current resource the id stays 0.
            if (document.current())
                result.id = document.current()->getId();
            document.endPage();
        });
    result.page = kvpsTest::drawnBytes(result.document);
    return result;
}

// The size is fixed at the 12 that drawn() sets, so a test with another size has to spell this
// line out itself.
std::string selection(int id)
{
    return "12 /F" + std::to_string(id) + " Tf";
}

// The matrix turns page space, where y runs down, into PostScript space: y 100 on the 842 high
// page becomes 742. The q opened here is closed by the last "Q" of each expected text.
const std::string textStart = lines({"q", "[1 0 0 -1 0 842] cm", "72 100 m"});
// What a default Stroke writes, ending in the stroking operator. The space before the 1 belongs to
// the expected bytes.
const std::string defaultStroke = lines({" 1 w", "0 J", "0 j", "10 M", "s"});

// Shapes Hebrew runs into command lines, as a resource for complex scripts does.
class ShapingResource : public PSStdAdobeFontResource {
public:
    ShapingResource() : PSStdAdobeFontResource(font("Helvetica", 12), new FakeFontProgram, "Helvetica", false) {}

    // The first character alone decides for the whole run. A run that starts at 0x0590 or above
    // yields the same two moves whatever its text, size or spacing, so its output is easy to tell
    // from that of plain runs.
    SmartPtr<PSTextContent> getTextContent(const Fonts::FontScript& run, float size, float spacing) override
    {
        if (run.getText()[0] < 0x0590)
            return PSStdAdobeFontResource::getTextContent(run, size, spacing);
        SmartPtr<PSTextContent> shaped(new PSTextContent);
        // Pieces of this kind appear in the page as they are, joined into one line with no show
        // operator, which is why the first piece ends in a space.
        shaped->kind = PSTextContent::Commands;
        shaped->addPiece("1 0 rm2 ");
        shaped->addPiece("2 0 rm2");
        return shaped;
    }
};

SmartPtr<Stroke> plainStroke()
{
    return SmartPtr<Stroke>(new Stroke);
}

} // namespace

TEST(PSTextOutput, FillOnlyTextShowsAndTakesItsStringOff)
{
    // Codes are given in order of first use, so H is 0 and i is 1. Tjfill leaves the string on the
    // operand stack, hence the pop before the fill.
    const Drawn hi = drawn(false, [](FontTestDocument& document) { document.drawText("Hi", 2, 72, 100, 0, false); });
    EXPECT_EQ(hi.page,
              lines({selection(hi.id)}) + textStart + lines({"q", "(\\00\\01)", "Tjfill", "pop", "f", "Q\n", "Q"}));
}

TEST(PSTextOutput, FillAndStrokeWithAndWithoutKerning)
{
    const struct {
        const char* name;
        bool kerning;
        bool fill;
        bool stroke;
        // Unkerned, Tjfill leaves the string for Tjstroke to use. TjfillKern uses up its array, so
        // when a stroke follows, a dup has to come first. The inner q and Q enclose the fill
        // alone, which keeps the stroke outside its graphics state.
        std::string shown;
    } cases[] = {
        {"fill and stroke", false, true, true,
         lines({"q", "(\\00\\01)", "q", "Tjfill", "f", "Q", "Tjstroke"}) + defaultStroke + lines({"Q\n"})},
        {"fill and stroke, kerned: the fill works on a copy", true, true, true,
         lines({"q", "[(\\00)(\\01)]", "q", "dup", "TjfillKern", "f", "Q", "TjstrokeKern"}) + defaultStroke
             + lines({"Q\n"})},
        {"stroke only", false, false, true, lines({"q", "(\\00\\01)", "Tjstroke"}) + defaultStroke + lines({"Q\n"})},
        {"fill only, kerned", true, true, false, lines({"q", "[(\\00)(\\01)]", "TjfillKern", "f", "Q\n"})},
        {"neither", false, false, false, lines({"q", "(\\00\\01)", " 72 100 Tj", "Q\n"})},
        {"neither, kerned: the array is walked at the origin", true, false, false,
         lines({"q", "[(\\00)(\\01)]", "TjfillKern", "Q\n"})},
    };
    for (const auto& c : cases) {
        const Drawn result = drawn(c.kerning, [&](FontTestDocument& document) {
            if (!c.fill)
                document.setFill(nullptr);
            // The stroke is already null from drawn(), so it has to be set just for the cases that
            // want one, while the fill has to be removed.
            if (c.stroke)
                document.setStroke(plainStroke());
            document.drawText("Hi", 2, 72, 100, 0, false);
        });
        EXPECT_EQ(result.page, lines({selection(result.id)}) + textStart + c.shown + lines({"Q"})) << c.name;
    }
}

TEST(PSTextOutput, LongTextsArriveInBlocksJoinedOnTheStack)
{
    // One repeated character needs a single code, so each block is made of the same piece and its
    // length is easy to work out.
    const std::u16string hundred(100, u'a');
    const struct {
        bool kerning;
        // The first block stays on the stack and each later one is followed by the operator that
        // joins it on. Unkerned, 73 + 27 codes make 100; kerned, 44 + 44 + 12 do.
        std::string blocks;
        const char* show;
    } cases[] = {
        // 73 codes of three characters stay within 220; the 74th would not.
        {false, lines({"q", "(" + repeated("\\00", 73) + ")", "(" + repeated("\\00", 27) + ")", "append"}), "Tjfill"},
        // With kerning every code is its own five-character string: 44 fill 220 exactly.
        {true,
         lines({"q", "[" + repeated("(\\00)", 44) + "]", "[" + repeated("(\\00)", 44) + "]", "concatarray",
                "[" + repeated("(\\00)", 12) + "]", "concatarray"}),
         "TjfillKern"},
    };
    for (const auto& c : cases) {
        const Drawn result = drawn(c.kerning, [&](FontTestDocument& document) {
            document.drawText(Core::String(hundred), 100, 72, 100, 0, false);
        });
        // The kerned show has already taken the joined array off the stack, so it has no pop.
        const std::string tail = c.kerning ? lines({c.show, "f", "Q\n", "Q"}) : lines({c.show, "pop", "f", "Q\n", "Q"});
        EXPECT_EQ(result.page, lines({selection(result.id)}) + textStart + c.blocks + tail) << c.kerning;
    }
}

TEST(PSTextOutput, KernedAndSpacedTextCarriesItsNumbers)
{
    SmartPtr<FakeFontProgram> program(new FakeFontProgram);
    // 80 units at size 10 are 80 * 10 / 1000 = 0.8. A positive kerning value tightens, so it is
    // written as -0.8, while extra spacing of 1.5 is written as it stands.
    program->kerning('A', 'V', 80);
    const Drawn result = drawn(
        true,
        [](FontTestDocument& document) {
            document.setFont(font("Helvetica", 10));
            document.drawText("AV", 2, 72, 100, 0, false);
            document.drawText("ab", 2, 72, 100, 1.5f, false);
        },
        program);
    // The font is selected once for both texts, and the second goes on with codes 2 and 3 because
    // it shares the resource of the first.
    const std::string expected = lines({"10 /F" + std::to_string(result.id) + " Tf"}) + textStart
                                 + lines({"q", "[(\\00)-0.8(\\01)]", "TjfillKern", "f", "Q\n", "Q"}) + textStart
                                 + lines({"q", "[(\\02)1.5(\\03)]", "TjfillKern", "f", "Q\n", "Q"});
    EXPECT_EQ(result.page, expected);
}

TEST(PSTextOutput, RightToLeftTextWritesTheLastRunFirst)
{
    // With spacing 1 each run of two glyphs carries one number between them; none is written where
    // two runs meet.
    const Drawn result =
        drawn(true, [](FontTestDocument& document) { document.drawText(u"ab\u05D0\u05D1cd", 6, 72, 100, 1, true); });
    // Codes follow the text: a b alef bet c d. The Hebrew run comes reversed with each number
    // after its glyph; the runs themselves come last first.
    EXPECT_EQ(result.page,
              lines({selection(result.id)}) + textStart
                  + lines({"q", "[(\\04)1(\\05)(\\03)1(\\02)(\\00)1(\\01)]", "TjfillKern", "f", "Q\n", "Q"}));
}

TEST(PSTextOutput, WhatPaintsNothingWritesNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        std::function<void(FontTestDocument&)> draw;
        bool throws;
    } cases[] = {
        {"no characters", [](FontTestDocument& d) { d.drawText("Hi", 0, 72, 100, 0, false); }, false},
        {"size 0",
         [](FontTestDocument& d) {
             d.setFont(font("Helvetica", 0));
             d.drawText("Hi", 2, 72, 100, 0, false);
         },
         false},
        {"transparent fill, no stroke",
         [](FontTestDocument& d) {
             SmartPtr<Brush> clear(new SolidColorBrush(new RGBColor(255, 0, 0)));
             clear->setOpacity(0);
             d.setFill(clear);
             d.drawText("Hi", 2, 72, 100, 0, false);
         },
         false},
        {"x not a number", [nan](FontTestDocument& d) { d.drawText("Hi", 2, nan, 100, 0, false); }, true},
        {"y infinite", [inf](FontTestDocument& d) { d.drawText("Hi", 2, 72, inf, 0, false); }, true},
        {"spacing not a number", [nan](FontTestDocument& d) { d.drawText("Hi", 2, 72, 100, nan, false); }, true},
    };
    for (const auto& c : cases) {
        // The exception is caught inside the callback, so the page is still finished and its bytes
        // can show that a refused call left nothing behind.
        bool threw = false;
        const Drawn result = drawn(false, [&](FontTestDocument& document) {
            try {
                c.draw(document);
            } catch (const Core::InvalidArgumentException&) {
                threw = true;
            }
        });
        EXPECT_EQ(threw, c.throws) << c.name;
        // Empty means that not even the font selection or the fill colour was written.
        EXPECT_EQ(result.page, "") << c.name;
    }
}

TEST(PSTextOutput, ATransparentFillLeavesTheOutline)
{
    const Drawn result = drawn(false, [](FontTestDocument& document) {
        SmartPtr<Brush> clear(new SolidColorBrush(new RGBColor(255, 0, 0)));
        clear->setOpacity(0);
        document.setFill(clear);
        document.setStroke(plainStroke());
        document.drawText("Hi", 2, 72, 100, 0, false);
    });
    // The colour of the transparent fill is still set, but no filling operator follows it.
    EXPECT_EQ(result.page, lines({"1 0 0 rg", selection(result.id)}) + textStart
                               + lines({"q", "(\\00\\01)", "Tjstroke"}) + defaultStroke + lines({"Q\n", "Q"}));
}

TEST(PSTextOutput, MoreGlyphsThanCodesContinueInAFurtherResource)
{
    std::u16string text;
    // 300 different characters need 300 codes, 44 more than the 256 that fit in one byte.
    for (char16_t c = 0x4E00; c < 0x4E00 + 300; ++c)
        text += c;
    SmartPtr<PSFontResource> first;
    SmartPtr<PSFontResource> afterwards;
    const Drawn result = drawn(false, [&](FontTestDocument& document) {
        document.drawText(Core::String(text), 300, 72, 100, 0, false);
        first = document.current();
        // These three characters already have codes in the first resource, so no new one is
        // needed.
        document.drawText(Core::String(text.substr(0, 3)), 3, 72, 100, 0, false);
        afterwards = document.current();
    });
    ASSERT_TRUE(first);
    EXPECT_EQ(afterwards, first) << "the page-level selection is still the first resource";
    EXPECT_EQ(first->getCodes().size(), 256u);
    // Code 256 would be \400 in octal, so an escape starting with 4 to 7 would reveal a code
    // beyond one byte.
    EXPECT_FALSE(std::regex_search(result.page, std::regex("\\\\[4-7][0-7][0-7]"))) << "no code past \\377";

    // The first 256 glyphs are shown in the first font; the pen then moves past them (256
    // advances of 500 units at size 12) and the rest follows in the second font, coded from 0.
    const int second = first->getId() + 1;
    // The second resource is expected to take the very next key. It is selected before the inner q
    // but inside the q of textStart, so the closing Q brings the first font back.
    const std::string switchOver = lines({"Tjfill", "pop", "f", "Q\n", "1536 0 rm2", selection(second), "q"});
    const size_t at = result.page.find(switchOver);
    ASSERT_NE(at, std::string::npos) << result.page;
    // Equal first and last positions mean that the second font is selected exactly once.
    EXPECT_EQ(result.page.find(selection(second)), result.page.rfind(selection(second)));
    const std::string rest = result.page.substr(at + switchOver.size());
    EXPECT_EQ(rest.substr(0, 7), "(\\00\\01");

    // The second resource's code 0 stands for character 256 of the text, so its names start there.
    // The fake program names a glyph g plus the decimal character value.
    const std::string names = [&] {
        std::string all;
        for (int code = 256; code < 300; ++code)
            all += "/g" + std::to_string(0x4E00 + code) + "\n";
        return all;
    }();
    EXPECT_NE(result.document.find("/F" + std::to_string(second) + " /Helvetica\n[" + names + "]\nmakeAdobeStdFont\n"),
              std::string::npos);
}

TEST(PSTextOutput, APlainBlockAfterAShapedRunIsShownWhereThePenIs)
{
    const struct {
        bool fill;
        const char* firstShow;
        const char* secondShow;
    } cases[] = {
        {true, "Tjfill", "Tjfill"},
        {false, " 72 100 Tj", "currentpoint Tj"},
    };
    for (const auto& c : cases) {
        const Drawn result = drawn(false, [&](FontTestDocument& document) {
            // This text starts at 0 0 and so does not match textStart, which lets the search below
            // skip it.
            document.drawText("x", 1, 0, 0, 0, false);
            document.useResource(new ShapingResource);
            if (!c.fill)
                document.setFill(nullptr);
            document.drawText(u"ab\u05D0\u05D1cd", 6, 72, 100, 0, false);
        });
        const std::string afterFill = c.fill ? lines({"pop", "f"}) : std::string();
        // The move of 12 is the advance of a and b, 2 * 500 units at size 12. The shaped run then
        // moves the pen by its own commands, so the last run without paint has to ask for
        // currentpoint instead of repeating 72 100. It takes codes 2 and 3, as the shaped run used
        // none.
        const std::string expected = textStart + lines({"q", "(\\00\\01)", c.firstShow}) + afterFill
                                     + lines({"Q\n", "12 0 rm2", "1 0 rm2 2 0 rm2", "q", "(\\02\\03)", c.secondShow})
                                     + afterFill + lines({"Q\n", "Q"});
        const size_t second = result.page.find(textStart, 1);
        ASSERT_NE(second, std::string::npos);
        EXPECT_EQ(result.page.substr(second), expected) << c.fill;
    }
}

// Kerned pieces are array elements: where a right-to-left run ends on a number (its first glyph
// is missing) and the next run starts with one (so is its), a space keeps the two apart.
TEST(PSTextOutput, NumbersOfTwoRunsThatMeetStaySeparate)
{
    SmartPtr<FakeFontProgram> program(new FakeFontProgram);
    // Missing glyphs take no code, so alef, bet and a become 0, 1 and 2.
    program->lacking('!').lacking('X');
    const Drawn result = drawn(
        true, [](FontTestDocument& document) { document.drawText(u"!\u05D0\u05D1Xa", 5, 72, 100, 1, false); }, program);
    EXPECT_EQ(result.page, lines({selection(result.id)}) + textStart
                               + lines({"q", "[(\\01)1(\\00)1 1(\\02)]", "TjfillKern", "f", "Q\n", "Q"}));
}
