/*
 * Draws raster images into PostScript documents, renders them and compares colours at pixel
 * centres. Most tests run at language levels 2 and 3, while the encoding test assembles its own
 * program around resources from arrayResources. The simple colour cases go through renderImages
 * and pixelAt, which share one fixed placement; the others set their own transform and work out
 * page positions from it. Several also count "/Img_" in the document text, to show that an image
 * used more than once is stored once.
 */
#include "image/PSImageTestSupport.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include "image/PSImageEncodeType.h"

#include <functional>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsImageTest::keyOf;
using kvpsImageTest::rasterImage;
using kvpsTest::Rgb;

namespace {

const Rgb white{255, 255, 255};
const Rgb black{0, 0, 0};
const Rgb red{255, 0, 0};
const Rgb green{0, 255, 0};
const Rgb blue{0, 0, 255};

// Ghostscript converts CMYK through its default profile, so ink is judged by its kind.
bool looksCyan(const Rgb& c)
{
    return c.r < 40 && c.g > 140 && c.b > 200;
}
bool looksDark(const Rgb& c)
{
    return c.r < 60 && c.g < 60 && c.b < 60;
}

// Every image below is drawn at (1, 2) under a transform that scales by 20 and moves by (30,
// 40): pixel (i, j) covers the page square from 20 (1 + i) + 30, 20 (2 + j) + 40, 20 points wide.
constexpr float cell = 20;
// Position 1 scaled by 20 plus 30 gives 50 across, and position 2 scaled by 20 plus 40 gives 80
// down. These must follow the numbers in renderImages.
constexpr float left = 50;
constexpr float top = 80;

Rgb pixelAt(const kvpsTest::Raster& page, int i, int j)
{
    // Pixel (0, 0) is read at (60, 90), the middle of its 20-point square, so blending at the
    // edges does not reach it.
    return page.at(left + cell * (static_cast<float>(i) + 0.5f), top + cell * (static_cast<float>(j) + 0.5f));
}

// Images passed together would be drawn over one another at the same place, so the tests pass one
// per call. The 400-point page has room for the widest, 16 pixels, which ends at 50 + 16 * 20 =
// 370.
std::vector<kvpsTest::Raster> renderImages(int level, const std::vector<SmartPtr<Image>>& images)
{
    PSSettings settings;
    settings.languageLevel = level;
    const std::string document = kvpsTest::pageBytes(settings, SizeF(400, 300), [&](PSDocument& d) {
        d.setTransform(Matrix(cell, 0, 0, cell, 30, 40));
        for (const SmartPtr<Image>& image : images)
            d.drawImage(image, 1, 2, 0, 0, 0);
    });
    return kvpsTest::renderOrFail(document);
}

class PSImagePixels : public testing::TestWithParam<int> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(PSImage, PSImagePixels, testing::Values(2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_P(PSImagePixels, RgbGreyAndIndexedLandWhereTheTransformPutsThem)
{
    struct Case {
        const char* name;
        SmartPtr<Image> image;
        std::vector<Rgb> expected; // pixels of a 2 x 2 image, rows from the top
    };
    const SmartPtr<ColorSpace> palette = kvpsImageTest::paletteOf(
        {Core::make<RGBColor>(255, 0, 0), Core::make<RGBColor>(0, 255, 0), Core::make<RGBColor>(0, 0, 255)});
    // Transparent pixels are expected as blended with white paper. Green at alpha 128 keeps its
    // full green, while red and blue rise to 255 - 128 = 127. At alpha 0 the stored colour must
    // vanish, so the blue pixel is expected to be white.
    const Case cases[] = {
        {"RGB",
         rasterImage(2, 2, ColorSpace::rgb(), {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}),
         {red, green, blue, white}},
        {"grey", rasterImage(2, 2, ColorSpace::gray(), {0, 255, 128, 0}), {black, white, {128, 128, 128}, black}},
        // Index 200 points past the palette and shows its last entry.
        {"indexed", rasterImage(2, 2, palette, {2, 1, 0, 200}), {blue, green, red, blue}},
        {"RGB with alpha",
         rasterImage(2, 2, ColorSpace::rgb(), {255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0}, {255, 0, 255, 128}),
         {red, white, black, {127, 255, 127}}},
        {"indexed with alpha", rasterImage(2, 2, palette, {0, 1, 2, 0}, {0, 255, 255, 0}), {white, green, blue, white}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<kvpsTest::Raster> pages = renderImages(GetParam(), {c.image});
        ASSERT_EQ(pages.size(), 1u);
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                const Rgb seen = pixelAt(pages[0], i, j);
                // The expected colours are stored row by row, two to a row, so pixel (1, 1) is
                // entry 2 * 1 + 1 = 3.
                EXPECT_TRUE(kvpsTest::near(seen, c.expected[static_cast<size_t>(2 * j + i)]))
                    << i << "," << j << ": " << kvpsTest::describe(seen);
            }
        }
        // Nothing outside the four cells.
        EXPECT_FALSE(pages[0].hasInk(0, 0, 400, top - 1));
        // The image ends at 90 across and 120 down. A point of slack is left at its borders so
        // that an edge pixel rounded outwards does not count as ink.
        EXPECT_FALSE(pages[0].hasInk(0, 0, left - 1, 300));
        EXPECT_FALSE(pages[0].hasInk(left + 2 * cell + 1, 0, 400, 300));
        EXPECT_FALSE(pages[0].hasInk(0, top + 2 * cell + 1, 400, 100));
    }
}

TEST_P(PSImagePixels, CmykInkAndTransparentCmykStaysWhite)
{
    // Four bytes per pixel in the order cyan, magenta, yellow, black: the first pixel is full
    // cyan, the second black ink alone.
    const SmartPtr<Image> opaque = rasterImage(2, 1, ColorSpace::cmyk(), {255, 0, 0, 0, 0, 0, 0, 255});
    const std::vector<kvpsTest::Raster> plain = renderImages(GetParam(), {opaque});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_TRUE(looksCyan(pixelAt(plain[0], 0, 0))) << kvpsTest::describe(pixelAt(plain[0], 0, 0));
    EXPECT_TRUE(looksDark(pixelAt(plain[0], 1, 0))) << kvpsTest::describe(pixelAt(plain[0], 1, 0));

    // The first pixel has full ink in the four channels but alpha 0, so it would come out dark if
    // the alpha were ignored.
    const SmartPtr<Image> transparent =
        rasterImage(2, 1, ColorSpace::cmyk(), {255, 255, 255, 255, 0, 0, 0, 255}, {0, 255}, "cmyk alpha");
    const std::vector<kvpsTest::Raster> flattened = renderImages(GetParam(), {transparent});
    ASSERT_EQ(flattened.size(), 1u);
    EXPECT_EQ(pixelAt(flattened[0], 0, 0), white) << kvpsTest::describe(pixelAt(flattened[0], 0, 0));
    EXPECT_TRUE(looksDark(pixelAt(flattened[0], 1, 0)));
}

TEST_P(PSImagePixels, OneBitImage)
{
    // Sixteen pixels per row, 1 white and 0 black: row 0 is white, black, white in fours and
    // eights; row 1 the opposite.
    const SmartPtr<Image> image = rasterImage(16, 2, ColorSpace::oneBit(), {0xF0, 0x0F, 0x0F, 0xF0});
    const std::vector<kvpsTest::Raster> pages = renderImages(GetParam(), {image});
    ASSERT_EQ(pages.size(), 1u);
    // The columns sit on both sides of the changes at 3/4 and 11/12 and at the two ends, so a row
    // shifted by a single bit would be noticed.
    const int columns[] = {0, 3, 4, 11, 12, 15};
    const bool whiteInRow0[] = {true, true, false, false, true, true};
    for (size_t k = 0; k < std::size(columns); ++k) {
        EXPECT_EQ(pixelAt(pages[0], columns[k], 0), whiteInRow0[k] ? white : black) << columns[k];
        EXPECT_EQ(pixelAt(pages[0], columns[k], 1), whiteInRow0[k] ? black : white) << columns[k];
    }
}

TEST_P(PSImagePixels, ImageDrawnTwiceIsWrittenOnceAndShownTwice)
{
    PSSettings settings;
    settings.languageLevel = GetParam();
    const SmartPtr<Image> image = rasterImage(1, 1, ColorSpace::rgb(), {0, 0, 255});
    const std::string document = kvpsTest::pageBytes(settings, SizeF(200, 200), [&](PSDocument& d) {
        d.setTransform(Matrix(10, 0, 0, 10, 0, 0));
        d.drawImage(image, 1, 1, 0, 0, 0);
        // At scale 10 this copy covers 120 to 130 across and 150 to 160 down, and the first covers
        // 10 to 20 both ways. The points read below are their centres and a spot between them.
        d.drawImage(image, 12, 15, 0, 0, 0);
    });
    // The name carries a slash where the image is defined and none where it is used, so the count
    // is of stored images, not of drawings.
    EXPECT_EQ(kvpsImageTest::occurrences(document, "/Img_"), 1u);
    const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].at(15, 15), blue);
    EXPECT_EQ(pages[0].at(125, 155), blue);
    EXPECT_EQ(pages[0].at(60, 60), white);
}

