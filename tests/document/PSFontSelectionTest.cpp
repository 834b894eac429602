/*
 * Checks how a PostScript document picks the font it really uses and the resource that carries it.
 * Fake programs with chosen flags, embedding permission, type and data are given to a fake
 * resource manager, and a test document then runs setFont and drawText against them. The
 * substitution tests read the font left in the graphics state and the captured warnings. The
 * registry tests compare the resource objects current after each drawText, and one of them also
 * compares the written bytes. Resources are read after text is drawn, because the characters of
 * the text help decide which resource is used.
 */
#include "fonts/PSFontTestDoubles.h"
#include "fonts/PSStdAdobeFontResource.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::FakeFontProgram;
using kvpsTest::FakeFontSetup;
using kvpsTest::FakeResourceManager;
using kvpsTest::font;
using kvpsTest::FontTestDocument;

namespace {

// The defaults describe a Type 1 program named Helvetica that forbids embedding and carries no
// data, so a test spells out only what differs from that.
SmartPtr<FakeFontProgram> program(int flags, bool canEmbed = false, Fonts::FontType fontType = Fonts::FontType::Type1,
                                  std::string postScriptName = "Helvetica", std::string fontData = "")
{
    FakeFontSetup setup;
    setup.fontData = std::move(fontData);
    setup.flags = flags;
    setup.canEmbed = canEmbed;
    setup.fontType = fontType;
    setup.postScriptName = std::move(postScriptName);
    return SmartPtr<FakeFontProgram>(new FakeFontProgram(setup));
}

// The font that the graphics state holds after setFont.
SmartPtr<Font> chosen(SmartPtr<FakeResourceManager> fonts, SmartPtr<Font> requested)
{
    // The document lives only for this call; the returned SmartPtr keeps the font alive after it
    // is gone.
    FontTestDocument document(nullptr, PSSettings(), fonts);
    document.startPage(SizeF(100, 100));
    document.setFont(requested);
    return document.getGraphicState()->getFont();
}

// The page's lines that select a font.
std::vector<std::string> selectionLines(const std::string& page)
{
    std::vector<std::string> found;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        // getline removes the "\n" but leaves the "\r" of the line end, so the match includes it
        // and the copy drops it: "10 /F3 Tf\r" is kept as "10 /F3 Tf".
        if (line.ends_with(" Tf\r"))
            found.push_back(line.substr(0, line.size() - 1));
    }
    return found;
}

// Builds the line expected for a resource from its own id, since ids are not fixed by the tests.
// Size 10 prints as "10", without decimals, so id 3 gives "10 /F3 Tf".
std::string selection(float size, const SmartPtr<PSFontResource>& resource)
{
    std::ostringstream line;
    line << size << " /F" << resource->getId() << " Tf";
    return line.str();
}

} // namespace

// A family that starts with a standard name, in any letter case, takes that name without a
// warning. Any other family is judged by the program's flags, with a warning: fixed pitch wins
// over serif, serif gives Times, and neither gives Helvetica. The requested bold and italic do not
// affect the substitute's name: Arial asked for in bold with the fixed pitch and serif flags
// becomes plain "Courier", and the result still reports bold.
TEST(PSFontSubstitution, EmbeddedFontsThatMayNotBeEmbeddedBecomeStandardFonts)
{
    const struct {
        const char* family;
        bool bold;
        bool italic;
        int flags;
        const char* substitute;
        bool warns;
    } cases[] = {
        {"Courier New", true, true, 0, "Courier", false},
        {"Times New Roman", false, false, 0, "Times", false},
        {"Helvetica Narrow", false, true, 0, "Helvetica", false},
        {"HELVETICA-BoldOblique", false, false, 0, "Helvetica-BoldOblique", false},
        // The longest standard name the family starts with wins over its stem.
        {"times-roman condensed", false, false, 0, "Times-Roman", false},
        {"Times-BoldItalic Std", false, false, 0, "Times-BoldItalic", false},
        {"Courier-Oblique", false, false, 0, "Courier-Oblique", false},
        {"ZapfDingbats Extra", false, false, 0, "ZapfDingbats", false},
        {"Arial", false, false, Fonts::FontFlagForceBold | Fonts::FontFlagItalic, "Helvetica-BoldOblique", true},
        {"Arial", false, true, Fonts::FontFlagSerif | Fonts::FontFlagItalic, "Times-Italic", true},
        {"Arial", true, false, Fonts::FontFlagFixedPitch | Fonts::FontFlagSerif, "Courier", true},
        {"Arial", false, false, 0, "Helvetica", true},
    };
    for (const auto& c : cases) {
        // A new manager and a new log for each case keep the warning count below to that case
        // alone.
        SmartPtr<FakeResourceManager> fonts(new FakeResourceManager);
        fonts->program(c.family, program(c.flags), true);
        kvpsTest::LogCapture log;
        const SmartPtr<Font> result = chosen(fonts, font(c.family, 11, c.bold, c.italic));
        EXPECT_EQ(result->getFontFamily().toUTF8(), c.substitute) << c.family;
        EXPECT_EQ(result->getFontWeight() == FontWeightBold, c.bold) << c.family;
        EXPECT_EQ(result->getFontStyle() == FontStyleItalic, c.italic) << c.family;
        EXPECT_EQ(result->getFontSize(), 11) << c.family;
        EXPECT_EQ(log.warnings().size(), c.warns ? 1u : 0u) << c.family;
    }
}

