/*
 * Checks how a one-bit image is drawn as a stencil in PostScript, first in the bytes written and
 * then in pixels rendered at language levels 2 and 3. The byte tests compare or search the
 * document text. The rendered tests build a page with maskedPage, whose callback draws the mask
 * over green, and read cell centres back with sampleAt. checkerMask holds the bits and sampleSet
 * states the same pattern as a formula, so a change to one needs the same change in the other.
 */
#include "image/PSImageTestSupport.h"
#include "paint/PSGradientBrushes.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsImageTest::keyOf;
using kvpsImageTest::rasterImage;
using kvpsTest::Rgb;
using kvpsTest::solid;

namespace {

const Rgb red{255, 0, 0};
const Rgb green{0, 255, 0};

// Four by four samples in a checker: 1 0 1 0 in rows 0 and 2, 0 1 0 1 in rows 1 and 3 (four
// pixels in the high bits of each row's byte).
SmartPtr<Image> checkerMask(const char* identifier = "mask")
{
    return rasterImage(4, 4, ColorSpace::oneBit(), {0xA0, 0x50, 0xA0, 0x50}, {}, identifier);
}

bool sampleSet(int i, int j)
{
    // Sample (0, 0) has an even sum and is set, as is the high bit of 0xA0; (0, 1) has an odd sum
    // and is clear, as is the high bit of 0x50.
    return (i + j) % 2 == 0;
}

// The mask is drawn at (0, 0) under a transform that scales by 40 and moves by (20, 20): sample
// (i, j) covers the page square from 20 + 40 i, 20 + 40 j, 40 points wide, over a green page.
constexpr float cell = 40;
// The mask spans 20 to 180 both ways, which leaves a green margin inside the 200-point square for
// the check outside the mask.
constexpr float origin = 20;

Rgb sampleAt(const kvpsTest::Raster& page, int i, int j)
{
    // Reading at the centre keeps clear of rounding at cell edges: sample 0 is read at 20 + 40 *
    // 0.5 = 40 and sample 3 at 160.
    return page.at(origin + cell * (static_cast<float>(i) + 0.5f), origin + cell * (static_cast<float>(j) + 0.5f));
}

std::string maskedPage(int level, const std::function<void(PSDocument&)>& drawMask)
{
    // The green square is drawn before the transform is set, so its 200 is in page points. Green
    // is still the current fill when drawMask runs, so the callback has to set its own fill or the
    // stencil would not show.
    return kvpsTest::unstrokedPage(
        [&](PSDocument& document) {
            document.setFill(solid(0, 255, 0));
            document.drawRectangle(0, 0, 200, 200, 0, 0);
            document.setTransform(Matrix(cell, 0, 0, cell, origin, origin));
            drawMask(document);
        },
        kvpsTest::level(level));
}

// The parameter is the PostScript language level, which the tests hand to maskedPage.
class PSImageMask : public testing::TestWithParam<int> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(PSImage, PSImageMask, testing::Values(2, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(PSImageMaskBytes, PlacedAsImagesAreWithTheStencilCallOfItsPolarity)
{
    const SmartPtr<Image> mask = checkerMask();
    for (const bool paintsSetSamples : {true, false}) {
        const std::string page = kvpsTest::drawnBytes(kvpsTest::unstrokedPage([&](PSDocument& document) {
            document.setFill(solid(255, 0, 0));
            document.setTransform(Matrix(2, 0, 0, 2, 5, 6));
            // The position loses its fraction towards zero: 10.7 becomes 10 and -0.9 becomes 0,
            // where rounding down would give -1.
            document.drawImageMask(mask, 10.7f, -0.9f, paintsSetSamples, 0);
        }));
        // The y axis is turned over: scale 2 becomes -2 and the offset of 6 from the top becomes
        // 194 from the bottom, 200 in sum. The boolean before the matrix is imagemask's polarity,
        // the one part that differs between the two passes.
        EXPECT_EQ(page, std::string("1 0 0 rg\r\nq\r\n[2 0 0 -2 5 194] cm\r\n10 0 translate\r\n4 4 scale\r\n4 4 ")
                            + (paintsSetSamples ? "true" : "false") + " [4 0 0 4 0 0]{Img_" + keyOf(mask)
                            + "} imagemask\r\nQ\r\n");
    }
}

// A mask is a one-bit image resource: drawn twice, and drawn as an image under the same key, it
// is written once.
TEST(PSImageMaskBytes, SharesTheResourceOfItsKey)
{
    const SmartPtr<Image> mask = checkerMask();
    const std::string document = kvpsTest::unstrokedPage([&](PSDocument& d) {
        d.setFill(solid(255, 0, 0));
        d.drawImageMask(mask, 0, 0, true, 0);
        // A second mask object with the same content and identifier falls under the same key, and
        // the other polarity does not change that.
        d.drawImageMask(checkerMask(), 10, 0, false, 0);
        d.drawImage(mask, 20, 0, 0, 0, 0);
        // Index 1 gives the same mask a different key, so a second resource is expected for it.
        d.drawImageMask(mask, 30, 0, true, 1);
    });
    // The slash and the data after the line break match the place where the resource is defined,
    // not the places where its name is used.
    EXPECT_EQ(kvpsTest::occurrences(document, "/Img_" + keyOf(mask) + "\n<"), 1u);
    EXPECT_EQ(kvpsTest::occurrences(document, "/Img_" + keyOf(mask, 1) + "\n<"), 1u);
    EXPECT_EQ(kvpsTest::occurrences(document, "} imagemask"), 3u);
}

TEST(PSImageMaskBytes, RefusedMasksWriteAndRegisterNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Nine one-bit pixels take two bytes per row, so two rows need four bytes and the three given
    // are too few. The NaN case uses a valid mask, so that the position alone is at fault.
    const struct {
        const char* name;
        SmartPtr<Image> mask;
        float x;
        int code;
    } cases[] = {
        {"an RGB image", rasterImage(1, 1, ColorSpace::rgb(), {0, 0, 0}), 0, Core::InvalidArgumentCode},
        {"a grey image", rasterImage(1, 1, ColorSpace::gray(), {0}), 0, Core::InvalidArgumentCode},
        {"rows short", rasterImage(9, 2, ColorSpace::oneBit(), {0, 0, 0}), 0, Core::InvalidArgumentCode},
        {"position not finite", checkerMask(), nan, Core::InvalidArgumentCode},
        {"no colour space", rasterImage(1, 1, nullptr, {0}), 0, 41004},
    };
    for (const auto& c : cases) {
        int code = 0;
        const std::string document = kvpsTest::unstrokedPage([&](PSDocument& d) {
            d.setFill(solid(255, 0, 0));
            // The exception is caught inside the callback so that the document is still finished
            // and its bytes can be searched.
            try {
                d.drawImageMask(c.mask, c.x, 0, true, 0);
            } catch (const Core::Exception& error) {
                code = error.getCode();
            }
        });
        EXPECT_EQ(code, c.code) << c.name;
        // Not even the fill colour may appear, although setFill came before the refused call: the
        // colour is written with a drawing, not when it is set.
        EXPECT_EQ(kvpsTest::drawnBytes(document), "") << c.name;
        EXPECT_EQ(document.find("/Img_"), std::string::npos) << c.name;
    }
    // Without paint nothing is drawn, and the mask is not registered.
    for (const SmartPtr<Brush>& fill : {SmartPtr<Brush>(), [] {
                                            // This lambda runs at once and supplies the second
                                            // kind of missing paint, a brush with opacity 0,
                                            // beside the null brush.
                                            SmartPtr<Brush> clear = solid(255, 0, 0);
                                            clear->setOpacity(0);
                                            return clear;
                                        }()}) {
        const std::string document = kvpsTest::unstrokedPage([&](PSDocument& d) {
            d.setFill(fill);
            d.drawImageMask(checkerMask(), 0, 0, true, 0);
        });
        EXPECT_EQ(kvpsTest::drawnBytes(document), "");
        EXPECT_EQ(document.find("/Img_"), std::string::npos);
    }
}

// Where the stencil paints, the fill shows; elsewhere the green below stays, in either polarity.
TEST_P(PSImageMask, EitherPolarityLeavesWhatIsBelowWhereItDoesNotPaint)
{
    for (const bool paintsSetSamples : {true, false}) {
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(maskedPage(GetParam(), [&](PSDocument& d) {
            d.setFill(solid(255, 0, 0));
            d.drawImageMask(checkerMask(), 0, 0, paintsSetSamples, 0);
        }));
        ASSERT_EQ(pages.size(), 1u);
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                // Comparing the two booleans covers both polarities: clear sample (1, 0) is
                // painted when paintsSetSamples is false, because false equals false.
                const bool painted = sampleSet(i, j) == paintsSetSamples;
                EXPECT_EQ(sampleAt(pages[0], i, j), painted ? red : green)
                    << "sample " << i << "," << j << (paintsSetSamples ? ", set samples paint" : ", unset paint");
            }
        }
        EXPECT_EQ(pages[0].at(10, 10), green) << "outside the mask";
    }
}

// Spot, gradient and pattern fills paint through the stencil, in the document and in a fragment.
TEST_P(PSImageMask, EveryKindOfFillPaintsThroughIt)
{
    const auto spotFill = [](PSDocument&) {
        return SmartPtr<Brush>(
            new SolidColorBrush(new SpotColor(Core::String("Magenta Ink"), ColorSubstitute::fromRGB(255, 0, 255))));
    };
    // Red at the mask's left edge, blue at its right, in the user space of the transform.
    const auto gradientFill = [](PSDocument&) { return kvpsTest::redToBlue(0, 4); };
    // The pattern's context comes from the document that will draw with it, which is why the fills
    // are functions of the document. The rectangle fills the whole 10 by 10 cell, so the pattern
    // shows as even blue wherever it is sampled.
    const auto patternFill = [](PSDocument& document) {
        SmartPtr<IOutputContext> cellContext = document.createPatternOutputContext(10, 10);
        cellContext->setStroke(nullptr);
        cellContext->setFill(solid(0, 0, 255));
        cellContext->drawRectangle(0, 0, 10, 10, 0, 0);
        return SmartPtr<Brush>(new PatternBrush(cellContext));
    };
    const struct {
        const char* name;
        std::function<SmartPtr<Brush>(PSDocument&)> fill;
        // The column matters for the gradient alone. Column 0 is read at 0.5 of 4, an eighth of
        // the way, giving about 223 red and 32 blue; column 2 is read at 2.5 of 4, giving about 96
        // red and 159 blue.
        std::function<bool(const Rgb&, int column)> paintedLooksRight;
    } cases[] = {
        {"spot", spotFill,
         [](const Rgb& c, int) {
             return kvpsTest::near(c, {255, 0, 255});
         }},
        {"gradient", gradientFill,
         [](const Rgb& c, int column) { return c.g < 10 && (column == 0 ? c.r > 180 && c.b < 75 : c.b > c.r); }},
        {"pattern", patternFill,
         [](const Rgb& c, int) {
             return kvpsTest::near(c, {0, 0, 255});
         }},
    };
    for (const auto& c : cases) {
        for (const bool inFragment : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inFragment ? " in a fragment" : ""));
            const std::vector<kvpsTest::Raster> pages =
                kvpsTest::renderOrFail(maskedPage(GetParam(), [&](PSDocument& document) {
                    if (!inFragment) {
                        document.setFill(c.fill(document));
                        document.drawImageMask(checkerMask(), 0, 0, true, 0);
                        return;
                    }
                    // The fragment is 4 by 4 in the units of the transform already set on the
                    // document, so its samples land on the same page squares as the mask drawn
                    // directly.
                    SmartPtr<IOutputContext> fragment = document.createDocumentFragment(4, 4);
                    fragment->setStroke(nullptr);
                    fragment->setFill(c.fill(document));
                    fragment->drawImageMask(checkerMask(), 0, 0, true, 0);
                    document.drawDocumentFragment(fragment);
                }));
            ASSERT_EQ(pages.size(), 1u);
            // Row 0 is 1 0 1 0, so columns 0 and 2 take the fill, while 1 and 3 must keep the
            // green.
            for (const int column : {0, 2}) {
                const Rgb painted = sampleAt(pages[0], column, 0);
                EXPECT_TRUE(c.paintedLooksRight(painted, column)) << column << ": " << kvpsTest::describe(painted);
            }
            EXPECT_EQ(sampleAt(pages[0], 1, 0), green);
            EXPECT_EQ(sampleAt(pages[0], 3, 0), green);
        }
    }
}
