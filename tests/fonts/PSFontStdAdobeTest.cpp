/*
 * Checks the PostScript definition written for a font that the interpreter already has, and the
 * table of standard names behind it. A definition binds the resource's key to a font name and
 * lists the glyph names in code order, so text has to be drawn before it is written. The font name
 * comes from the program's PostScript name: standard names take the table's spelling, others are
 * escaped.
 */
#include "fonts/PSFontTestDoubles.h"
#include "fonts/PSStandardFonts.h"
#include "fonts/PSStdAdobeFontResource.h"

#include <gtest/gtest.h>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::FakeFontProgram;
using kvpsTest::FakeFontSetup;

namespace {

// The resource's definition after `text` was drawn with it.
std::string definition(const std::string& postScriptName, const char16_t* text, int* id = nullptr)
{
    FakeFontSetup setup;
    setup.postScriptName = postScriptName;
    // The family "Any" differs from the PostScript name, which shows that the latter ends up in
    // the definition.
    SmartPtr<PSFontResource> resource(
        new PSStdAdobeFontResource(kvpsTest::font("Any", 10), new FakeFontProgram(setup), "Any", false));
    // Drawing gives the glyphs their codes; written before this, the glyph list would be empty.
    resource->getTextContent(Fonts::FontScript(Core::String(text), false), 10, 0);
    SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream);
    resource->writeResource(stream);
    // The id comes from a counter, so callers need it to build the expected key.
    if (id)
        *id = resource->getId();
    return std::string(stream->data().begin(), stream->data().end());
}

} // namespace

TEST(PSFontStdAdobe, DefinesTheKeyWithTheGlyphsInCodeOrder)
{
    int id = 0;
    const std::string hi = definition("Helvetica", u"Hi", &id);
    EXPECT_EQ(hi, "/F" + std::to_string(id) + " /Helvetica\n[/H\n/i\n]\nmakeAdobeStdFont\n");
    const struct {
        const char* name;
        std::string postScriptName;
        const char16_t* text;
        std::string afterKey;
    } cases[] = {
        {"first use, not character order", "Helvetica", u"ba", " /Helvetica\n[/b\n/a\n]\nmakeAdobeStdFont\n"},
        {"no glyph used", "Courier", u"", " /Courier\n[]\nmakeAdobeStdFont\n"},
        {"repeats coded once", "Courier", u"aaa", " /Courier\n[/a\n]\nmakeAdobeStdFont\n"},
        {"Times in the interpreter's spelling", "Times", u"a", " /Times-Roman\n[/a\n]\nmakeAdobeStdFont\n"},
        {"standard names in their own case", "helvetica-boldoblique", u"a",
         " /Helvetica-BoldOblique\n[/a\n]\nmakeAdobeStdFont\n"},
        {"other names escaped", "My Font", u"a", " /My#20Font\n[/a\n]\nmakeAdobeStdFont\n"},
    };
    for (const auto& c : cases) {
        // Each call makes a new resource and overwrites the id, so the expected key has to be
        // built after it.
        const std::string written = definition(c.postScriptName, c.text, &id);
        EXPECT_EQ(written, "/F" + std::to_string(id) + c.afterKey) << c.name;
    }
}

TEST(PSFontStdAdobe, StandardNamesAreTheFourteenAndTimes)
{
    // Names match whatever their case. Plain "Times" counts as standard too, but a similar name
    // such as "Times-Oblique" does not.
    const std::pair<const char*, bool> cases[] = {
        {"helvetica-bold", true},
        {"Times", true},
        {"TIMES-ROMAN", true},
        {"ZapfDingbats", true},
        {"Symbol", true},
        {"Courier-BoldOblique", true},
        {"Times-Oblique", false},
        {"Arial", false},
        {"Helvetica-Narrow", false},
        {"", false},
    };
    for (const auto& [name, standard] : cases)
        EXPECT_EQ(PSStandardFonts::isStandard(name), standard) << name;
    // A standard name comes back in the table's spelling, any other as it was given.
    EXPECT_EQ(PSStandardFonts::residentName("times").toUTF8(), "Times-Roman");
    EXPECT_EQ(PSStandardFonts::residentName("courier-bold").toUTF8(), "Courier-Bold");
    EXPECT_EQ(PSStandardFonts::residentName("Arial").toUTF8(), "Arial");
}
