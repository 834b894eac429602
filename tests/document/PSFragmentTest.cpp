#include "document/PSDocumentFragment.h"
#include "document/PSProcedureBody.h"
#include "paint/PSGradientBrushes.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::level;
using kvpsTest::occurrences;
using kvpsTest::solid;

namespace {

using Draw = std::function<void(PSDocument&)>;

// A fragment holding a square of `colour` over its whole size.
SmartPtr<IOutputContext> square(PSDocument& document, float size, const SmartPtr<Brush>& colour)
{
    SmartPtr<IOutputContext> fragment = document.createDocumentFragment(size, size);
    fragment->setStroke(nullptr);
    fragment->setFill(colour);
    fragment->drawRectangle(0, 0, size, size, 0, 0);
    return fragment;
}

void placeAt(PSDocument& document, const SmartPtr<IOutputContext>& fragment, float x, float y)
{
    document.setTransform(Matrix(1, 0, 0, 1, x, y));
    document.drawDocumentFragment(fragment);
}

PSDocumentFragment& asFragment(const SmartPtr<IOutputContext>& context)
{
    return dynamic_cast<PSDocumentFragment&>(*context);
}

std::string procedureOf(const std::string& document, const std::string& name)
{
    const size_t start = document.find("/" + name + "\n{\r\n");
    if (start == std::string::npos)
        return "<no procedure " + name + ">";
    return document.substr(start, document.find("} def\r\n", start) + 7 - start);
}

const std::string redSquare = "1 0 0 rg\r\nq\r\n[1 0 0 1 0 0] cm\r\n0 0 40 40 rect\r\nf\r\nQ\r\n";

} // namespace

// The procedure: its name line, "1 g", the content as recorded, "} def"; the page calls it under
// the placing transform.
TEST(PSFragment, ProcedureLayoutAndCall)
{
    std::string name;
    const std::string document = kvpsTest::unstrokedPage([&](PSDocument& document) {
        SmartPtr<IOutputContext> fragment = square(document, 40, solid(255, 0, 0));
        EXPECT_EQ(fragment->getType(), 6);
        EXPECT_EQ(std::string(asFragment(fragment).getContent().view()), redSquare);
        placeAt(document, fragment, 10, 20);
        name = asFragment(fragment).getName().toUTF8();
        EXPECT_EQ(fragment->getHashKey().length(), 24);
    });
    EXPECT_EQ(procedureOf(document, name), "/" + name + "\n{\r\n1 g\r\n" + redSquare + "} def\r\n");
    EXPECT_EQ(kvpsTest::drawnBytes(document), "q\r\n[1 0 0 -1 10 180] cm\r\n" + name + "\r\nQ\r\n");
}

TEST(PSFragment, EmptyFragmentIsNamedEmpty)
{
    const std::string document = kvpsTest::unstrokedPage([](PSDocument& document) {
        SmartPtr<IOutputContext> fragment = document.createDocumentFragment(10, 10);
        EXPECT_EQ(fragment->getHashKey().toUTF8(), "EMPTY");
        document.drawDocumentFragment(fragment);
    });
    EXPECT_NE(document.find("/EMPTY\n{\r\n1 g\r\n} def\r\n"), std::string::npos);
    EXPECT_EQ(kvpsTest::drawnBytes(document), "q\r\n[1 0 0 -1 0 200] cm\r\nEMPTY\r\nQ\r\n");
    const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
    EXPECT_EQ(pages.size(), 1u);
}

