#include "drawing/ResourceManagerImpl.h"
#include "fonts/ConvertedFontFixtures.h"
#include "fonts/FreeTypeFontProgram.h"
#include "fonts/PSCFFFontResource.h"
#include "fonts/PSFontTestDoubles.h"
#include "fonts/PSPDFTTFEmbeddedFontResource.h"
#include "fonts/SfntDirectory.h"
#include "fonts/TinyTrueType.h"
#include "support/Ghostscript.h"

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

namespace {

// The first `count` characters that the program has glyphs for, from U+0021 on.
std::u16string charactersWithGlyphs(const Fonts::FontProgram& program, size_t count)
{
    std::u16string text;
    for (const auto& [code, glyph] : program.getCodeToGlyphMap()) {
        if (code > 0x20 && code < 0xD800 && glyph > 0 && text.size() < count)
            text += static_cast<char16_t>(code);
    }
    return text;
}

SmartPtr<Fonts::FontProgram> systemProgram(const char* family)
{
    SmartPtr<ResourceManagerImpl> system(new ResourceManagerImpl);
    return system->getFont(kvpsTest::font(family, 12));
}

} // namespace

// A one-byte resource gives at most 256 codes, so 300 glyphs open a second resource; two-byte
// codes are glyph ids, and one resource takes them all.
TEST(PSConvertedFontResource, ThreeHundredGlyphsNeedTwoOneByteResourcesOrOneTwoByte)
{
    const std::u16string latin = charactersWithGlyphs(*systemProgram("Nimbus Sans"), 300);
    const std::u16string cjk = charactersWithGlyphs(*systemProgram("Noto Sans CJK SC"), 300);
    ASSERT_EQ(latin.size(), 300u);
    ASSERT_EQ(cjk.size(), 300u);
    const struct {
        const char* name;
        const char* family;
        const char* file;
        bool twoByte;
        const std::u16string& text;
        size_t resources;
    } cases[] = {
        {"CFF, one byte", "Nimbus Sans", nullptr, false, latin, 2},
        {"CFF, CID-keyed", "Noto Sans CJK SC", nullptr, false, cjk, 1},
        {"CFF, two bytes", "Handed Nimbus", kvpsTest::nimbusSansFile, true, latin, 1},
        {"TrueType, one byte", "Handed DejaVu", kvpsTest::dejaVuSansFile, false, latin, 2},
        {"TrueType, two bytes", "Handed DejaVu", kvpsTest::dejaVuSansFile, true, latin, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnFont result = drawn(3, c.family, c.text, c.file, c.twoByte);
        EXPECT_EQ(result.resources.size(), c.resources);
        EXPECT_EQ(kvpsTest::occurrences(result.document, "%%BeginResource: font"), c.resources);
        kvpsTest::renderedPage(result.document);
    }
}

// A handed-over one-byte CFF program is defined under its family and font key, not under the name
// inside the program, which subsets of one font share: two programs of one internal name, the
// second shown in 300 glyphs (two resources), give three resources of three names. A system
// program keeps its own name (EveryFormIsFramedAndDefinedExactly). Compact output at level 3
// defines them as CIDFonts of one-byte codes, which render as the Type 1 form does.
TEST(PSConvertedFontResource, HandedOverOneByteCffResourcesAreNamedEachTheirOwn)
{
    const std::u16string latin = charactersWithGlyphs(*systemProgram("Nimbus Sans"), 300);
    ASSERT_EQ(latin.size(), 300u);
    const struct {
        const char* name;
        bool compact;
        const char* nameLine;
        const char* definition;
    } cases[] = {
        {"Type 1 form", false, "/FontName /NAME def", "/KEY /NAME 1 1\n"},
        {"compact: CIDFont form", true, "/CIDFontName /NAME def", "/KEY /kvpsOneByte [/NAME] composefont pop\n"},
    };
    std::vector<std::vector<kvpsTest::Raster>> pages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PSSettings settings;
        settings.compact = c.compact;
        settings.languageLevel = 3;
        std::vector<std::string> keys;
        const std::string document = kvpsTest::fontDocumentBytes(
            settings, SmartPtr<ResourceManager>(new ResourceManagerImpl), [&](FontTestDocument& target) {
                const std::string program = kvpsTest::fileBytes(kvpsTest::nimbusSansFile);
                kvpsTest::handOver(target, program, "Subset A", false);
                kvpsTest::handOver(target, program, "Subset B", false);
                target.startPage(SizeF(400, 200));
                target.setFont(kvpsTest::font("Subset A", 12));
                target.drawText(Core::String(u"Hi"), 2, 10, 20, 0, false);
                target.setFont(kvpsTest::font("Subset B", 6));
                for (size_t line = 0; line < 6; ++line) {
                    const Core::String text(latin.substr(line * 50, 50));
                    target.drawText(text, text.length(), 10, 40 + 20 * static_cast<float>(line), 0, false);
                }
                target.endPage();
                for (const auto& [key, resources] : target.resources()) {
                    for (const SmartPtr<PSFontResource>& resource : resources)
                        keys.push_back(resource->getFontKey().toUTF8());
                }
            });
        ASSERT_EQ(keys.size(), 3u);
        EXPECT_EQ(kvpsTest::occurrences(document, "%%BeginResource: font"), 3u);
        EXPECT_EQ(document.find("%%BeginResource: font NimbusSans"), std::string::npos);
        size_t named = 0;
        for (const char* family : {"SubsetA-", "SubsetB-"}) {
            for (const std::string& key : keys) {
                const std::string name = family + key;
                if (document.find("%%BeginResource: font " + name + "\n") == std::string::npos)
                    continue;
                ++named;
                const auto filled = [&](std::string text) {
                    for (const auto& [field, value] :
                         {std::pair{std::string("NAME"), name}, std::pair{std::string("KEY"), key}}) {
                        for (size_t at = text.find(field); at != std::string::npos; at = text.find(field))
                            text.replace(at, field.size(), value);
                    }
                    return text;
                };
                EXPECT_NE(document.find(filled(c.nameLine)), std::string::npos) << name;
                EXPECT_NE(document.find("%%EndResource\n" + filled(c.definition)), std::string::npos) << name;
            }
        }
        EXPECT_EQ(named, 3u);
        EXPECT_EQ(kvpsTest::occurrences(document, "/CMapName /kvpsOneByte def"), c.compact ? 1u : 0u)
            << "the prolog defines the one-byte CMap once, where it is used";
        pages.push_back(kvpsTest::renderOrFail(document, 144));
    }
    ASSERT_EQ(pages[0].size(), 1u);
    ASSERT_EQ(pages[1].size(), 1u);
    // The Type 2 charstrings and their Type 1 conversion, placed a fraction of a pixel apart,
    // may set a few edge pixels differently; a glyph drawn elsewhere or missing sets hundreds.
    const std::vector<uint8_t>& framed = pages[0][0].rgb;
    const std::vector<uint8_t>& compact = pages[1][0].rgb;
    ASSERT_EQ(framed.size(), compact.size());
    size_t differing = 0;
    for (size_t at = 0; at + 2 < framed.size(); at += 3)
        differing +=
            framed[at] != compact[at] || framed[at + 1] != compact[at + 1] || framed[at + 2] != compact[at + 2];
    EXPECT_LE(differing, framed.size() / 3 / 10000) << "the two forms draw differently";
}

