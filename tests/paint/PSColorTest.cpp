/*
 * Checks how solid fill colours become PostScript, first as text and then as pixels and ink. The
 * byte tests draw one rectangle without a stroke and compare the whole output, which covers both a
 * colour's text and its place ahead of the path. Others call the colour writer or the spot name
 * helper directly. The last tests render or separate the output, to show that the text means the
 * right colour and reaches the right plate.
 */
#include "document/VectorDrawing.h"

#include "paint/PSColorWriter.h"
#include "paint/PSSpotColorName.h"
#include "syntax/PSLine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::brushOf;
using kvpsTest::drawn;

namespace {

// No tint is passed here; the expected blocks show that this means full ink, 1 setcolor.
SmartPtr<Color> spot(const char* name, ColorSubstitute substitute)
{
    return SmartPtr<Color>(new SpotColor(Core::String(name), substitute));
}

// Holds an RGB and a CMYK substitute at once, so that the output tells which one the writer
// prefers: /DeviceRGB or /DeviceCMYK.
ColorSubstitute bothSubstitutes()
{
    ColorSubstitute substitute = ColorSubstitute::fromRGB(0, 0, 255);
    substitute.setCMYK(1, 1, 0, 0);
    return substitute;
}

// The bytes of one filled rectangle after the colour that its fill writes.
const std::string filledRectangle = "q\r\n[1 0 0 -1 0 842] cm\r\n10 20 30 40 rect\r\nf\r\nQ\r\n";

// With the stroke off, the output is the colour's text followed by exactly filledRectangle, so a
// test can join the two and compare everything.
std::string filledWith(const SmartPtr<Color>& color)
{
    return drawn([&](PSDocument& document) {
        document.setStroke(nullptr);
        document.setFill(SmartPtr<Brush>(new SolidColorBrush(color)));
        document.drawRectangle(10, 20, 30, 40, 0, 0);
    });
}

// A colour space that no writer knows.
class UnknownSpace : public ColorSpace {
public:
    // The test for refused kinds rests on 9 matching no space that the writer handles; otherwise
    // the expected exception would not come.
    int getColorSpaceType() const override { return 9; }
    int getComponentCount() const override { return 1; }
};

class UnknownColor : public Color {
public:
    SmartPtr<ColorSpace> getColorSpace() const override { return SmartPtr<ColorSpace>(new UnknownSpace); }
    SmartPtr<Color> clone() const override { return SmartPtr<Color>(new UnknownColor); }
    // A usable value: a writer that fell back to RGB would write black instead of throwing, and
    // the test would notice.
    SmartPtr<RGBColor> toRGB() const override { return SmartPtr<RGBColor>(new RGBColor(0, 0, 0)); }
    double getLuminance() const override { return 0; }
    // The pointer form of dynamic_cast gives null for another class instead of throwing; without
    // state, two objects of this class are equal.
    bool equals(const Color& other) const override { return dynamic_cast<const UnknownColor*>(&other) != nullptr; }
};

// A brush of a given kind, painting nothing of its own.
class KindBrush : public Brush {
public:
    explicit KindBrush(int kind) : kind(kind) {}
    int getBrushType() const override { return kind; }
    SmartPtr<Brush> clone() const override { return SmartPtr<Brush>(new KindBrush(kind)); }
    // Each conversion returns a clone, so the kind under test survives whichever one is applied.
    SmartPtr<Brush> convertToGrayscale() const override { return clone(); }
    SmartPtr<Brush> convertToRGB() const override { return clone(); }
    SmartPtr<Brush> convertToCMYK() const override { return clone(); }

protected:
    bool paintsLike(const Brush&) const override { return true; }

private:
    int kind;
};

std::string colorBytes(const Color& color)
{
    PSLine line;
    PSColorWriter::appendColor(line, color);
    return std::string(line.view());
}

// The page bytes of one rectangle filled with `brush`.
std::string filledWithBrush(const SmartPtr<Brush>& brush)
{
    return drawn([&](PSDocument& document) {
        document.setStroke(nullptr);
        document.setFill(brush);
        document.drawRectangle(10, 20, 30, 40, 0, 0);
    });
}

} // namespace