// Hash keys are Base64: a "/" in one is written "#2f" and a leading digit gains an "f", in the
// definition and in the call alike.
TEST(PSFragment, KeyIsEscapedIntoAName)
{
    bool slashSeen = false;
    bool digitSeen = false;
    for (int i = 1; i < 200 && !(slashSeen && digitSeen); ++i) {
        std::string key;
        const std::string document = kvpsTest::unstrokedPage([&](PSDocument& document) {
            SmartPtr<IOutputContext> fragment = square(document, static_cast<float>(i), solid(0, 0, 255));
            key = fragment->getHashKey().toUTF8();
            document.drawDocumentFragment(fragment);
        });
        const bool slash = key.find('/') != std::string::npos;
        const bool digit = key[0] >= '0' && key[0] <= '9';
        if (!(slash && !slashSeen) && !(digit && !digitSeen))
            continue;
        std::string name = digit ? "f" + key : key;
        for (size_t at = name.find('/'); at != std::string::npos; at = name.find('/', at))
            name.replace(at, 1, "#2f");
        EXPECT_NE(document.find("/" + name + "\n{\r\n1 g\r\n"), std::string::npos) << key;
        EXPECT_EQ(kvpsTest::drawnBytes(document), "q\r\n[1 0 0 -1 0 200] cm\r\n" + name + "\r\nQ\r\n");
        EXPECT_EQ(kvpsTest::renderedPage(document).at(0.5f, 0.5f), (kvpsTest::Rgb{0, 0, 255})) << key;
        slashSeen = slashSeen || slash;
        digitSeen = digitSeen || digit;
    }
    EXPECT_TRUE(slashSeen);
    EXPECT_TRUE(digitSeen);
}

// Placed three times, a fragment is defined once and shows three times.
TEST(PSFragment, PlacedThreeTimesDefinedOnce)
{
    std::string name;
    const std::string document = kvpsTest::unstrokedPage([&](PSDocument& document) {
        SmartPtr<IOutputContext> fragment = square(document, 40, solid(255, 0, 0));
        // A second fragment of the same content shares the procedure.
        SmartPtr<IOutputContext> twin = square(document, 40, solid(255, 0, 0));
        placeAt(document, fragment, 10, 10);
        placeAt(document, twin, 80, 10);
        placeAt(document, fragment, 150, 10);
        name = asFragment(fragment).getName().toUTF8();
        EXPECT_TRUE(fragment->isFragmentOf(SmartPtr<IOutputContext>(&document)));
        EXPECT_FALSE(square(document, 40, solid(0, 255, 0))->isFragmentOf(SmartPtr<IOutputContext>(&document)));
    });
    EXPECT_EQ(occurrences(document, "/" + name + "\n{"), 1u);
    EXPECT_EQ(occurrences(kvpsTest::drawnBytes(document), name + "\r\n"), 3u);
    const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
    for (const float x : {30.0f, 100.0f, 170.0f})
        EXPECT_EQ(raster.at(x, 30), (kvpsTest::Rgb{255, 0, 0})) << x;
    for (const float x : {60.0f, 130.0f})
        EXPECT_EQ(raster.at(x, 30), (kvpsTest::Rgb{255, 255, 255})) << x;
}

// A fragment placed in a fragment is registered with the document, defined once at top level,
// and drawn under both transforms.
TEST(PSFragment, NestedFragmentIsDefinedAtTopLevel)
{
    std::string innerName;
    const std::string document = kvpsTest::unstrokedPage([&](PSDocument& document) {
        SmartPtr<IOutputContext> inner = square(document, 20, solid(0, 0, 255));
        SmartPtr<IOutputContext> outer = square(document, 60, solid(255, 255, 0));
        outer->setTransform(Matrix(1, 0, 0, 1, 20, 20));
        outer->drawDocumentFragment(inner);
        placeAt(document, outer, 10, 10);
        placeAt(document, outer, 110, 110);
        innerName = asFragment(inner).getName().toUTF8();
        EXPECT_TRUE(inner->isFragmentOf(SmartPtr<IOutputContext>(&document)));
        EXPECT_FALSE(inner->isFragmentOf(outer));
    });
    EXPECT_EQ(occurrences(document, "/" + innerName + "\n{"), 1u);
    const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
    EXPECT_EQ(raster.at(15, 15), (kvpsTest::Rgb{255, 255, 0}));
    EXPECT_EQ(raster.at(40, 40), (kvpsTest::Rgb{0, 0, 255}));
    EXPECT_EQ(raster.at(140, 140), (kvpsTest::Rgb{0, 0, 255}));
    EXPECT_EQ(raster.at(115, 115), (kvpsTest::Rgb{255, 255, 0}));
}

