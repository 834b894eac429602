/*
 * Draws images into a one-page document and checks the bytes written. The data of an image is
 * stored under a name that ends in a key made from its identifier and an index, and the page holds
 * a placement that calls such a name. The tests follow this path from the key and the sharing of
 * data through the placement to the text for base-85, palette and one-bit images. The last ones
 * cover input that is refused or draws nothing.
 */
#include "image/PSImageTestSupport.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "image/PSImageEncodeType.h"

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsImageTest::keyOf;
using kvpsImageTest::occurrences;
using kvpsImageTest::rasterImage;

namespace {

PSSettings levelSettings(int level)
{
    PSSettings settings;
    settings.languageLevel = level;
    return settings;
}

// Neither size nor pixels go into the key, so images meant to stay apart in one document need
// different identifiers.
SmartPtr<Image> rgbImage(int width, int height, const char* identifier = "rgb")
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = static_cast<uint8_t>(k * 37);
    return rasterImage(width, height, ColorSpace::rgb(), std::move(pixels), {}, identifier);
}

std::string drawnPage(const std::function<void(PSDocument&)>& draw, int level = 2)
{
    return kvpsTest::pageBytes(levelSettings(level), SizeF(300, 300), draw);
}

// A colour space of a kind that no image can be drawn in.
class KindSpace : public ColorSpace {
public:
    explicit KindSpace(int kind) : kind(kind) {}
    int getColorSpaceType() const override { return kind; }
    // With one component, the single byte of a 1 by 1 image is enough, so the refusal comes from
    // the kind and not from missing pixels.
    int getComponentCount() const override { return 1; }

private:
    int kind;
};

} // namespace

TEST(PSImageKey, DigestOfIdentifierAndIndex)
{
    // MD5("photo_0") and MD5("a_0") in Base64; the second has slashes, which the name escapes.
    EXPECT_EQ(keyOf(rgbImage(1, 1, "photo")), "shzXAopM04oEhwmY5x8GKw==");
    EXPECT_EQ(keyOf(rgbImage(1, 1, "photo"), 1), "FKl4sLPABvfB86SbFhzYfg==");
    // Each #2f is one escaped slash; unescaped, the key has the 24 characters that Base64 gives
    // for 16 bytes.
    EXPECT_EQ(keyOf(rgbImage(1, 1, "a")), "apJ1t#2flm5F#2f7M0kuNYyN#2fw==");
}

TEST(PSImageKey, SameKeySharesOneResourceAndAnotherIndexMakesTwo)
{
    const SmartPtr<Image> image = rgbImage(2, 2, "shared");
    // A separate object with the same identifier: the key decides about sharing, not the pointer.
    // The data is written once and both draws call it.
    const SmartPtr<Image> twin = rgbImage(2, 2, "shared");
    const std::string once = drawnPage([&](PSDocument& document) {
        document.drawImage(image, 0, 0, 2, 2, 0);
        document.drawImage(twin, 10, 10, 2, 2, 0);
    });
    EXPECT_EQ(occurrences(once, "/ImageData_"), 1u);
    EXPECT_EQ(occurrences(once, "Img_" + keyOf(image) + " execform"), 2u);

    const std::string twice = drawnPage([&](PSDocument& document) {
        document.drawImage(image, 0, 0, 2, 2, 0);
        document.drawImage(image, 10, 10, 2, 2, 1);
    });
    EXPECT_EQ(occurrences(twice, "/ImageData_"), 2u);
    EXPECT_NE(twice.find("Img_" + keyOf(image, 1) + " execform"), std::string::npos);
}

TEST(PSImageDocument, PlacementLines)
{
    const SmartPtr<Image> image = rgbImage(200, 100);
    struct Case {
        float x, y;
        const char* translate;
    };
    // The position is cut toward zero, not rounded down: 10.7 becomes 10, -0.9 becomes 0 and -3.5
    // becomes -3.
    const Case cases[] = {{10.7f, 20.2f, "10 20 translate"}, {-0.9f, -3.5f, "0 -3 translate"}};
    for (const Case& c : cases) {
        const std::string page = kvpsTest::drawnBytes(drawnPage([&](PSDocument& document) {
            document.setTransform(Matrix(2, 0, 0, 2, 5, 6));
            document.drawImage(image, c.x, c.y, 0, 0, 0);
        }));
        // The page is 300 high and its y axis is turned over, so the offset 6 becomes 300 - 6 =
        // 294 and the scale 2 becomes -2. The image is scaled by its own 200 by 100 although zeros
        // are passed as the size.
        EXPECT_EQ(page, std::string("q\r\n[2 0 0 -2 5 294] cm\r\n") + c.translate + "\r\n200 100 scale\r\nImg_"
                            + keyOf(image) + " execform\r\nQ\r\n");
    }
}