// A handed-over TrueType program shown by two-byte codes is cut down to the glyphs shown: its
// resource is a small part of the whole program (about 1.5 MB as hex), at both levels.
TEST(PSConvertedFontResource, TwoByteTrueTypeIsCutToTheGlyphsShown)
{
    const size_t whole = kvpsTest::fileBytes(kvpsTest::dejaVuSansFile).size();
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        const DrawnFont result = drawn(level, "Handed DejaVu", u"Cut \u0416\u03a9", kvpsTest::dejaVuSansFile, true);
        ASSERT_EQ(result.resources.size(), 1u);
        const size_t begin = result.document.find("%%BeginResource: font");
        const size_t end = result.document.find("%%EndSetup");
        ASSERT_NE(begin, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LT(end - begin, whole / 10);
        kvpsTest::renderedPage(result.document);
    }
}

namespace {

std::string bigEndian(uint32_t value, int bytes)
{
    std::string out;
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    return out;
}

// An OpenType directory of one table record; the record's offset and length as given.
std::string oneTableFont(const char* tag, uint32_t offset, uint32_t length, size_t size)
{
    std::string font = "OTTO" + bigEndian(1, 2) + bigEndian(16, 2) + bigEndian(0, 2) + bigEndian(0, 2);
    font += std::string(tag, 4) + bigEndian(0, 4) + bigEndian(offset, 4) + bigEndian(length, 4);
    font.resize(size, '\x01');
    return font;
}

struct MalformedCase {
    const char* name;
    Fonts::FontType type;
    std::string data;
};

std::vector<MalformedCase> malformedCases()
{
    const std::string cff = kvpsTest::fileBytes(kvpsTest::nimbusSansFile);
    const auto directory = Fonts::SfntDirectory::read(cff);
    const Fonts::SfntTable* table = directory ? directory->findIgnoringCase("CFF ") : nullptr;
    const std::string bareCFF = table ? cff.substr(table->offset, table->length) : std::string();
    const std::string trueType = kvpsTest::fileBytes(kvpsTest::dejaVuSansFile);
    const std::string collection = kvpsTest::fileBytes(kvpsTest::notoSansCJKFile).substr(0, 4096);
    return {
        {"CFF: junk", Fonts::FontType::CFF, "junk junk junk junk"},
        {"CFF: empty", Fonts::FontType::CFF, ""},
        {"CFF: a directory cut inside its records", Fonts::FontType::CFF, cff.substr(0, 12 + 16 * 3 + 5)},
        {"CFF: a record past the end", Fonts::FontType::CFF, oneTableFont("CFF ", 28, 4096, 200)},
        {"CFF: no CFF table", Fonts::FontType::CFF, oneTableFont("glyf", 28, 100, 200)},
        {"CFF: a collection header cut short", Fonts::FontType::CFF, collection.substr(0, 14)},
        {"CFF: a collection whose face lies past the data", Fonts::FontType::CFF, collection},
        {"CFF: bare CFF cut short", Fonts::FontType::CFF, bareCFF.substr(0, bareCFF.size() / 3)},
        {"CFF: bare CFF header only", Fonts::FontType::CFF, bareCFF.substr(0, 4)},
        {"TrueType: junk", Fonts::FontType::TrueType, "junk junk junk junk"},
        {"TrueType: empty", Fonts::FontType::TrueType, ""},
        {"TrueType: a directory cut inside its records", Fonts::FontType::TrueType,
         trueType.substr(0, 12 + 16 * 5 + 3)},
        {"TrueType: a record past the end", Fonts::FontType::TrueType, trueType.substr(0, trueType.size() / 2)},
        {"TrueType: a collection header cut short", Fonts::FontType::TrueType, collection.substr(0, 14)},
    };
}

} // namespace