TEST(PSImageEncodings, EveryEncodingRenders)
{
    // arrayResources keeps just the first image it meets under a key, so the two images need
    // different keys for both to be written.
    const SmartPtr<Image> rgb = rasterImage(2, 1, ColorSpace::rgb(), {255, 0, 0, 0, 0, 255}, {}, "rgb");
    const SmartPtr<Image> bits = rasterImage(8, 1, ColorSpace::oneBit(), {0x0F}, {}, "bits");
    const struct {
        const char* name;
        ImageEncodeType encodeType;
    } cases[] = {{"hexadecimal", ImageEncodeType::Hex},
                 {"ASCII85", ImageEncodeType::ASCII85},
                 {"Flate, hexadecimal", ImageEncodeType::FlateHex},
                 {"Flate, ASCII85", ImageEncodeType::FlateASCII85}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two resources are used in different ways: the RGB one is a form run by execform,
        // while the one-bit one is called from the data procedure of image and supplies its bytes.
        const std::string resources = kvpsImageTest::arrayResources(c.encodeType, {rgb, bits});
        // PostScript space, origin bottom left: the RGB image on 100..160 x 100..160, the bits
        // on 0..80 x 0..20.
        const std::string program = "%!PS-Adobe-3.0\n<< /PageSize [200 200] >> setpagedevice\n" + resources
                                    + "gsave 100 100 translate 60 60 scale Img_" + keyOf(rgb) + " execform grestore\n"
                                    + "gsave 80 20 scale 8 1 1 [8 0 0 1 0 0] {Img_" + keyOf(bits) + "} image grestore\n"
                                    + "count 0 ne { (stack not empty) = stackunderflow } if showpage\n";
        // The count test at the end of the program raises an error if a resource leaves an operand
        // on the stack, which the pixels alone would not reveal.
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(program);
        ASSERT_EQ(pages.size(), 1u);
        // Raster positions count from the top, so PostScript height 130 on the 200-point page is
        // read at 70, and height 10 at 190. The RGB halves meet at 130 across; the bits are 10
        // points wide, so 5 and 75 are the first and the last.
        EXPECT_EQ(pages[0].at(115, 70), red);
        EXPECT_EQ(pages[0].at(145, 70), blue);
        EXPECT_EQ(pages[0].at(5, 190), black);
        EXPECT_EQ(pages[0].at(75, 190), white);
    }
}