// A fragment's clip narrows what it paints where it is placed; a later clip of the fragment
// replaces the earlier one, and the colour in force comes back with it.
TEST(PSFragment, ClipsOfAFragmentAreWritten)
{
    const std::string document = kvpsTest::unstrokedPage([](PSDocument& document) {
        SmartPtr<IOutputContext> fragment = document.createDocumentFragment(100, 100);
        fragment->setStroke(nullptr);
        fragment->setFill(solid(255, 0, 0));
        fragment->setClip({PathCommand::rectangle(0, 0, 50, 50, 0, 0)});
        fragment->drawRectangle(0, 0, 100, 50, 0, 0);
        fragment->setClip({PathCommand::rectangle(50, 50, 50, 50, 0, 0)});
        fragment->drawRectangle(0, 50, 100, 50, 0, 0);
        placeAt(document, fragment, 50, 50);
    });
    const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
    const struct {
        float x, y;
        bool red;
    } samples[] = {{75, 75, true}, {125, 75, false}, {75, 125, false}, {125, 125, true}, {25, 25, false}};
    for (const auto& s : samples)
        EXPECT_EQ(raster.at(s.x, s.y), (s.red ? kvpsTest::Rgb{255, 0, 0} : kvpsTest::Rgb{255, 255, 255}))
            << s.x << "," << s.y;
    // The placing document's clip still holds: nothing of the fragment shows outside it.
    const std::string clipped = kvpsTest::unstrokedPage([](PSDocument& document) {
        document.setClip({PathCommand::rectangle(0, 0, 100, 200, 0, 0)});
        SmartPtr<IOutputContext> fragment = document.createDocumentFragment(200, 200);
        fragment->setStroke(nullptr);
        fragment->setFill(solid(0, 0, 255));
        fragment->setClip({PathCommand::rectangle(50, 0, 150, 200, 0, 0)});
        fragment->drawRectangle(0, 0, 200, 200, 0, 0);
        document.drawDocumentFragment(fragment);
    });
    const kvpsTest::Raster both = kvpsTest::renderedPage(clipped);
    EXPECT_EQ(both.at(25, 100), (kvpsTest::Rgb{255, 255, 255}));
    EXPECT_EQ(both.at(75, 100), (kvpsTest::Rgb{0, 0, 255}));
    EXPECT_EQ(both.at(150, 100), (kvpsTest::Rgb{255, 255, 255}));
}

// A fragment takes its creator's settings, so what it writes matches the prolog.
TEST(PSFragment, InheritsTheCreatorsSettings)
{
    for (const int languageLevel : {2, 3}) {
        PSSettings settings = level(languageLevel);
        settings.enableKerning = languageLevel == 3;
        const std::string document = kvpsTest::unstrokedPage(
            [&](PSDocument& document) {
                SmartPtr<IOutputContext> fragment = document.createDocumentFragment(100, 100);
                const PSSettings& inherited = dynamic_cast<PSDocument&>(*fragment).getSettings();
                EXPECT_EQ(inherited.languageLevel, languageLevel);
                EXPECT_EQ(inherited.enableKerning, settings.enableKerning);
                fragment->setStroke(nullptr);
                fragment->setFill(kvpsTest::redToBlue(0, 100));
                fragment->drawRectangle(0, 0, 100, 100, 0, 0);
                placeAt(document, fragment, 50, 50);
            },
            settings);
        EXPECT_EQ(document.find("/ShadingType") != std::string::npos, languageLevel == 3) << languageLevel;
        const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
        EXPECT_TRUE(kvpsTest::near(raster.at(52, 100), {255, 0, 0}, 10)) << languageLevel;
        EXPECT_TRUE(kvpsTest::near(raster.at(148, 100), {0, 0, 255}, 10)) << languageLevel;
    }
}