// The converter breaks a font's long strings across lines, so a font's own text can start a line
// with "%%Page:": such a line gets a space before it, and the file keeps one page comment a page
// for page-extraction tools. The Notice is tried at lengths around the converter's break.
TEST(PSConvertedFontResource, ConvertedFontLinesNeverReadAsStructureComments)
{
    bool guarded = false;
    for (const int level : {2, 3}) {
        for (size_t prefix = 56; prefix <= 72; ++prefix) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(prefix) + " characters before");
            const Core::ByteArray program =
                kvpsTest::nameKeyedCff(std::string(prefix, 'n') + "%%Page: 2 2 (injected) print");
            PSSettings settings;
            settings.languageLevel = level;
            const std::string document = kvpsTest::fontDocumentBytes(
                settings, SmartPtr<ResourceManager>(new ResourceManagerImpl), [&](FontTestDocument& target) {
                    target.getResourceManager()->addEmbeddedFont(program, Core::String("Noticed"), false, false, false);
                    target.startPage(SizeF(100, 100));
                    target.setFont(kvpsTest::font("Noticed", 40));
                    target.drawText(Core::String(u"A"), 1, 10, 80, 0, false);
                    target.endPage();
                });
            EXPECT_EQ(kvpsTest::occurrences(document, "\n%%Page:"), 1u);
            guarded = guarded || document.find("\n %%Page: 2 2") != std::string::npos;
            if (prefix == 64) {
                EXPECT_TRUE(kvpsTest::renderOrFail(document).front().hasInk(22, 30, 16, 16));
            }
        }
    }
    EXPECT_TRUE(guarded) << "no Notice length put the comment at a line start";
}