TEST(PSImageDocument, AsciiEightyFiveResourceBytes)
{
    const SmartPtr<Image> image = rasterImage(2, 1, ColorSpace::rgb(), {255, 0, 0, 0, 0, 255});
    const std::string key = keyOf(image);
    const std::string document = drawnPage([&](PSDocument& d) { d.drawImage(image, 0, 0, 2, 1, 0); });
    // The 6 counts the decoded bytes, two pixels of three. They split into FF000000, written
    // rr<$!, and a tail of 00FF, written !<3. PaintProc sets i to 0, and DataSource hands out
    // element i of the data array and steps i, so each use of the form starts at the first
    // element.
    const std::string expected =
        "/ImageData_" + key + "\n\r\ncurrentfile\n/ASCII85Decode filter 6 CreateDataArray\r\n" + "rr<$!!<3~>\r"
        + "def\r\n/Img_" + key + " <<\r\n/FormType 1\r\n/BBox [0 0 2 1]\r\n"
        + "/Matrix [1 0 0 1 0 0]\n/PaintProc\n{\npop\nuserdict /i 0 put\r\n/DeviceRGB setcolorspace\r\n"
        + "<<\n/ImageType 1\r\n/Width 2\n/Height 1 \r\n/BitsPerComponent 8\r\n/Decode [0 1 0 1 0 1]\r\n"
        + "/Interpolate false\r\n/DataSource {\r\nImageData_" + key + " i get\r\n/i i 1 add store} bind\r\n"
        + "/ImageMatrix [2 0 0 1 0 0]\r\n>> image\n} bind\n>>\ndef\r\n";
    EXPECT_NE(document.find(expected), std::string::npos) << document;
    EXPECT_EQ(occurrences(document, "/CreateDataArray\n"), 1u);
    EXPECT_LT(document.find("/CreateDataArray"), document.find("/ImageData_"));
}

TEST(PSImageDocument, NoImagesNoImageText)
{
    const std::string document = drawnPage([](PSDocument&) {});
    EXPECT_EQ(document.find("CreateDataArray"), std::string::npos);
    EXPECT_EQ(document.find("Img_"), std::string::npos);
}

TEST(PSImageDocument, PaletteLinesAndHival)
{
    std::vector<SmartPtr<Color>> three = {Core::make<RGBColor>(255, 0, 0), Core::make<RGBColor>(0, 255, 0),
                                          Core::make<RGBColor>(0, 0, 255)};
    const SmartPtr<Image> small = rasterImage(3, 1, kvpsImageTest::paletteOf(three), {0, 1, 2});
    // The number after /DeviceRGB is the highest index, one less than the count of entries: 2 for
    // three colours.
    EXPECT_NE(drawnPage([&](PSDocument& d) {
                  d.drawImage(small, 0, 0, 3, 1, 0);
              }).find("[/Indexed /DeviceRGB 2\n<\r\nFF0000 00FF00 0000FF >\n] setcolorspace\r\n"),
              std::string::npos);

    // The red value wraps at 256: entry 255 is FF0000 and entry 256 is 000000 again, so these two
    // side by side would show that a 257th entry had been written.
    std::vector<SmartPtr<Color>> many;
    for (int k = 0; k < 300; ++k)
        many.push_back(Core::make<RGBColor>(static_cast<uint8_t>(k), 0, 0));
    const SmartPtr<Image> large = rasterImage(3, 1, kvpsImageTest::paletteOf(many), {0, 1, 255});
    const std::string document = drawnPage([&](PSDocument& d) { d.drawImage(large, 0, 0, 3, 1, 0); });
    EXPECT_NE(document.find("[/Indexed /DeviceRGB 255\n<\r\n"), std::string::npos);
    EXPECT_NE(document.find("FE0000 FF0000 >\n] setcolorspace"), std::string::npos);
    EXPECT_EQ(document.find("FF0000 000000"), std::string::npos) << "entries past 256 are left out";
    // getline cuts at \n only, so a trailing \r counts and 256 leaves 255 characters of text. At
    // seven characters each, 256 entries need line breaks to stay within that.
    std::istringstream lines(document);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 256u) << line.substr(0, 40);
}