// Courier New is a family the previous test sees replaced, so each check here changes one
// condition, embedded or embeddable, and expects the requested font back. A null font stays null.
TEST(PSFontSubstitution, OnlyEmbeddedProgramsThatForbidEmbeddingAreReplaced)
{
    const SmartPtr<Font> courierNew = font("Courier New", 10);
    SmartPtr<FakeResourceManager> system(new FakeResourceManager);
    system->program("Courier New", program(0), false);
    EXPECT_EQ(chosen(system, courierNew), courierNew) << "a system font is never replaced";
    SmartPtr<FakeResourceManager> embeddable(new FakeResourceManager);
    embeddable->program("Courier New", program(0, true), true);
    EXPECT_EQ(chosen(embeddable, courierNew), courierNew) << "an embeddable program is kept";
    EXPECT_EQ(chosen(embeddable, nullptr), nullptr);
}

TEST(PSFontSubstitution, WarnsOncePerFamilyAndDocument)
{
    SmartPtr<FakeResourceManager> fonts(new FakeResourceManager);
    fonts->program("Arial", program(Fonts::FontFlagItalic), true);
    fonts->program("Verdana", program(0), true);
    kvpsTest::LogCapture log;
    // Both documents share one manager and one log. Arial is set twice in each, regular and bold,
    // yet warns once; the second document warns again, which makes 2 families x 2 documents = 4
    // messages.
    for (int document = 0; document < 2; ++document) {
        FontTestDocument target(nullptr, PSSettings(), fonts);
        target.startPage(SizeF(100, 100));
        target.setFont(font("Arial", 10));
        target.setFont(font("Arial", 12, true));
        target.setFont(font("Verdana", 10));
    }
    const std::vector<std::string> expected = {
        "The font arial may not be embedded; it is replaced by Helvetica-Oblique.",
        "The font verdana may not be embedded; it is replaced by Helvetica.",
        "The font arial may not be embedded; it is replaced by Helvetica-Oblique.",
        "The font verdana may not be embedded; it is replaced by Helvetica.",
    };
    EXPECT_EQ(log.warnings(), expected);
}

// Four setFont calls give three selection lines, because asking for Helvetica 10 again while it is
// in force writes nothing. The characters of both Helvetica runs gather in one definition, where
// the repeated "a" is listed once.
TEST(PSFontRegistry, SelectsOnceAndReusesTheFontsResource)
{
    SmartPtr<FakeResourceManager> fonts(new FakeResourceManager);
    fonts->program("Courier", program(0, false, Fonts::FontType::Type1, "Courier"));
    SmartPtr<PSFontResource> helvetica;
    SmartPtr<PSFontResource> courier;
    size_t families = 0;
    PSSettings settings;
    settings.enableKerning = false;
    const std::string document = kvpsTest::fontDocumentBytes(settings, fonts, [&](FontTestDocument& target) {
        target.startPage(SizeF(595, 842));
        target.setStroke(nullptr);
        target.setFont(font("Helvetica", 10));
        target.drawText("a", 1, 0, 0, 0, false);
        helvetica = target.current();
        target.setFont(font("Helvetica", 10));
        target.drawText("b", 1, 0, 0, 0, false);
        target.setFont(font("Courier", 12));
        target.drawText("c", 1, 0, 0, 0, false);
        courier = target.current();
        target.setFont(font("Helvetica", 10));
        target.drawText("a", 1, 0, 0, 0, false);
        EXPECT_EQ(target.current(), helvetica) << "returning to a font reuses its resource";
        families = target.resources().size();
        target.endPage();
    });
    EXPECT_EQ(families, 2u);
    // Stops the test here if either resource is missing, since the checks below dereference both.
    ASSERT_TRUE(helvetica && courier);
    EXPECT_TRUE(dynamic_cast<PSStdAdobeFontResource*>(helvetica.get()));
    const std::string page = kvpsTest::drawnBytes(document);
    EXPECT_EQ(selectionLines(page),
              (std::vector<std::string>{selection(10, helvetica), selection(12, courier), selection(10, helvetica)}));
    EXPECT_EQ(page.find(selection(10, helvetica)), 0u) << "the selection comes before the text's save level";
    EXPECT_NE(document.find("/F" + std::to_string(helvetica->getId()) + " /Helvetica\n[/a\n/b\n]\nmakeAdobeStdFont\n"),
              std::string::npos);
    EXPECT_NE(document.find("/F" + std::to_string(courier->getId()) + " /Courier\n[/c\n]\nmakeAdobeStdFont\n"),
              std::string::npos);
}