// The converter writes a name-keyed font's glyph names as they are ("/name"): a name that is no
// plain PostScript name would break the font's definition and the whole job. Such a font takes
// the two-byte form, which names glyphs by index; plain names keep the one-byte form.
TEST(PSConvertedFontResource, GlyphNamesThatAreNoPlainNamesTakeTheTwoByteForm)
{
    const struct {
        const char* glyphName;
        bool twoByte;
    } cases[] = {
        {"", false},   {"Aring.alt", false}, {"a b", true},   {"a(b", true},  {"x)y", true},
        {"a/b", true}, {"a%b", true},        {"a\nme", true}, {"a[b]", true},
    };
    for (const auto& c : cases) {
        for (const int level : {2, 3}) {
            for (const bool compact : {false, true}) {
                SCOPED_TRACE(std::string("name \"") + c.glyphName + "\", level " + std::to_string(level)
                             + (compact ? ", compact" : ""));
                PSSettings settings;
                settings.languageLevel = level;
                settings.compact = compact;
                std::vector<bool> twoByte;
                const std::string document = kvpsTest::fontDocumentBytes(
                    settings, SmartPtr<ResourceManager>(new ResourceManagerImpl), [&](FontTestDocument& target) {
                        target.getResourceManager()->addEmbeddedFont(kvpsTest::nameKeyedCff("N", c.glyphName),
                                                                     Core::String("Named"), false, false, false);
                        target.startPage(SizeF(100, 100));
                        target.setFont(kvpsTest::font("Named", 40));
                        target.drawGlyphs({1}, {PointF(10, 80)});
                        target.endPage();
                        for (const auto& [key, resources] : target.resources()) {
                            for (const SmartPtr<PSFontResource>& resource : resources)
                                twoByte.push_back(resource->is16Bit());
                        }
                    });
                EXPECT_EQ(twoByte, std::vector<bool>{c.twoByte});
                const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
                ASSERT_EQ(pages.size(), 1u);
                EXPECT_TRUE(pages.front().hasInk(22, 30, 16, 16));
            }
        }
    }
}

// Data that holds no readable program makes the resource refuse to be made, with a core
// exception: nothing is registered, and the document has no font resource.
TEST(PSConvertedFontResource, UnreadableProgramsRaiseWhenTheResourceIsMade)
{
    for (const MalformedCase& c : malformedCases()) {
        SCOPED_TRACE(c.name);
        kvpsTest::FakeFontSetup setup;
        setup.fontType = c.type;
        setup.canEmbed = true;
        setup.embedded = true;
        setup.fontData = c.data;
        SmartPtr<kvpsTest::FakeFontProgram> program(new kvpsTest::FakeFontProgram(setup));
        bool refused = false;
        const std::string document = kvpsTest::fontDocumentBytes(
            PSSettings(), new kvpsTest::FakeResourceManager(program), [&](FontTestDocument& target) {
                target.startPage(SizeF(100, 100));
                target.setFont(kvpsTest::font("Any", 10));
                try {
                    target.drawText("ab", 2, 0, 0, 0, false);
                } catch (const Core::InvalidArgumentException&) {
                    refused = c.type == Fonts::FontType::TrueType;
                } catch (const Core::Exception& error) {
                    refused = c.type == Fonts::FontType::CFF && error.getCode() == 41002;
                }
                EXPECT_TRUE(target.resources().empty());
                target.endPage();
            });
        EXPECT_TRUE(refused);
        EXPECT_EQ(document.find("%%BeginResource: font"), std::string::npos);
        EXPECT_EQ(document.find(" Tf"), std::string::npos);
    }
}

// Names reach the converters as plain PostScript names: spaces taken out, delimiters escaped,
// and the font key for a name with nothing left, so no name is null, empty or able to break out.
TEST(PSConvertedFontResource, ConverterNamesAreEscapedOrTheFontKey)
{
    const struct {
        const char* family;
        const char* expected;
    } cases[] = {
        {"Evil)/Name (x def", "Evil#29#2fName#28xdef"},
        {"   ", nullptr},
        {"", nullptr},
        {"9 Lives", "f9Lives"},
        {"F27", "PF27"},
        {"F3_00", "PF3_00"},
        {"Font", "Font"},
    };
    for (const auto& c : cases) {
        for (const bool twoByte : {false, true}) {
            SCOPED_TRACE(std::string("\"") + c.family + "\"" + (twoByte ? ", two bytes" : ", one byte"));
            const DrawnFont result = drawn(3, c.family, u"Hi", kvpsTest::dejaVuSansFile, twoByte);
            ASSERT_EQ(result.resources.size(), 1u);
            const std::string name = c.expected ? c.expected : result.resources[0]->getFontKey().toUTF8();
            EXPECT_NE(resourceOf(result.document, name), "");
            EXPECT_EQ(result.document.find("/Evil)"), std::string::npos);
            kvpsTest::renderedPage(result.document);
        }
    }
}