TEST_P(PSImagePixels, SixThousandByFiveThousandRgbRenders)
{
    constexpr int width = 6000;
    constexpr int height = 5000;
    // Three bytes for each of 30 million pixels make 90 million bytes, which are later moved into
    // the image rather than copied.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    for (size_t row = 0; row < height; ++row) {
        for (size_t column = 0; column < width; ++column) {
            uint8_t* pixel = &pixels[(row * width + column) * 3];
            // Blue fills the quarter from row 2500 and column 3000 on; the rest is red.
            const bool lowerRight = row >= height / 2 && column >= width / 2;
            pixel[0] = lowerRight ? 0 : 255;
            pixel[1] = 0;
            pixel[2] = lowerRight ? 255 : 0;
        }
    }
    const SmartPtr<Image> image = rasterImage(width, height, ColorSpace::rgb(), std::move(pixels), {}, "large");
    PSSettings settings;
    settings.languageLevel = GetParam();
    const std::string document = kvpsTest::pageBytes(settings, SizeF(600, 500), [&](PSDocument& d) {
        d.setTransform(Matrix(0.1f, 0, 0, 0.1f, 0, 0));
        d.drawImage(image, 0, 0, 0, 0, 0);
    });
    const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document, 9);
    ASSERT_EQ(pages.size(), 1u);
    // At scale 0.1 these points are pixels (1000, 1000), (5000, 4000) and (5000, 1000). The last
    // lies in the right half but above row 2500, so it proves that rows as well as columns are in
    // place.
    EXPECT_EQ(pages[0].at(100, 100), red);
    EXPECT_EQ(pages[0].at(500, 400), blue);
    EXPECT_EQ(pages[0].at(500, 100), red);
}

