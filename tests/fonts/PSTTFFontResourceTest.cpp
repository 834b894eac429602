#include "fonts/PSTTFFontResource.h"
#include "drawing/ResourceManagerImpl.h"
#include "drawing/SolidColorBrush.h"
#include "fonts/PSFontTestDoubles.h"
#include "fonts/PSStdAdobeFontResource.h"
#include "fonts/TinyTrueType.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::FakeFontProgram;
using kvpsTest::FakeFontSetup;
using kvpsTest::FakeResourceManager;
using kvpsTest::font;
using kvpsTest::FontTestDocument;

namespace {

// A TrueType stand-in: every character is its own glyph id, and its data is a font of 3 glyphs.
SmartPtr<FakeFontProgram> trueType(bool canEmbed, int flags = 0)
{
    FakeFontSetup setup;
    setup.fontType = Fonts::FontType::TrueType;
    setup.canEmbed = canEmbed;
    setup.flags = flags;
    setup.postScriptName = "Tiny";
    // Glyph 0 is empty and glyphs 1 and 2 hold two bytes each, few enough to be recognised in
    // hexadecimal output. Ids past 2 still get codes in the tests of text, since those come from
    // the character's value and not from this data.
    setup.fontData = kvpsTest::TinyTrueType::withGlyphs({"", "\x01\x02", "\x03\x04"}, true).bytes();
    return SmartPtr<FakeFontProgram>(new FakeFontProgram(setup));
}

SmartPtr<PSTTFFontResource> resourceOver(SmartPtr<Fonts::FontProgram> program, bool kerning)
{
    return SmartPtr<PSTTFFontResource>(new PSTTFFontResource(font("Tiny", 10), std::move(program), "Tiny", kerning));
}

std::vector<std::string> piecesOf(PSTTFFontResource& resource, const std::u16string& text, float spacing = 0,
                                  bool rightToLeft = false)
{
    return kvpsTest::piecesOf(
        *resource.getTextContent(Fonts::FontScript(Core::String(text), rightToLeft), 10, spacing));
}

// Shaping needs a real font, so this one comes from the real resource manager, and the glyph ids
// expected below hold only where the family is installed. The caller keeps the program through the
// returned pointer after the local manager is gone.
SmartPtr<Fonts::FontProgram> systemFont(const char* family)
{
    SmartPtr<ResourceManagerImpl> system(new ResourceManagerImpl);
    return system->getFont(font(family, 10));
}

} // namespace