// RGB with three equal channels shrinks to the one-operand g, while 10 10 11 keeps rg. A channel
// is divided by 256, except that 255 becomes 1: 254 gives 0.9921875, written as 0.992. CMYK parts
// are rounded to three decimals as well, so 0.0005 becomes 0.001.
TEST(PSColorSolid, EachColourKindIsWrittenWithItsOperatorAndFullIntensityIsOne)
{
    const struct {
        const char* name;
        SmartPtr<Color> color;
        const char* line;
    } cases[] = {
        {"RGB, full red", SmartPtr<Color>(new RGBColor(255, 0, 128)), "1 0 0.5 rg\r\n"},
        {"RGB black", SmartPtr<Color>(new RGBColor(0, 0, 0)), "0 g\r\n"},
        {"RGB white", SmartPtr<Color>(new RGBColor(255, 255, 255)), "1 g\r\n"},
        {"RGB grey", SmartPtr<Color>(new RGBColor(128, 128, 128)), "0.5 g\r\n"},
        {"RGB almost grey", SmartPtr<Color>(new RGBColor(10, 10, 11)), "0.039 0.039 0.043 rg\r\n"},
        {"RGB near the ends", SmartPtr<Color>(new RGBColor(254, 1, 2)), "0.992 0.004 0.008 rg\r\n"},
        {"grey 128", SmartPtr<Color>(new GrayScaleColor(128)), "0.5 g\r\n"},
        {"grey 0", SmartPtr<Color>(new GrayScaleColor(0)), "0 g\r\n"},
        {"grey 255", SmartPtr<Color>(new GrayScaleColor(255)), "1 g\r\n"},
        {"CMYK", SmartPtr<Color>(new CMYKColor(0, 0.5, 1, 0.25)), "0 0.5 1 0.25 cmyk\r\n"},
        {"CMYK rounded", SmartPtr<Color>(new CMYKColor(0.12345, 0, 0.0005, 1)), "0.123 0 0.001 1 cmyk\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filledWith(c.color), c.line + filledRectangle) << c.name;
}

TEST(PSColorSolid, EveryComponentLevelReadsBackAsItsShareOfFullIntensity)
{
    // Lies below the value of level 0, so that its 0 passes the strict comparison too.
    double previous = -1;
    for (int level = 0; level < 256; ++level) {
        const std::string text(PSColorWriter::componentText(static_cast<uint8_t>(level)));
        const double value = std::strtod(text.c_str(), nullptr);
        const double share = level == 255 ? 1.0 : level / 256.0;
        // Rounding to three decimals may cost half of the last one; the 1e-9 absorbs
        // floating-point error.
        EXPECT_NEAR(value, share, 0.0005 + 1e-9) << "level " << level << " written as " << text;
        // Neighbouring levels lie at least 1/256, about 0.0039, apart, so three decimals are
        // enough to keep them distinct.
        EXPECT_GT(value, previous) << "level " << level << " written as " << text;
        EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
        previous = value;
    }
    EXPECT_EQ(PSColorWriter::componentText(255), "1");
    EXPECT_EQ(PSColorWriter::componentText(254), "0.992");
}

// The procedure in the block turns the tint on the stack into the substitute's components. For RGB
// each is 1 - tint * (1 - channel): Teal has the factors 1, 0.5, 0.5 and yields 0 0.5 0.5 at full
// tint. For CMYK each is tint * ink: Gold at 0.25 yields 0 0.05 0.2 0.025. The dup keeps a tint
// for the next component; the last one has no dup and uses it up.
TEST(PSColorSpot, SeparationBlockInksFullyAndScalesTheSubstituteByTheTint)
{
    const struct {
        const char* name;
        SmartPtr<Color> color;
        const char* block;
    } cases[] = {
        {"RGB substitute, name with a space", spot("Brand Red", ColorSubstitute::fromRGB(255, 0, 0)),
         "[/Separation \n(Brand Red) cvn\n/DeviceRGB\n"
         "{ dup 0 mul 1 exch sub exch dup 1 mul 1 exch sub exch 1 mul 1 exch sub}\n"
         "] setcolorspace\n1 setcolor\n"},
        {"RGB substitute with halves", spot("Teal", ColorSubstitute::fromRGB(0, 128, 128)),
         "[/Separation \n/Teal\n/DeviceRGB\n"
         "{ dup 1 mul 1 exch sub exch dup 0.5 mul 1 exch sub exch 0.5 mul 1 exch sub}\n"
         "] setcolorspace\n1 setcolor\n"},
        {"CMYK substitute", spot("Gold", ColorSubstitute::fromCMYK(0, 0.2, 0.8, 0.1)),
         "[/Separation \n/Gold\n/DeviceCMYK\n{ dup 0 mul exch dup 0.2 mul exch dup 0.8 mul exch 0.1 mul}\n"
         "] setcolorspace\n1 setcolor\n"},
        {"both substitutes: RGB wins", spot("Blue", bothSubstitutes()),
         "[/Separation \n/Blue\n/DeviceRGB\n"
         "{ dup 1 mul 1 exch sub exch dup 1 mul 1 exch sub exch 0 mul 1 exch sub}\n"
         "] setcolorspace\n1 setcolor\n"},
        {"a tint is the operand of setcolor",
         SmartPtr<Color>(new SpotColor(Core::String("Gold"), ColorSubstitute::fromCMYK(0, 0.2, 0.8, 0.1), 0.25f)),
         "[/Separation \n/Gold\n/DeviceCMYK\n{ dup 0 mul exch dup 0.2 mul exch dup 0.8 mul exch 0.1 mul}\n"
         "] setcolorspace\n0.25 setcolor\n"},
        {"no substitute: a black alternate", spot("Unknown", ColorSubstitute()),
         "[/Separation \n/Unknown\n/DeviceGray\n{ 1 exch sub}\n] setcolorspace\n1 setcolor\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filledWith(c.color), c.block + filledRectangle) << c.name;
}

// Plain names become a literal with a slash; an empty name, or one with a space, delimiter,
// control or non-ASCII character, becomes a string that cvn converts. In the string, parentheses
// and backslashes are escaped, and control and non-ASCII bytes turn octal: U+00FC is C3 BC in
// UTF-8, hence \303\274. Name#20 stays as it is, because #20 is an escape in PDF names but not in
// PostScript ones.
TEST(PSColorSpot, NameIsOnePostScriptNameTokenThatKeepsEveryByte)
{
    const struct {
        const char16_t* name;
        const char* token;
    } cases[] = {
        {u"Gold", "/Gold"},
        {u"PANTONE_286_C", "/PANTONE_286_C"},
        {u"Name#20", "/Name#20"},
        {u"Brand Blue", "(Brand Blue) cvn"},
        {u"A/B", "(A/B) cvn"},
        {u"50%", "(50%) cvn"},
        {u"a(b)c\\", "(a\\(b\\)c\\\\) cvn"},
        {u"[x]{y}<z>", "([x]{y}<z>) cvn"},
        {u"Tab\there\n", "(Tab\\011here\\012) cvn"},
        {u"Gr\u00fcn", "(Gr\\303\\274n) cvn"},
        {u"", "() cvn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PSSpotColorName::token(Core::String(c.name)), c.token) << Core::String(c.name).toUTF8();
}

// Unlike the fill operators, the array keeps the exact quotient: 10 / 256 is 0.0390625 here but
// 0.039 in a fill. A spot colour gives an empty string.
TEST(PSColorArray, ComponentsForShadingFunctions)
{
    const struct {
        SmartPtr<Color> color;
        const char* array;
    } cases[] = {
        {SmartPtr<Color>(new CMYKColor(0, 0.5, 1, 0.25)), "[0 0.5 1 0.25]"},
        {SmartPtr<Color>(new RGBColor(255, 0, 128)), "[1 0 0.5]"},
        {SmartPtr<Color>(new RGBColor(10, 20, 30)), "[0.0390625 0.078125 0.1171875]"},
        {SmartPtr<Color>(new GrayScaleColor(128)), "[0.5]"},
        {SmartPtr<Color>(new GrayScaleColor(255)), "[1]"},
        {spot("Gold", ColorSubstitute::fromRGB(1, 2, 3)), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PSColorWriter::colorToArray(c.color).toUTF8(), c.array);
}

// A brush of the other kind, or one without colour, still leaves its path and f in the output,
// only without a colour line. An unhandled kind throws, be it a brush met while drawing or a
// colour given straight to the writer.
TEST(PSColorBrush, KindsThatPaintNothingAndKindsThatCannotBe)
{
    EXPECT_EQ(filledWithBrush(SmartPtr<Brush>(new KindBrush(BrushTypeOther))), filledRectangle);
    EXPECT_EQ(filledWithBrush(SmartPtr<Brush>(new SolidColorBrush(nullptr))), filledRectangle)
        << "a brush without colour";
    EXPECT_EQ(filledWithBrush(nullptr), "") << "no fill and no stroke: nothing to paint";
    EXPECT_THROW(filledWithBrush(SmartPtr<Brush>(new KindBrush(9))), Core::UnreacheableCodeException);
    EXPECT_THROW(colorBytes(UnknownColor()), Core::UnreacheableCodeException);
}

// Eight cells of 50 fill the page width of 400 exactly, so a further case needs a wider page. The
// expected values follow the written decimals: 200 becomes 0.781, and 0.781 * 255 is about 199.
// The mixed CMYK colour has red 1 - (0.2 + 0.1) = 0.7, or 179, and the spot colour with that
// substitute must match it.
TEST(PSColorRender, CentreOfAFilledShapeShowsItsColour)
{
    ColorSubstitute cmykSubstitute = ColorSubstitute::fromCMYK(0.2, 0.4, 0, 0.1);
    const struct {
        const char* name;
        SmartPtr<Color> color;
        kvpsTest::Rgb expected;
    } cases[] = {
        {"grey", SmartPtr<Color>(new GrayScaleColor(128)), {128, 128, 128}},
        {"white over black", SmartPtr<Color>(new GrayScaleColor(255)), {255, 255, 255}},
        {"RGB", SmartPtr<Color>(new RGBColor(200, 30, 60)), {199, 30, 60}},
        {"full RGB", SmartPtr<Color>(new RGBColor(255, 0, 255)), {255, 0, 255}},
        // Ghostscript's plain conversion (UseFastColor): each channel is 1 - min(1, ink + black).
        {"CMYK", SmartPtr<Color>(new CMYKColor(0, 1, 1, 0)), {255, 0, 0}},
        {"CMYK mixed", SmartPtr<Color>(new CMYKColor(0.2, 0.4, 0, 0.1)), {179, 128, 230}},
        {"spot, RGB substitute", spot("Brand Blue", ColorSubstitute::fromRGB(0, 90, 200)), {0, 90, 199}},
        {"spot, CMYK substitute", spot("Lilac", cmykSubstitute), {179, 128, 230}},
    };
    const kvpsTest::Raster page = kvpsTest::rendered(
        [&](PSDocument& document) {
            document.setStroke(nullptr);
            // The black backdrop lets the white ellipse be told from bare paper.
            document.setFill(brushOf(new GrayScaleColor(0)));
            document.drawRectangle(0, 0, 400, 100, 0, 0);
            float x = 0;
            for (const auto& c : cases) {
                document.setFill(SmartPtr<Brush>(new SolidColorBrush(c.color)));
                // x is the left edge of the cell, so x + 25 is the middle that is sampled below.
                document.drawEllipse(x + 25, 50, 20, 20);
                x += 50;
            }
        },
        SizeF(400, 100), {"-dUseFastColor"});
    ASSERT_GT(page.width, 0);
    float x = 25;
    for (const auto& c : cases) {
        EXPECT_TRUE(kvpsTest::near(page.at(x, 50), c.expected))
            << c.name << ": " << kvpsTest::colourAt(page, x, 50) << ", expected " << kvpsTest::describe(c.expected);
        x += 50;
    }
}

// The square of each ink is where its plate is inked.
size_t inkedSamples(const kvpsTest::Plate& plate)
{
    // Counts a sample with any ink, however light, so this measures area and not tint.
    return static_cast<size_t>(std::count_if(plate.ink.begin(), plate.ink.end(), [](uint8_t ink) { return ink != 0; }));
}

// The #20 form is looked for because PDF names write a space that way. At one sample per point,
// the 50 x 50 rectangle inks 2500 samples. An empty Cyan plate shows that the blue substitute was
// not painted in process inks.
TEST(PSColorSeparation, SpotColourWithASpaceInksAPlateOfExactlyItsName)
{
    const std::string bytes = kvpsTest::pageBytes(PSSettings(), SizeF(100, 100), [](PSDocument& document) {
        document.setTransform(Matrix());
        document.setStroke(nullptr);
        document.setFill(brushOf(new SpotColor(Core::String("Brand Blue"), ColorSubstitute::fromRGB(0, 0, 255))));
        document.drawRectangle(10, 10, 50, 50, 0, 0);
        document.setFill(
            brushOf(new SpotColor(Core::String("Cool (Grey) 5"), ColorSubstitute::fromCMYK(0, 0, 0, 0.5))));
        // The two rectangles do not overlap, so neither can take samples from the other's count.
        document.drawRectangle(70, 70, 20, 20, 0, 0);
    });
    const kvpsTest::SeparationResult result = kvpsTest::separate(bytes);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.plates.count("Brand#20Blue"), 0u);
    ASSERT_EQ(result.plates.count("Brand Blue"), 1u) << "no plate named Brand Blue";
    ASSERT_EQ(result.plates.count("Cool (Grey) 5"), 1u) << "no plate named Cool (Grey) 5";
    EXPECT_EQ(inkedSamples(result.plates.at("Brand Blue")), 50u * 50u);
    EXPECT_EQ(inkedSamples(result.plates.at("Cool (Grey) 5")), 20u * 20u);
    EXPECT_EQ(inkedSamples(result.plates.at("Cyan")), 0u);
}

// Full and half tint of one ink side by side: the half square carries half the full one's ink
// on the ink's own plate.
TEST(PSColorSeparation, HalfTintInksItsPlateAtHalf)
{
    // Both fills share name and substitute and differ only in tint, so they must land on one
    // plate.
    const std::string bytes = kvpsTest::pageBytes(PSSettings(), SizeF(100, 100), [](PSDocument& document) {
        document.setTransform(Matrix());
        document.setStroke(nullptr);
        document.setFill(brushOf(new SpotColor(Core::String("Ink"), ColorSubstitute::fromRGB(0, 0, 255))));
        document.drawRectangle(10, 10, 30, 30, 0, 0);
        document.setFill(brushOf(new SpotColor(Core::String("Ink"), ColorSubstitute::fromRGB(0, 0, 255), 0.5f)));
        document.drawRectangle(60, 10, 30, 30, 0, 0);
    });
    const kvpsTest::SeparationResult result = kvpsTest::separate(bytes);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.plates.count("Ink"), 1u) << "no plate named Ink";
    const kvpsTest::Plate& plate = result.plates.at("Ink");
    EXPECT_EQ(plate.inkAt(25, 25), 255) << "full tint";
    // Half of 255 falls between two byte values, so an exact comparison could not hold.
    EXPECT_NEAR(plate.inkAt(75, 25), 127.5, 2) << "half tint";
    EXPECT_EQ(plate.inkAt(50, 25), 0) << "between the squares";
    EXPECT_EQ(inkedSamples(plate), 2u * 30u * 30u);
}
