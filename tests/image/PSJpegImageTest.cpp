/*
 * Checks that JPEG images keep their compressed data from construction to the finished PostScript
 * document. The header tests build a JpegImage and read its properties or expect an exception; the
 * resource test finds the encoded bytes in the document text. The rendering and separation tests
 * decode the same JPEG with libjpeg and compare the result with the page, pixel by pixel. photo
 * makes the input for most tests, and photoPage fixes the scale that centreOf relies on.
 */
#include "image/PSASCII85Encoder.h"
#include "image/PSImageTestSupport.h"
#include "support/Ghostscript.h"
#include "support/JpegFixture.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsImageTest::keyOf;
using kvpsTest::encodeJpeg;
using kvpsTest::JpegCoding;
using kvpsTest::photoSamples;

namespace {

// At 4 points a pixel the photo covers 192 by 128 points, which fits the 200 by 140 page of
// photoPage.
constexpr int photoWidth = 48;
constexpr int photoHeight = 32;
// Each JPEG pixel covers a square of this many points, from the page's top-left corner.
constexpr float pixelSize = 4;

// An empty decode leaves the choice to the JPEG header; a list given here replaces it.
SmartPtr<JpegImage> jpegOf(const std::vector<uint8_t>& jpeg, std::vector<float> decode = {})
{
    return Core::make<JpegImage>(jpeg, Core::String("photo"), std::move(decode));
}

// The marker is on by default, and with four components it makes the image's Decode inverted, so a
// test that wants plain CMYK has to turn it off.
std::vector<uint8_t> photo(int components, JpegCoding coding = JpegCoding::Baseline, bool adobeMarker = true)
{
    return encodeJpeg(photoWidth, photoHeight, components, photoSamples(photoWidth, photoHeight, components), coding,
                      adobeMarker);
}

std::string photoPage(int level, const SmartPtr<Image>& image)
{
    PSSettings settings;
    settings.languageLevel = level;
    return kvpsTest::pageBytes(settings, SizeF(200, 140), [&](PSDocument& document) {
        document.setTransform(Matrix(pixelSize, 0, 0, pixelSize, 0, 0));
        document.drawImage(image, 0, 0, 0, 0, 0);
    });
}

// The centre of JPEG pixel (i, j) on the page.
float centreOf(int index)
{
    // Pixel 0 is read at 2 points and pixel 47 at 190. This holds for both axes because photoPage
    // draws at the origin with equal scales.
    return pixelSize * (static_cast<float>(index) + 0.5f);
}

class PSJpegImage : public testing::TestWithParam<int> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(PSImage, PSJpegImage, testing::Values(2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(PSJpegImageHeader, SizeComponentsAndDecodeComeFromTheHeader)
{
    // Decode holds two numbers per component, hence two for grey and eight for CMYK. Both CMYK
    // photos are encoded from the same samples, so the marker alone turns 0 1 into 1 0.
    const struct {
        const char* name;
        std::vector<uint8_t> jpeg;
        int kind;
        std::vector<float> decode;
    } cases[] = {
        {"grey", photo(1), ColorSpaceGray, {0, 1}},
        {"RGB", photo(3), ColorSpaceRGB, {0, 1, 0, 1, 0, 1}},
        {"progressive RGB", photo(3, JpegCoding::Progressive), ColorSpaceRGB, {0, 1, 0, 1, 0, 1}},
        {"CMYK", photo(4, JpegCoding::Baseline, false), ColorSpaceCMYK, {0, 1, 0, 1, 0, 1, 0, 1}},
        {"Adobe CMYK is inverted", photo(4), ColorSpaceCMYK, {1, 0, 1, 0, 1, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        const SmartPtr<JpegImage> image = jpegOf(c.jpeg);
        EXPECT_EQ(image->getPixelSize(), (PixelSize{photoWidth, photoHeight})) << c.name;
        EXPECT_EQ(image->getColorSpace()->getColorSpaceType(), c.kind) << c.name;
        EXPECT_EQ(image->getDecode(), c.decode) << c.name;
        EXPECT_EQ(image->getJpegData(), c.jpeg) << c.name;
        // The image does not hold decoded pixels, so code that needs its content has to use the
        // JPEG data.
        EXPECT_TRUE(image->getPixelData().empty()) << c.name;
        EXPECT_FALSE(image->hasAlpha()) << c.name;
    }
    EXPECT_EQ(jpegOf(photo(1), {1, 0})->getDecode(), (std::vector<float>{1, 0})) << "a Decode given is kept";
}

TEST(PSJpegImageHeader, DamagedDataIsRefused)
{
    const std::vector<uint8_t> whole = photo(3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The two cuts at the end differ: one loses part of the scan, the other just the two bytes of
    // the end marker. Three components need six Decode numbers, so two are too few, while the NaN
    // list has the right length and fails on its value alone.
    const struct {
        const char* name;
        std::vector<uint8_t> jpeg;
        std::vector<float> decode;
    } cases[] = {
        {"empty", {}, {}},
        {"junk", std::vector<uint8_t>(200, 0x41), {}},
        {"cut in the header", std::vector<uint8_t>(whole.begin(), whole.begin() + 100), {}},
        {"cut in the scan", std::vector<uint8_t>(whole.begin(), whole.end() - 40), {}},
        {"no end marker", std::vector<uint8_t>(whole.begin(), whole.end() - 2), {}},
        {"decode too short", whole, {0, 1}},
        {"decode not finite", whole, {0, 1, 0, nan, 0, 1}},
    };
    // The exception has to come from the constructor, so damaged data never becomes an image that
    // could be drawn.
    for (const auto& c : cases)
        EXPECT_THROW(jpegOf(c.jpeg, c.decode), Core::InvalidArgumentException) << c.name;
}

// The JPEG bytes themselves reach the file, in ASCII85, read through DCTDecode, and the resource
// stays close to the size of the JPEG data.
TEST(PSJpegImageResource, CarriesTheJpegBytesUnchanged)
{
    const std::vector<uint8_t> jpeg = photo(3);
    const SmartPtr<Image> image = jpegOf(jpeg);
    for (const int level : {2, 3}) {
        const std::string document = photoPage(level, image);
        // The expected text is made with the encoder itself, so this test checks that the bytes
        // arrive whole and in place, not that ASCII85 is encoded correctly. finish has to run
        // before the stream is read, since it completes the text.
        SmartPtr<Core::IO::MemoryStream> expected(new Core::IO::MemoryStream);
        PSASCII85Encoder encoder(expected);
        encoder.encode(jpeg.data(), jpeg.size());
        encoder.finish();
        const std::string text(expected->data().begin(), expected->data().end());
        const std::string name = "Img_" + keyOf(image);
        // The number before CreateDataArray is the size of the JPEG data, not of the longer
        // ASCII85 text.
        const std::string data = "/ImageData_" + keyOf(image) + "\n\r\ncurrentfile\n/ASCII85Decode filter "
                                 + std::to_string(jpeg.size()) + " CreateDataArray\r\n";
        const size_t start = document.find(data);
        // The later steps count from start, so the test must stop here if the heading is not
        // found.
        ASSERT_NE(start, std::string::npos) << level;
        EXPECT_EQ(document.compare(start + data.size(), text.size(), text), 0) << level;
        // The search begins at start so that it finds the end of this resource and not an earlier
        // match.
        const size_t formEnd = document.find(">> image\n} bind\n>>\ndef\r\n", start);
        ASSERT_NE(formEnd, std::string::npos);
        const std::string resource = document.substr(start, formEnd - start);
        EXPECT_NE(resource.find("/DeviceRGB setcolorspace\r\n"), std::string::npos);
        EXPECT_NE(resource.find("/Decode [0 1 0 1 0 1]\r\n"), std::string::npos);
        EXPECT_NE(resource.find("} bind /DCTDecode filter\r\n"), std::string::npos);
        // ASCII85 writes five characters for four bytes, a factor of 1.25. The limit of 1.3 leaves
        // room for line breaks, and 2048 bytes allow for the PostScript around the data; pixels
        // stored uncompressed or as hexadecimal would be held against the same limit.
        EXPECT_LE(static_cast<double>(resource.size()), 1.3 * static_cast<double>(jpeg.size()) + 2048) << level;
        EXPECT_EQ(kvpsTest::occurrences(kvpsTest::drawnBytes(document), name + " execform"), 1u);
    }
}

// Grey and RGB JPEG, baseline and progressive, render as libjpeg decodes them.
TEST_P(PSJpegImage, RendersAsLibjpegDecodesIt)
{
    const struct {
        const char* name;
        int components;
        JpegCoding coding;
    } cases[] = {
        {"grey", 1, JpegCoding::Baseline},
        {"RGB", 3, JpegCoding::Baseline},
        {"progressive RGB", 3, JpegCoding::Progressive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> jpeg = photo(c.components, c.coding);
        const std::vector<uint8_t> decoded = kvpsTest::decodeJpeg(jpeg);
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(photoPage(GetParam(), jpegOf(jpeg)));
        ASSERT_EQ(pages.size(), 1u);
        int largest = 0;
        double total = 0;
        for (int j = 0; j < photoHeight; ++j) {
            for (int i = 0; i < photoWidth; ++i) {
                const kvpsTest::Rgb shown = pages[0].at(centreOf(i), centreOf(j));
                // Decoded samples are interleaved row by row: RGB pixel (1, 1) starts at (1 * 48 +
                // 1) * 3 = 147.
                const uint8_t* want = &decoded[(static_cast<size_t>(j) * photoWidth + i) * c.components];
                const int channels[3] = {shown.r, shown.g, shown.b};
                for (int k = 0; k < 3; ++k) {
                    // A grey JPEG has one sample per pixel, which the red, green and blue shown
                    // must match alike.
                    const int difference = std::abs(channels[k] - want[c.components == 1 ? 0 : k]);
                    largest = std::max(largest, difference);
                    total += difference;
                }
            }
        }
        // The two limits catch different errors. A shift of 5 in every channel would pass the
        // limit of 12 for a single value but fail the mean of 2.
        EXPECT_LE(largest, 12);
        EXPECT_LE(total / (3.0 * photoWidth * photoHeight), 2.0);
    }
}

// CMYK JPEG lands on the plates as libjpeg decodes it; the Adobe form holds inverted inks.
TEST(PSJpegImageSeparation, CmykAndInvertedAdobeCmykInkThePlatesAsDecoded)
{
    const char* plates[4] = {"Cyan", "Magenta", "Yellow", "Black"};
    for (const bool adobe : {false, true}) {
        SCOPED_TRACE(adobe ? "Adobe, inverted" : "plain CMYK");
        std::vector<uint8_t> samples = photoSamples(photoWidth, photoHeight, 4);
        // The samples are inverted before encoding so that both passes ask for the same inks: 200
        // is stored as 55, and the inverted Decode turns it back into 200.
        if (adobe) {
            for (uint8_t& sample : samples)
                sample = static_cast<uint8_t>(255 - sample);
        }
        const std::vector<uint8_t> jpeg = encodeJpeg(photoWidth, photoHeight, 4, samples, JpegCoding::Baseline, adobe);
        const std::vector<uint8_t> decoded = kvpsTest::decodeJpeg(jpeg);
        const kvpsTest::SeparationResult result = kvpsTest::separate(photoPage(3, jpegOf(jpeg)));
        ASSERT_EQ(result.error, "");
        int largest = 0;
        for (int k = 0; k < 4; ++k) {
            // The plate is checked first because at() throws for a missing name, which would hide
            // which plate was absent.
            ASSERT_EQ(result.plates.count(plates[k]), 1u) << plates[k];
            const kvpsTest::Plate& plate = result.plates.at(plates[k]);
            for (int j = 0; j < photoHeight; ++j) {
                for (int i = 0; i < photoWidth; ++i) {
                    const int stored = decoded[(static_cast<size_t>(j) * photoWidth + i) * 4 + k];
                    // The ink expected is worked out from what libjpeg returns, not from the
                    // original samples, so the loss from JPEG compression does not count as a
                    // difference.
                    const int ink = adobe ? 255 - stored : stored;
                    largest = std::max(largest, std::abs(plate.inkAt(centreOf(i), centreOf(j)) - ink));
                }
            }
        }
        EXPECT_LE(largest, 3);
    }
}