TEST(PSTTFFontResource, CodeStringsAreGlyphIdsInTwoBytes)
{
    SmartPtr<FakeFontProgram> program = trueType(true);
    // At size 10 a kerning of 80 thousandths is 80 / 1000 * 10 = 0.8, and it comes out as -0.8
    // before the second string; extra spacing of 1.5 keeps its sign.
    program->kerning(u'\u0141', u'\u1e28', 80);
    // A code is the glyph id as high and low byte: 321 is 1 * 256 + 65, so \001 and A; 7720 is 30
    // * 256 + 40, so \036 (30 in octal) and an opening parenthesis, which a string must escape.
    // With kerning on, each glyph is a string of its own in parentheses, so that a number can
    // stand between two of them. With kerning off the pieces are bare, and even the spacing of 1.5
    // leaves no number.
    const struct {
        const char* name;
        bool kerning;
        std::u16string text;
        float spacing;
        bool rightToLeft;
        std::vector<std::string> pieces;
    } cases[] = {
        {"glyph 321: first byte in octal, second as itself", true, u"\u0141", 0, false, {"(\\001A)"}},
        {"without kerning no parentheses", false, u"\u0141", 0, false, {"\\001A"}},
        {"glyph 7720: the second byte is an escaped parenthesis", true, u"\u1e28", 0, false, {"(\\036\\()"}},
        {"unprintable second byte in octal", false, u"\u0107", 0, false, {"\\001\\007"}},
        {"a kerning pair: the number before the second",
         true,
         u"\u0141\u1e28",
         0,
         false,
         {"(\\001A)", "-0.8(\\036\\()"}},
        {"spacing without a pair", true, u"AB", 1.5f, false, {"(\\000A)", "1.5(\\000B)"}},
        {"kerning off: never a number", false, u"\u0141\u1e28", 1.5f, false, {"\\001A", "\\036\\("}},
        {"glyph 0 is missing, as -1 is",
         true,
         std::u16string(u"A") + char16_t(0) + u"B",
         0,
         false,
         {"(\\000A)", "(\\000B)"}},
        {"right to left: reversed", false, u"ABC", 0, true, {"\\000C", "\\000B", "\\000A"}},
        {"a glyph drawn again: the same code",
         true,
         u"\u1e28A\u1e28",
         0,
         false,
         {"(\\036\\()", "(\\000A)", "(\\036\\()"}},
    };
    for (const auto& c : cases) {
        // A new resource for each case, so that glyph ids recorded for one text cannot affect the
        // checks of the next. Glyph 0 must stay out of the record even where the text holds it,
        // and no code table is filled because the id itself is the code.
        const SmartPtr<PSTTFFontResource> resource = resourceOver(program, c.kerning);
        EXPECT_EQ(piecesOf(*resource, c.text, c.spacing, c.rightToLeft), c.pieces) << c.name;
        EXPECT_EQ(resource->getGlyphIds().count(0), 0u) << c.name;
        EXPECT_TRUE(resource->getCodes().empty()) << c.name;
    }
    const SmartPtr<PSTTFFontResource> resource = resourceOver(program, true);
    EXPECT_EQ(resource->addText(Core::String(std::u16string(300, u'\u4e00'))),
              PSFontResource::AddTextResult::NothingNew);
    // The coded length counts characters: 400 of them give 400, though each takes two bytes in the
    // string.
    EXPECT_EQ(resource->getCodedLength(Fonts::FontScript(Core::String(std::u16string(400, u'x')), false)), 400);
    EXPECT_FALSE(resource->is16Bit());
}

// Regression: shaped runs were walked from their last glyph whatever their direction, which
// mirrored left-to-right scripts.
TEST(PSTTFFontResource, ShapedRunsAreDrawnInVisualOrder)
{
    const struct {
        const char* family;
        std::u16string text;
        bool rightToLeft;
    } cases[] = {
        {"Lohit Devanagari", u"\u0928\u092e\u0938\u093f", false},
        {"DejaVu Sans", u"\u0645\u0631\u062d\u0628\u0627", true},
    };
    for (const auto& c : cases) {
        const SmartPtr<Fonts::FontProgram> program = systemFont(c.family);
        const Core::String text(c.text);
        ASSERT_TRUE(program->isComplexScript(text)) << c.family;
        const SmartPtr<Core::RefVector<int>> shaped = program->getGlyphIds(text, false);
        // The ids are copied only after this call, which is given the same vector, so that a
        // change it makes to their order becomes part of the expectation.
        program->getGlyphPositions(text, shaped);
        std::vector<int> expected(shaped->begin(), shaped->end());
        // Glyphs are drawn from left to right, so a right-to-left run is expected with its last
        // glyph first, while the Devanagari run keeps the order shaping gave it.
        if (c.rightToLeft)
            std::reverse(expected.begin(), expected.end());

        const SmartPtr<PSTTFFontResource> resource = resourceOver(program, true);
        const SmartPtr<PSTextContent> content = resource->getTextContent(Fonts::FontScript(text, c.rightToLeft), 10, 0);
        EXPECT_EQ(content->kind, PSTextContent::Commands) << c.family;
        std::vector<int> drawn;
        for (const PSShapedGlyph& glyph : content->shaped) {
            // The code is read back into a glyph id. Three octal digits after the first backslash
            // are the high byte; the low byte is a plain character or, behind another backslash,
            // three more octal digits. So \001Y is 1 * 256 + 89 = 345, and \002\271 is 2 * 256 +
            // 185 = 697. The cast keeps a low byte above 127 from counting as negative where char
            // is signed.
            const std::string code = "(" + glyph.code + ")";
            const size_t at = code.find("\\", 1);
            drawn.push_back(std::stoi(code.substr(at + 1, 3), nullptr, 8) * 256
                            + static_cast<uint8_t>(code[at + 4] == '\\' ? std::stoi(code.substr(at + 5, 3), nullptr, 8)
                                                                        : code[at + 4]));
        }
        EXPECT_EQ(drawn, expected) << c.family;
        ASSERT_EQ(content->pieceCount(), content->shaped.size());
        const std::string first(content->piece(0));
        // The first piece saves the graphics state with q and restores it with Q, so what it sets
        // for its glyph does not reach the next one.
        EXPECT_TRUE(first.starts_with("q ")) << first;
        EXPECT_NE(first.find("] TjfillKern f Q "), std::string::npos) << first;
    }
    // The Devanagari word as the issue names it: the vowel sign stands before sa.
    const SmartPtr<Fonts::FontProgram> lohit = systemFont("Lohit Devanagari");
    const SmartPtr<Core::RefVector<int>> ids = lohit->getGlyphIds(Core::String(u"\u0928\u092e\u0938\u093f"), false);
    lohit->getGlyphPositions(Core::String(u"\u0928\u092e\u0938\u093f"), ids);
    // 345, 351 and 361 lie 6 and 16 apart, as the letters U+0928, U+092E and U+0938 do, so 697 is
    // the vowel sign, third here though it is last in the text.
    EXPECT_EQ(std::vector<int>(ids->begin(), ids->end()), (std::vector<int>{345, 351, 697, 361}));
}