// Long content is cut into procedures within the interpreter's 65,535-element limit, and the
// pieces still draw everything.
TEST(PSFragment, LongContentIsSplitWithinTheArrayLimit)
{
    std::string name;
    const std::string document = kvpsTest::unstrokedPage([&](PSDocument& document) {
        SmartPtr<IOutputContext> fragment = document.createDocumentFragment(200, 200);
        fragment->setStroke(nullptr);
        fragment->setFill(solid(0, 128, 0));
        // 17 elements a rectangle ("q", the matrix "[" six numbers "]", "cm", four numbers,
        // "rect", "f", "Q"): 10,000 of them pass the limit.
        for (int i = 0; i < 10000; ++i)
            fragment->drawRectangle(static_cast<float>(i % 100) * 2, static_cast<float>(i / 100) * 2, 2, 2, 0, 0);
        placeAt(document, fragment, 0, 0);
        name = asFragment(fragment).getName().toUTF8();
        EXPECT_GT(PSProcedureBody::countElements(std::string(asFragment(fragment).getContent().view())), 65535u);
    });
    const std::string procedure = procedureOf(document, name);
    // Every procedure, the outer one included, holds few enough tokens; the content has no
    // strings or comments, so white space separates them.
    std::string spaced;
    for (const char c : procedure.substr(procedure.find("{") + 1))
        spaced += c == '[' || c == ']' ? std::string(" ") + c + " " : std::string(1, c);
    std::vector<size_t> counts{0};
    std::istringstream tokens(spaced);
    for (std::string token; tokens >> token;) {
        if (token == "{")
            counts.push_back(0);
        else if (token == "}")
            counts.pop_back();
        else
            ++counts.back();
        if (counts.empty())
            break;
        EXPECT_LE(counts.back(), PSProcedureBody::maxElements);
    }
    EXPECT_GE(occurrences(procedure, "} exec\r\n"), 2u);
    const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
    for (const float y : {1.0f, 100.0f, 199.0f})
        EXPECT_TRUE(kvpsTest::near(raster.at(100, y), {0, 128, 0})) << y;
}