TEST_P(PSImagePixels, ImageInAFragmentIsWrittenOnceWithThePageImages)
{
    PSSettings settings;
    settings.languageLevel = GetParam();
    const SmartPtr<Image> image = rasterImage(2, 1, ColorSpace::rgb(), {255, 0, 0, 0, 0, 255}, {}, "in fragment");
    const std::string document = kvpsTest::pageBytes(settings, SizeF(200, 200), [&](PSDocument& d) {
        const SmartPtr<IOutputContext> fragment = d.createDocumentFragment(50, 50);
        // The fragment has its own scale of 10, so the 2 by 1 image covers 20 by 10 points in it;
        // the document's transform then only moves the fragment.
        fragment->setTransform(Matrix(10, 0, 0, 10, 0, 0));
        fragment->drawImage(image, 0, 0, 0, 0, 0);
        d.setTransform(Matrix(1, 0, 0, 1, 20, 30));
        d.drawDocumentFragment(fragment);
        d.setTransform(Matrix(1, 0, 0, 1, 120, 130));
        d.drawDocumentFragment(fragment);
        d.setTransform(Matrix(10, 0, 0, 10, 0, 0));
        // Position (10, 1) at scale 10 is (100, 10) on the page, the third place checked below.
        // This drawing is made on the page itself and must share the entry used in the fragment.
        d.drawImage(image, 10, 1, 0, 0, 0);
    });
    EXPECT_EQ(kvpsImageTest::occurrences(document, "/Img_"), 1u);
    const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
    ASSERT_EQ(pages.size(), 1u);
    // From each origin, 5 and 15 points across are the centres of the red and blue pixels. 25 is
    // past the image but, for the two fragment copies, still inside the 50-point fragment, which
    // must leave the paper white there.
    for (const auto& [x, y] : {std::pair{20.0f, 30.0f}, std::pair{120.0f, 130.0f}, std::pair{100.0f, 10.0f}}) {
        EXPECT_EQ(pages[0].at(x + 5, y + 5), red) << x << "," << y;
        EXPECT_EQ(pages[0].at(x + 15, y + 5), blue) << x << "," << y;
        EXPECT_EQ(pages[0].at(x + 25, y + 5), white) << x << "," << y;
    }
}

TEST_P(PSImagePixels, OneBitImageLongerThanAStringDrawnTwice)
{
    // 1024 x 600 pixels at one bit: 76,800 bytes, more than one string holds. Left half black,
    // right half white, and the lowest 100 rows inverted.
    constexpr int width = 1024;
    constexpr int height = 600;
    std::vector<uint8_t> rows(width / 8 * height);
    for (int y = 0; y < height; ++y) {
        // x counts bytes, 128 to a row, so width / 16 = 64 is the middle. The inequality of the
        // two tests flips the halves: byte 64 is white in row 499 and black in row 500.
        for (int x = 0; x < width / 8; ++x)
            rows[static_cast<size_t>(y * (width / 8) + x)] = (x >= width / 16) != (y >= 500) ? 0xFF : 0x00;
    }
    const SmartPtr<Image> image = rasterImage(width, height, ColorSpace::oneBit(), std::move(rows), {}, "wide bits");
    PSSettings settings;
    settings.languageLevel = GetParam();
    const std::string document = kvpsTest::pageBytes(settings, SizeF(300, 300), [&](PSDocument& d) {
        d.setTransform(Matrix(0.1f, 0, 0, 0.1f, 10, 10));
        d.drawImage(image, 0, 0, 0, 0, 0);
        // A copy measures 102.4 by 60 points, so the one at (10, 10) ends well before this one
        // begins at (150, 200).
        d.setTransform(Matrix(0.1f, 0, 0, 0.1f, 150, 200));
        d.drawImage(image, 0, 0, 0, 0, 0);
    });
    // The position among the strings is state that outlives one drawing, so the second copy comes
    // out right only if it begins with the first string again.
    EXPECT_NE(document.find("/Img_" + keyOf(image) + "_n 0 def"), std::string::npos) << "the strings in turn";
    const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
    ASSERT_EQ(pages.size(), 1u);
    for (const auto& [x, y] : {std::pair{10.0f, 10.0f}, std::pair{150.0f, 200.0f}}) {
        // Offsets 20 and 80 across are columns 200 and 800, in the left and right halves. Offset
        // 55 down is row 550, which starts at byte 70,400, past the 65,535 bytes a PostScript
        // string can hold, so its inverted colours must come from a later string.
        EXPECT_EQ(pages[0].at(x + 20, y + 20), black) << x;
        EXPECT_EQ(pages[0].at(x + 80, y + 20), white) << x;
        EXPECT_EQ(pages[0].at(x + 20, y + 55), white) << x;
        EXPECT_EQ(pages[0].at(x + 80, y + 55), black) << x;
    }
}