// The first text takes 250 codes. Seven new letters would make 257, more than the 256 values of a
// one-byte code, so the whole second text moves to a new resource instead of being split.
TEST(PSFontRegistry, AFullResourceGetsASecondOfTheSameClass)
{
    SmartPtr<FakeResourceManager> fonts(new FakeResourceManager);
    std::u16string many;
    for (char16_t c = 0x4E00; c < 0x4E00 + 250; ++c)
        many += c;
    FontTestDocument document(nullptr, PSSettings(), fonts);
    document.startPage(SizeF(595, 842));
    document.setFont(font("Helvetica", 10));
    document.drawText(Core::String(many), 1, 0, 0, 0, false);
    const SmartPtr<PSFontResource> first = document.current();
    EXPECT_EQ(first->getCodes().size(), 250u);

    // Going through size 11 makes the return to size 10 a real change of font, so the resource is
    // chosen anew for the next text.
    document.setFont(font("Helvetica", 11));
    document.setFont(font("Helvetica", 10));
    document.drawText("abcdefg", 1, 0, 0, 0, false);
    const SmartPtr<PSFontResource> second = document.current();
    EXPECT_NE(second, first);
    EXPECT_TRUE(dynamic_cast<PSStdAdobeFontResource*>(second.get()));
    EXPECT_EQ(second->getCodes().at('a'), 0) << "the new resource codes from 0";
    // Both resources are kept under the one key of the font.
    EXPECT_EQ(document.resources().at(PSResourceRegistry::fontResourceKey(*font("Helvetica", 10))).size(), 2u);

    document.setFont(font("Helvetica", 11));
    document.setFont(font("Helvetica", 10));
    // These five characters already have codes in the first resource, so the text needs no new
    // ones there.
    document.drawText(Core::String(many.substr(0, 5)), 1, 0, 0, 0, false);
    EXPECT_EQ(document.current(), first) << "a text that fits the first resource selects it again";
}

// The Type 1 bytes are built with explicit lengths because they contain zero bytes, at which a
// plain C string would end.
TEST(PSFontRegistry, TheProgramChoosesTheResourceClass)
{
    // The smallest Type 1 file in segmented form: header, encrypted part, end.
    const std::string type1File = std::string("\x80\x01\x23\0\0\0/FontName /X def\ncurrentfile eexec\n", 41)
                                  + std::string("\x80\x02\x01\0\0\0\x01\x80\x03", 9);
    // An errorCode of 0 means the text must draw, and `standard` then tells the expected class.
    // With another code drawText must throw, and `standard` is not looked at.
    const struct {
        const char* name;
        SmartPtr<FakeFontProgram> program;
        bool standard;
        int errorCode;
    } cases[] = {
        {"resident standard font", program(0, false, Fonts::FontType::Type1, "Times-Roman"), true, 0},
        {"embeddable Type 1", program(0, true, Fonts::FontType::Type1, "Times-Roman", type1File), false, 0},
        {"Type 1 of another name", program(0, false, Fonts::FontType::Type1, "Garamond", type1File), false, 0},
        // Programs that cannot be written are drawn in their substitute.
        {"Type 1 without data", program(0, true, Fonts::FontType::Type1, "Garamond"), true, 0},
        {"TrueType whose tables do not parse", program(0, true, Fonts::FontType::TrueType, "Any", "not a font"), true,
         0},
        {"CFF that does not parse", program(0, true, Fonts::FontType::CFF, "Any", "not a font"), false, 41002},
        {"CFF that may not be embedded", program(0, false, Fonts::FontType::CFF, "Any", "not a font"), true, 0},
        {"unknown kind", program(0, false, static_cast<Fonts::FontType>(7)), false, Core::UnreacheableCodeCode},
    };
    for (const auto& c : cases) {
        FontTestDocument document(nullptr, PSSettings(), new FakeResourceManager(c.program));
        document.startPage(SizeF(595, 842));
        document.setFont(font("Any", 10));
        // Only drawText is inside the try: the resource is chosen when text is drawn, and an
        // exception from setFont would fail the test.
        try {
            document.drawText("a", 1, 0, 0, 0, false);
            // Reached only when nothing was thrown, so a case that expects an error fails here.
            EXPECT_EQ(c.errorCode, 0) << c.name;
            EXPECT_EQ(dynamic_cast<PSStdAdobeFontResource*>(document.current().get()) != nullptr, c.standard) << c.name;
        } catch (const Core::Exception& error) {
            EXPECT_EQ(error.getCode(), c.errorCode) << c.name;
            // For this error the reported line and file are fixed as well, so changing either
            // value fails the test.
            if (c.errorCode == Core::UnreacheableCodeCode) {
                EXPECT_EQ(error.getLine(), 1929) << c.name;
                EXPECT_EQ(error.getFile(), "PSDocument") << c.name;
            }
        }
    }
}