// The scanner behind the cut: strings, comments, hex strings and nested procedures.
TEST(PSFragment, ElementsAreCountedAtTopLevel)
{
    const struct {
        const char* text;
        size_t elements;
    } cases[] = {
        {"1 2 add", 3},
        {"(a (nested) \\) string) show", 2},
        {"{ 1 2 { 3 } } exec", 2},
        {"<< /Key <0a0b> >> pop % a comment { [\r\n[1 2] q", 10},
        {"/name//immediate 3.5e2 <~ab~>", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PSProcedureBody::countElements(c.text), c.elements) << c.text;
    EXPECT_EQ(PSProcedureBody::pieceStarts("a b c d e", 2), (std::vector<size_t>{0, 4, 8}));
}

TEST(PSFragment, RefusedUses)
{
    kvpsTest::unstrokedPage([](PSDocument& document) {
        SmartPtr<IOutputContext> fragment = document.createDocumentFragment(10, 10);
        EXPECT_THROW(fragment->createDocumentFragment(5, 5), Core::UnreacheableCodeException);
        EXPECT_THROW(fragment->drawDocumentFragment(fragment), Core::InvalidArgumentException);
        EXPECT_THROW(document.createDocumentFragment(std::numeric_limits<float>::quiet_NaN(), 1),
                     Core::InvalidArgumentException);
        SmartPtr<Core::IO::MemoryStream> otherOutput(new Core::IO::MemoryStream);
        SmartPtr<PSDocument> other(new PSDocument(otherOutput.get(), PSSettings()));
        EXPECT_THROW(document.drawDocumentFragment(SmartPtr<IOutputContext>(other)), Core::NullPointerException);
        // A fragment of another document would call a procedure this file never defines.
        EXPECT_THROW(document.drawDocumentFragment(other->createDocumentFragment(5, 5)),
                     Core::InvalidArgumentException);
    });
}

// Fonts and images used in a fragment or a pattern cell are registered with the document that
// writes the file and defined before the procedures that use them run.
TEST(PSFragment, FontsAndImagesOfSubDocumentsAreDefinedFirst)
{
    const std::string document = kvpsTest::unstrokedPage([](PSDocument& document) {
        const SmartPtr<Image> image(new RasterImage(2, 1, ColorSpace::rgb(), {255, 0, 0, 0, 0, 255}, "two pixels"));
        const SmartPtr<Font> font(new Font(Core::String("Helvetica"), false, false, 40));
        const Core::String text("H");
        SmartPtr<IOutputContext> fragment = document.createDocumentFragment(100, 100);
        fragment->setTransform(Matrix(20, 0, 0, 20, 0, 0));
        fragment->drawImage(image, 0, 0, 2, 1, 0);
        fragment->setTransform(Matrix());
        fragment->setFill(solid(0, 0, 0));
        fragment->setFont(font);
        fragment->setClip({PathCommand::rectangle(0, 0, 50, 100, 0, 0)});
        fragment->drawText(text, text.length(), 0, 60, 0, false);
        // The clip's save level ends here: the font selected inside it is selected again.
        fragment->setClip({PathCommand::rectangle(50, 0, 50, 100, 0, 0)});
        fragment->drawText(text, text.length(), 50, 60, 0, false);
        placeAt(document, fragment, 10, 10);

        SmartPtr<IOutputContext> cell = document.createPatternOutputContext(100, 100);
        cell->setFill(solid(0, 128, 0));
        cell->setFont(font);
        cell->drawText(text, text.length(), 0, 60, 0, false);
        document.setTransform(Matrix());
        document.setFill(SmartPtr<Brush>(new PatternBrush(cell)));
        document.drawRectangle(100, 100, 100, 100, 0, 0);
    });
    const size_t firstProcedure = document.find("\n{\r\n");
    ASSERT_NE(firstProcedure, std::string::npos);
    EXPECT_LT(document.find("\nmakeAdobeStdFont"), firstProcedure);
    const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
    EXPECT_EQ(raster.at(20, 20), (kvpsTest::Rgb{255, 0, 0}));
    EXPECT_EQ(raster.at(40, 20), (kvpsTest::Rgb{0, 0, 255}));
    // The two "H"s of the fragment: their left stems.
    EXPECT_EQ(raster.at(14, 55), (kvpsTest::Rgb{0, 0, 0}));
    EXPECT_EQ(raster.at(64, 55), (kvpsTest::Rgb{0, 0, 0}));
    EXPECT_TRUE(raster.hasInk(100, 130, 30, 30));
}

// A placed fragment holds the registry it is kept in: the document lets go of it when it goes,
// so that neither outlives the other by a cycle. The fragment stays usable.
TEST(PSFragment, DocumentReleasesItsFragmentsWhenItGoes)
{
    SmartPtr<IOutputContext> fragment;
    {
        SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
        SmartPtr<PSDocument> document(new PSDocument(output.get(), PSSettings()));
        document->startPage(SizeF(100, 100));
        fragment = document->createDocumentFragment(10, 10);
        fragment->drawRectangle(0, 0, 5, 5, 0, 0);
        document->drawDocumentFragment(fragment);
        EXPECT_EQ(fragment->getRefCount(), 2) << "ours and the registry's";
    }
    EXPECT_EQ(fragment->getRefCount(), 1);
    fragment->drawRectangle(1, 1, 2, 2, 0, 0);
}