TEST(PSImageDocument, OneBitImageNameHoldsItsSampleString)
{
    const SmartPtr<Image> image = rasterImage(16, 1, ColorSpace::oneBit(), {0xF0, 0x0F});
    const std::string key = keyOf(image);
    const std::string document = drawnPage([&](PSDocument& d) { d.drawImage(image, 0, 0, 16, 1, 0); });
    EXPECT_NE(document.find("/Img_" + key + "\n<F00F> def\r\n"), std::string::npos);
    EXPECT_EQ(occurrences(document, "/Img_" + key), 1u) << "nothing redefines the string";
    EXPECT_EQ(document.find("/ImageData_"), std::string::npos);
    // Width, height and one bit per sample come first. The procedure in braces pushes the string
    // held by the name, so no form is executed.
    EXPECT_NE(kvpsTest::drawnBytes(document).find("16 1 scale\r\n16 1 1 [16 0 0 1 0 0]{Img_" + key + "} image\r\n"),
              std::string::npos);
}

TEST(PSImageDocument, RefusedImagesWriteAndRegisterNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        SmartPtr<Image> image;
        float x;
        int expectedCode;
    };
    // The short cases lack exactly one byte: 4 x 4 RGB needs 48, 2 x 1 CMYK 8 and 2 x 2 alpha 4.
    // Nine one-bit pixels take two bytes a row, so two rows need 4.
    const Case cases[] = {
        {"null colour space", rasterImage(1, 1, nullptr, {0}), 0, 41004},
        {"undrawable space", rasterImage(1, 1, Core::make<UndrawableColorSpace>(), {0}), 0, 41004},
        {"separation kind", rasterImage(1, 1, Core::make<KindSpace>(ColorSpaceSeparation), {0}), 0, 41004},
        {"kind none", rasterImage(1, 1, Core::make<KindSpace>(ColorSpaceNone), {0}), 0, 41004},
        {"pixels short", rasterImage(4, 4, ColorSpace::rgb(), std::vector<uint8_t>(47)), 0, Core::InvalidArgumentCode},
        {"CMYK pixels short", rasterImage(2, 1, ColorSpace::cmyk(), std::vector<uint8_t>(7)), 0,
         Core::InvalidArgumentCode},
        {"alpha short", rasterImage(2, 2, ColorSpace::gray(), {1, 2, 3, 4}, {9, 9, 9}), 0, Core::InvalidArgumentCode},
        {"one-bit rows short", rasterImage(9, 2, ColorSpace::oneBit(), {0, 0, 0}), 0, Core::InvalidArgumentCode},
        {"negative size", rasterImage(-1, 3, ColorSpace::gray(), {}), 0, Core::InvalidArgumentCode},
        {"position not finite", rgbImage(1, 1), nan, Core::InvalidArgumentCode},
        {"empty palette", rasterImage(1, 1, kvpsImageTest::paletteOf({}), {0}), 0, Core::NotImplementedCode},
        {"palette not RGB", rasterImage(1, 1, kvpsImageTest::paletteOf({Core::make<GrayScaleColor>(3)}), {0}), 0,
         Core::NotImplementedCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int code = 0;
        const std::string document = drawnPage([&](PSDocument& d) {
            // Caught inside the callback, so that the page is still finished and its bytes can be
            // examined; code stays 0 if nothing is thrown.
            try {
                d.drawImage(c.image, c.x, 0, 1, 1, 0);
            } catch (const Core::Exception& error) {
                code = error.getCode();
            }
        });
        EXPECT_EQ(code, c.expectedCode);
        EXPECT_EQ(kvpsTest::drawnBytes(document), "");
        // A document without images lacks this procedure, so finding it would mean that the
        // refused image had left a resource behind.
        EXPECT_EQ(document.find("CreateDataArray"), std::string::npos);
    }
    SmartPtr<Core::IO::MemoryStream> output(new Core::IO::MemoryStream);
    SmartPtr<PSDocument> document(new PSDocument(output.get(), PSSettings()));
    document->startPage(SizeF(10, 10));
    EXPECT_THROW(document->drawImage(nullptr, 0, 0, 1, 1, 0), Core::NullPointerException);
}

TEST(PSImageDocument, EmptyImageDrawsNothing)
{
    // A width of zero needs no pixels and is no error, unlike the negative width in the refusal
    // table.
    const std::string document =
        drawnPage([](PSDocument& d) { d.drawImage(rasterImage(0, 5, ColorSpace::rgb(), {}), 0, 0, 0, 0, 0); });
    EXPECT_EQ(kvpsTest::drawnBytes(document), "");
    EXPECT_EQ(document.find("Img_"), std::string::npos);
}

TEST(PSImageDocument, UnknownEncodingIsRefusedBeforeWriting)
{
    SmartPtr<Core::IO::MemoryStream> stream(new Core::IO::MemoryStream);
    // The constructor itself refuses the value 6, so a bad encoding cannot leave a half-written
    // resource in the stream.
    EXPECT_THROW(PSImageResourceWriter(stream, static_cast<ImageEncodeType>(6)), Core::UnreacheableCodeException);
    EXPECT_TRUE(stream->data().empty());
}