// The one-byte TrueType tables come from the resource's codes; names the program lacks, repeats
// or cannot write as names are made up, in the converter's table and the Encoding alike.
TEST(PSConvertedFontResource, OneByteTrueTypeNamesAreUniqueAndPlain)
{
    class NamedProgram : public kvpsTest::FakeFontProgram {
    public:
        using FakeFontProgram::FakeFontProgram;
        std::string getGlyphName(int glyph) const override
        {
            switch (glyph) {
            case 1:
                return "";
            case 2:
            case 3:
                return "twice";
            default:
                return "with space";
            }
        }
        // Characters 'a' to 'd' are glyphs 1 to 4 of the tiny font.
        SmartPtr<Core::RefVector<int>> getGlyphIds(const Core::String& run, bool) const override
        {
            SmartPtr<Core::RefVector<int>> ids(new Core::RefVector<int>);
            for (const char16_t c : run.u16())
                ids->push_back(c - u'a' + 1);
            return ids;
        }
    };
    kvpsTest::FakeFontSetup setup;
    setup.fontType = Fonts::FontType::TrueType;
    setup.canEmbed = true;
    setup.embedded = true;
    setup.fontData = kvpsTest::TinyTrueType::withGlyphs({"", "", "", "", ""}, false).bytes();
    SmartPtr<NamedProgram> program(new NamedProgram(setup));
    PSPDFTTFEmbeddedFontResource resource(kvpsTest::font("Tiny", 10), program, "Tiny", false, false);
    EXPECT_TRUE(resource.is16Bit()) << "no cmap: the one-byte form would define only .notdef";
    for (const char16_t c : std::u16string(u"dcba"))
        resource.addGlyph(c - u'a' + 1);
    const std::vector<std::string> names = resource.namesByCode();
    ASSERT_EQ(names.size(), 256u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"g4", "twice", "g2", "g1", ".notdef"}));
}

// A face of a collection is handed to the converters as a font of its own: the collection's
// header would otherwise be read as a directory of one garbage table.
TEST(PSConvertedFontResource, CollectionFaceIsAFontOfItsOwn)
{
    const SmartPtr<Fonts::FontProgram> program = systemProgram("Noto Sans CJK SC");
    const Core::ByteArray data = program->getFontData();
    EXPECT_FALSE(Fonts::SfntDirectory::isCollection(data.view()));
    const auto directory = Fonts::SfntDirectory::read(data.view());
    ASSERT_TRUE(directory.has_value());
    EXPECT_NE(directory->findIgnoringCase("cff "), nullptr) << "tags compare without case";
    const SmartPtr<Fonts::FontProgram> alone = Fonts::FreeTypeFontProgram::load(data, {});
    EXPECT_EQ(alone->getMetrics().postScriptName, program->getMetrics().postScriptName);
    EXPECT_EQ(alone->getGlyphIds(Core::String(u"\u4e2d"), false)->at(0),
              program->getGlyphIds(Core::String(u"\u4e2d"), false)->at(0));
}

// Regression (fuzzed collection): a face offset pointing back at the collection's own header was
// read as a face whose directory holds one empty table, and copied out as a font that begins as
// a collection again. Such a face is no face.
TEST(PSConvertedFontResource, CollectionFacePointingAtTheCollectionHeaderIsNoFace)
{
    std::string collection("ttcf\0\1\0\0\0\0\0\1\0\0\0\0", 16);
    collection.append(16, '\0');
    EXPECT_TRUE(Fonts::SfntDirectory::isCollection(collection));
    EXPECT_FALSE(Fonts::SfntDirectory::read(collection, 0).has_value());
}