// A program that cannot be written is drawn in its resident substitute: by family prefix
// silently, else by its flags with warning 41003 once per family; no key is left undefined.
TEST(PSTTFFontResource, UnwritableTrueTypeGetsItsSubstitute)
{
    const struct {
        const char* name;
        const char* family;
        SmartPtr<Fonts::FontProgram> program;
        const char* resident;
        size_t warnings;
    } cases[] = {
        {"fsType forbids embedding, by flags", "Arial", trueType(false, Fonts::FontFlagSerif), "Times-Roman", 1},
        {"fsType forbids embedding, by prefix", "Courier New", trueType(false), "Courier", 0},
        {"tables do not parse", "Broken",
         [] {
             FakeFontSetup setup;
             setup.fontType = Fonts::FontType::TrueType;
             setup.canEmbed = true;
             setup.fontData = "not a font";
             return SmartPtr<Fonts::FontProgram>(new FakeFontProgram(setup));
         }(),
         "Helvetica", 1},
    };
    for (const auto& c : cases) {
        // The manager and the log capture are new for each case, so the count of warnings starts
        // at zero.
        SmartPtr<FakeResourceManager> fonts(new FakeResourceManager);
        fonts->program(c.family, c.program);
        kvpsTest::LogCapture log;
        SmartPtr<PSFontResource> used;
        const std::string document = kvpsTest::fontDocumentBytes(PSSettings(), fonts, [&](FontTestDocument& target) {
            target.startPage(SizeF(300, 100));
            // Two sizes of one family: a warning for each selection of the font would count 2
            // where the cases expect at most 1.
            for (const float size : {10.0f, 12.0f}) {
                target.setFont(font(c.family, size));
                target.drawText("ab", 2, 10, 50, 0, false);
            }
            used = target.current();
            target.endPage();
        });
        ASSERT_TRUE(dynamic_cast<PSStdAdobeFontResource*>(used.get())) << c.name;
        EXPECT_EQ(used->getFamilyName().toUTF8(), c.resident) << c.name;
        EXPECT_EQ(log.warnings().size(), c.warnings) << c.name;
        const std::string key = used->getFontKey().toUTF8();
        EXPECT_NE(document.find("/" + key + " /" + used->getFontName().toUTF8() + "\n"), std::string::npos) << c.name;
        EXPECT_EQ(document.find("%%BeginResource: font"), std::string::npos) << c.name;
    }
}

