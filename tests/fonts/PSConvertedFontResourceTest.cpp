#include "drawing/ResourceManagerImpl.h"
#include "fonts/ConvertedFontFixtures.h"
#include "fonts/PSCFFFontResource.h"
#include "fonts/PSFontTestDoubles.h"
#include "fonts/PSPDFTTFEmbeddedFontResource.h"
#include "fonts/SfntDirectory.h"
#include "fonts/TinyTrueType.h"

#include <gtest/gtest.h>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::FontTestDocument;

namespace {

// Draws the text in the family, after handing the font file over when one is given; gives the
// document and the resources its font got.
struct DrawnFont {
    std::string document;
    std::vector<SmartPtr<PSFontResource>> resources;
};

DrawnFont drawn(int level, const char* family, const std::u16string& text, const char* handedOverFile = nullptr,
                bool twoByte = false)
{
    PSSettings settings;
    settings.languageLevel = level;
    DrawnFont result;
    result.document = kvpsTest::fontDocumentBytes(
        settings, SmartPtr<ResourceManager>(new ResourceManagerImpl), [&](FontTestDocument& document) {
            if (handedOverFile != nullptr)
                kvpsTest::handOver(document, kvpsTest::fileBytes(handedOverFile), family, twoByte);
            document.startPage(SizeF(200, 100));
            document.setFont(kvpsTest::font(family, 12));
            document.drawText(Core::String(text), static_cast<int>(text.size()), 10, 50, 0, false);
            document.endPage();
            for (const auto& [key, resources] : document.resources())
                result.resources.insert(result.resources.end(), resources.begin(), resources.end());
        });
    return result;
}

std::string notdefs(int count)
{
    std::string names;
    for (int i = 0; i < count; ++i)
        names += "/.notdef";
    return names;
}

// The Encoding lines after "/key /name 1 1" when the first line names `first` (up to 8 names).
std::string encodingLines(const std::vector<std::string>& first)
{
    std::string lines = "[ ";
    for (const std::string& name : first)
        lines += "/" + name;
    lines += notdefs(8 - static_cast<int>(first.size())) + "\n";
    for (int line = 1; line < 31; ++line)
        lines += "  " + notdefs(8) + "\n";
    return lines + "  " + notdefs(8) + "]\n";
}

// The resource text from its begin comment to the printing options that end the setup.
std::string resourceOf(const std::string& document, const std::string& name)
{
    const size_t begin = document.find("%%BeginResource: font " + name + "\n");
    const size_t end = document.rfind("<<", document.find("%%EndSetup"));
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return {};
    return document.substr(begin, end - begin);
}

std::string afterConverter(const std::string& resource)
{
    const size_t at = resource.rfind("%%EndResource\n");
    return at == std::string::npos ? std::string() : resource.substr(at);
}

} // namespace

// Each form: the begin comment and the converter's first words, then exactly the end comment and
// the font key's definition, at both levels.
TEST(PSConvertedFontResource, EveryFormIsFramedAndDefinedExactly)
{
    const struct {
        const char* name;
        const char* family;
        const char* file;
        bool twoByte;
        int level;
        const char* programName;
        const char* converterStart;
        const char* definition;
    } cases[] = {
        {"Nimbus Sans: Type 1, level 2", "Nimbus Sans", nullptr, false, 2, "NimbusSans-Regular", "%!FontType1", ""},
        {"Nimbus Sans: Type 1, level 3", "Nimbus Sans", nullptr, false, 3, "NimbusSans-Regular", "%!FontType1", ""},
        // The Type 0 form would give each 256 glyphs the private dictionary of their first one.
        {"Noto Sans CJK: CIDFontType 0 at level 2 too", "Noto Sans CJK SC", nullptr, false, 2, "NotoSansCJKSC",
         "/CIDInit", "makeCIDFont"},
        {"Noto Sans CJK: CIDFontType 0, level 3", "Noto Sans CJK SC", nullptr, false, 3, "NotoSansCJKSC", "/CIDInit",
         "makeCIDFont"},
        {"handed-over two-byte CFF: Type 0, level 2", "Handed Nimbus", kvpsTest::nimbusSansFile, true, 2,
         "HandedNimbus", "", "make16BitFont"},
        {"handed-over two-byte CFF: CIDFontType 0, level 3", "Handed Nimbus", kvpsTest::nimbusSansFile, true, 3,
         "HandedNimbus", "/CIDInit", "makeCIDFont"},
        {"handed-over TrueType: Type 42, level 2", "Handed Over", kvpsTest::dejaVuSansFile, false, 2, "HandedOver",
         "%!PS-TrueTypeFont", ""},
        {"handed-over TrueType: Type 42, level 3", "Handed Over", kvpsTest::dejaVuSansFile, false, 3, "HandedOver",
         "%!PS-TrueTypeFont", ""},
        {"handed-over two-byte TrueType: Type 0, level 2", "Handed Over", kvpsTest::dejaVuSansFile, true, 2,
         "HandedOver", "", "make16BitFont"},
        {"handed-over two-byte TrueType: CIDFontType 2, level 3", "Handed Over", kvpsTest::dejaVuSansFile, true, 3,
         "HandedOver", "%!PS-TrueTypeFont", "makeCIDFont"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool cjk = std::string(c.family).starts_with("Noto");
        const DrawnFont result = drawn(c.level, c.family, cjk ? u"\u4e2d\u6587" : u"Hi", c.file, c.twoByte);
        ASSERT_EQ(result.resources.size(), 1u);
        const std::string key = result.resources[0]->getFontKey().toUTF8();
        const std::string resource = resourceOf(result.document, c.programName);
        ASSERT_FALSE(resource.empty());
        const std::string begin = std::string("%%BeginResource: font ") + c.programName + "\n" + c.converterStart;
        EXPECT_EQ(resource.substr(0, begin.size()), begin);
        const std::string defined = std::string(c.definition).empty()
                                        ? "%%EndResource\n/" + key + " /" + c.programName + " 1 1\n"
                                              + encodingLines({"H", "i"}) + "make8BitFont\n"
                                        : "%%EndResource\n/" + key + " /" + c.programName + " 0 " + c.definition + "\n";
        EXPECT_EQ(afterConverter(resource), defined);
        EXPECT_EQ(kvpsTest::occurrences(result.document, "%%BeginResource: font"), 1u);
    }
}
