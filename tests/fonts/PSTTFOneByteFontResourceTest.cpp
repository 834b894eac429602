#include "fonts/PSTTFOneByteFontResource.h"
#include "fonts/PSFontTestDoubles.h"
#include "fonts/TinyTrueType.h"

#include <gtest/gtest.h>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::FakeFontProgram;
using kvpsTest::FakeFontSetup;
using kvpsTest::TinyTrueType;

namespace {

// A TrueType stand-in whose every character is its own glyph id: the whole font's data, and the
// cut it gives for any glyphs.
SmartPtr<PSTTFOneByteFontResource> resourceOver(const std::string& whole, Fonts::FontProgram::RenumberedSubset cut)
{
    FakeFontSetup setup;
    setup.fontType = Fonts::FontType::TrueType;
    setup.canEmbed = true;
    setup.postScriptName = "Tiny";
    setup.fontData = whole;
    setup.renumbered = std::move(cut);
    return SmartPtr<PSTTFOneByteFontResource>(new PSTTFOneByteFontResource(
        kvpsTest::font("Tiny", 10), SmartPtr<Fonts::FontProgram>(new FakeFontProgram(setup)), "Tiny", false));
}

std::string charStrings(const std::string& text)
{
    const size_t begin = text.find("/CharStrings");
    return text.substr(begin, text.find("end readonly def", begin) - begin);
}

} // namespace

// Text reads as itself: printable ASCII characters are their own codes, and glyph 0 (.notdef)
// is missing as in the Type 0 form.
TEST(PSTTFOneByteFontResource, AsciiCharactersAreTheirOwnCodes)
{
    const SmartPtr<PSTTFOneByteFontResource> resource =
        resourceOver(TinyTrueType::withGlyphs({"", "\x01\x02"}, true).bytes(), {});
    const Core::String text(u"B(A)\\\u00e9\u0000");
    const SmartPtr<PSTextContent> content = resource->getTextContent(Fonts::FontScript(text, false), 10, 0);
    const std::string joined(content->allPieces());
    // "é" takes the first printable code no character of its own holds.
    EXPECT_EQ(joined, "B\\(A\\)\\\\ ");
    EXPECT_FALSE(resource->is16Bit());
}

// The cut is written, its glyphs under their new ids, where it is smaller than the whole font
// and reads as one; otherwise the whole font, under the glyphs' own ids.
TEST(PSTTFOneByteFontResource, WritesTheCutWhereItIsSmaller)
{
    const std::string small = TinyTrueType::withGlyphs({"", "\x01\x02", "\x03\x04"}, true).bytes();
    const std::string large = TinyTrueType::withGlyphs({"", std::string(400, '\x05'), "\x03\x04"}, true).bytes();
    std::vector<int> newIds(80, Fonts::NoGlyph);
    newIds['A'] = 2;
    newIds['C'] = 1;
    const struct {
        const char* name;
        std::string whole;
        std::string cut;
        const char* expected;
    } cases[] = {
        {"a smaller cut", large, small, "/c41 2 def /c43 1 def "},
        {"a cut no smaller", small, large, "/c41 65 def /c43 67 def "},
        {"a cut that failed", large, "", "/c41 65 def /c43 67 def "},
        {"a cut that does not read", large, "not a font", "/c41 65 def /c43 67 def "},
    };
    for (const auto& c : cases) {
        const SmartPtr<PSTTFOneByteFontResource> resource =
            resourceOver(c.whole, {Core::ByteArray(std::string_view(c.cut)), newIds});
        EXPECT_EQ(resource->addText(Core::String(u"CA")), PSFontResource::AddTextResult::CodesGiven);
        const std::string text = resource->resourceText();
        EXPECT_EQ(charStrings(text), std::string("/CharStrings 3 dict dup begin\n/.notdef 0 def\n") + c.expected)
            << c.name;
        EXPECT_TRUE(text.starts_with("%%BeginResource: font Tiny")) << c.name;
        EXPECT_TRUE(text.ends_with("%%EndResource\n")) << c.name;
    }
}