// Regression: Helvetica at 10, 12 and 14 pt made three resources, so an embedded program was
// written once per size.
TEST(PSTTFFontResource, OneProgramAtSeveralSizesSharesItsResource)
{
    SmartPtr<FakeResourceManager> fonts(new FakeResourceManager);
    fonts->program("Tiny", trueType(true));
    std::vector<SmartPtr<PSFontResource>> used;
    const std::string document = kvpsTest::fontDocumentBytes(PSSettings(), fonts, [&](FontTestDocument& target) {
        target.startPage(SizeF(300, 100));
        // The 10 at the end shows that going back to an earlier size finds the same resource
        // again, not just that neighbours share one.
        for (const float size : {10.0f, 12.0f, 14.0f, 10.0f}) {
            target.setFont(font("Tiny", size));
            target.drawText("\x01\x02", 2, 10, 50, 0, false);
            used.push_back(target.current());
        }
        target.setFont(font("Tiny", 10, true));
        target.drawText("\x01", 1, 10, 50, 0, false);
        used.push_back(target.current());
        EXPECT_EQ(target.resources().size(), 2u) << "one resource a style";
        target.endPage();
    });
    ASSERT_EQ(used.size(), 5u);
    EXPECT_TRUE(dynamic_cast<PSTTFFontResource*>(used[0].get()));
    EXPECT_EQ(used[1], used[0]);
    EXPECT_EQ(used[2], used[0]);
    EXPECT_EQ(used[3], used[0]);
    EXPECT_NE(used[4], used[0]);
    const std::string key = used[0]->getFontKey().toUTF8();
    const std::string page = kvpsTest::drawnBytes(document);
    for (const char* size : {"10", "12", "14"})
        EXPECT_NE(page.find(std::string(size) + " /" + key + " Tf\r\n"), std::string::npos) << size;
    // The program is written once for this key although three sizes select it. The two font
    // resources in the whole document are this one and the one of the other style, and each is
    // followed by the definition of its key.
    EXPECT_EQ(kvpsTest::occurrences(document, "/" + key + "_sfnts["), 1u);
    EXPECT_EQ(kvpsTest::occurrences(document, "%%BeginResource: font"), 2u);
    EXPECT_EQ(kvpsTest::occurrences(document, "%%EndResource\n/F"), 2u);
    EXPECT_NE(document.find("%%EndResource\n/" + key + " /" + key + "_font 0 makeTTFFont\n"), std::string::npos);
}

namespace {

// A TrueType stand-in whose subset comes out unreadable.
class BrokenSubsetProgram : public FakeFontProgram {
public:
    explicit BrokenSubsetProgram(FakeFontSetup setup) : FakeFontProgram(std::move(setup)) {}
    // Whatever glyphs are asked for, the answer is four bytes that are no font, while the data
    // given in the setup stays readable and is there to fall back on.
    Core::ByteArray subset(const std::vector<int>&) const override { return Core::ByteArray(std::string_view("junk")); }
};

} // namespace

// A subset that cannot be read is replaced by the whole font with a warning, so that no
// dictionary refers to a missing /sfnts.
TEST(PSTTFFontResource, AnUnreadableSubsetGivesWayToTheWholeFont)
{
    FakeFontSetup setup;
    setup.fontType = Fonts::FontType::TrueType;
    setup.canEmbed = true;
    setup.postScriptName = "Tiny";
    setup.fontData = kvpsTest::TinyTrueType::withGlyphs({"", "\x01\x02", "\x03\x04"}, true).bytes();
    SmartPtr<FakeResourceManager> fonts(new FakeResourceManager);
    fonts->program("Tiny", SmartPtr<Fonts::FontProgram>(new BrokenSubsetProgram(setup)));
    kvpsTest::LogCapture log;
    SmartPtr<PSFontResource> used;
    const std::string document = kvpsTest::fontDocumentBytes(PSSettings(), fonts, [&](FontTestDocument& target) {
        target.startPage(SizeF(300, 100));
        target.setFont(font("Tiny", 10));
        // Only glyph 1 is drawn, so the bytes of glyph 2 in the output can come from nothing but
        // the whole font.
        target.drawText("\x01", 1, 10, 50, 0, false);
        used = target.current();
        target.endPage();
    });
    ASSERT_TRUE(dynamic_cast<PSTTFFontResource*>(used.get()));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("Tiny"), std::string::npos);
    const std::string key = used->getFontKey().toUTF8();
    // 00010000 is the version a TrueType file begins with. In the next check each glyph's two
    // bytes, 01 02 and 03 04, are followed by three zero bytes in a string of their own.
    EXPECT_NE(document.find("/" + key + "_sfnts[\n<00010000"), std::string::npos);
    EXPECT_NE(document.find("<0102000000>\n<0304000000>\n"), std::string::npos) << "both glyphs of the whole font";
}
