#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

// Reaches the transform writer and the page script of a document.
class TransformProbe : public PSDocument {
public:
    TransformProbe() : PSDocument(nullptr, PSSettings()) {}
    std::string transformLine()
    {
        SmartPtr<Core::IO::MemoryStream> script(new Core::IO::MemoryStream);
        scriptStream = script;
        writeTransform();
        const auto& bytes = script->data();
        return std::string(bytes.begin(), bytes.end());
    }
};

SmartPtr<Brush> solid(uint8_t r, uint8_t g, uint8_t b)
{
    return SmartPtr<Brush>(new SolidColorBrush(new RGBColor(r, g, b)));
}

SmartPtr<Path> square(float x, float control = 0)
{
    SmartPtr<Path> path(new Path);
    path->moveTo(x, 0);
    path->curveTo(x + 1, control, x + 2, 0, x + 3, 0);
    path->close();
    return path;
}

} // namespace

TEST(PSGraphicsStateTransform, FlipsThePageAndWritesEachFloatExactly)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        Matrix matrix;
        float pageHeight;
        const char* line;
    } cases[] = {
        {"identity", Matrix(), 842, "[1 0 0 -1 0 842] cm\r\n"},
        {"translation", Matrix(1, 0, 0, 1, 10, 20), 842, "[1 0 0 -1 10 822] cm\r\n"},
        {"half scale", Matrix(0.5f, 0, 0, 0.5f, 0, 0), 842, "[0.5 0 0 -0.5 0 842] cm\r\n"},
        {"hundredths of a millimetre", Matrix(72.0f / 2540, 0, 0, 72.0f / 2540, 0, 0), 100,
         "[0.028346457 0 0 -0.028346457 0 100] cm\r\n"},
        {"EMU", Matrix(1.0f / 12700, 0, 0, 1.0f / 12700, 0, 0), 100, "[7.874016e-05 0 0 -7.874016e-05 0 100] cm\r\n"},
    };
    for (const auto& c : cases) {
        TransformProbe document;
        document.startPage(SizeF(100, c.pageHeight));
        document.setTransform(c.matrix);
        EXPECT_EQ(document.transformLine(), c.line) << c.name;
    }
    TransformProbe document;
    document.startPage(SizeF(100, 100));
    document.setTransform(Matrix());
    EXPECT_THROW(document.setTransform(Matrix(1, 0, 0, 1, inf, 0)), Core::InvalidArgumentException);
    EXPECT_THROW(document.setTransform(Matrix(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0)), Core::InvalidArgumentException);
    EXPECT_EQ(document.transformLine(), "[1 0 0 -1 0 100] cm\r\n") << "a refused transform leaves the old one";
}

TEST(PSGraphicsStateChanges, FillIsMarkedOnlyWhenItPaintsDifferently)
{
    PSGraphicsState state(SizeF(100, 100));
    EXPECT_FALSE(state.isFillChanged()) << "the initial white fill is not written";
    const SmartPtr<Brush> red = solid(255, 0, 0);
    state.setFill(red);
    EXPECT_TRUE(state.isFillChanged());
    state.clearChanges(FillChanged);
    state.setFill(solid(255, 0, 0));
    EXPECT_FALSE(state.isFillChanged()) << "an equal brush is not a change";
    EXPECT_EQ(state.getFill().get(), red.get()) << "the brush on record stays in use";

    state.setFill(nullptr);
    EXPECT_TRUE(state.isFillChanged());
    EXPECT_FALSE(state.hasFill());
    EXPECT_EQ(state.getLastFill().get(), red.get()) << "a null fill keeps the last colour";
    state.setFill(solid(255, 0, 0));
    EXPECT_TRUE(state.isFillChanged()) << "the mark of the null fill stays pending";
}

TEST(PSGraphicsStateChanges, FontAndClipCompareByValue)
{
    PSGraphicsState state(SizeF(100, 100));
    state.setFont(new Font(Core::String("Helvetica"), true, false, 12));
    EXPECT_TRUE(state.isFontChanged());
    state.clearChanges(FontChanged);
    state.setFont(new Font(Core::String("Helvetica"), true, false, 12));
    EXPECT_FALSE(state.isFontChanged()) << "equal family, size, style and weight";
    state.setFont(new Font(Core::String("Helvetica"), true, false, 12.5f));
    EXPECT_TRUE(state.isFontChanged());

    state.setClip({square(0)});
    EXPECT_TRUE(state.isClipChanged());
    state.clearChanges(ClipChanged);
    state.setClip({square(0)});
    EXPECT_FALSE(state.isClipChanged()) << "equal path by path";
    state.setClip({square(0, 0.5f)});
    EXPECT_TRUE(state.isClipChanged()) << "a control point differs";
    state.clearChanges(ClipChanged);
    state.setClip({});
    EXPECT_TRUE(state.isClipChanged()) << "removing the clip is a change";
}

TEST(PSGraphicsStateChanges, NewPageForgetsWhatWasWrittenAndMarksCarriedState)
{
    PSGraphicsState state(SizeF(100, 100));
    state.setFill(solid(0, 0, 255));
    state.setFont(new Font(Core::String("Times"), false, false, 10));
    state.setClip({square(0)});
    state.clearChanges(FillChanged | FontChanged | ClipChanged);

    state.setPageClip(PathCommand::rectangle(0, 0, 100, 100, 0, 0));
    state.resetWrittenState();
    EXPECT_FALSE(state.isFillChanged());
    EXPECT_EQ(state.getLastFill().get(), nullptr);
    state.markCarriedState();
    EXPECT_TRUE(state.isFillChanged()) << "the blue fill still in force is written on the new page";
    EXPECT_TRUE(state.isFontChanged());
    EXPECT_FALSE(state.isClipChanged()) << "the page clip equals the page's initclip";

    PSGraphicsState untouched(SizeF(100, 100));
    untouched.resetWrittenState();
    untouched.markCarriedState();
    EXPECT_FALSE(untouched.isFillChanged()) << "the initial fill was never written, on no page";
}

TEST(PSGraphicsStateTransform, HundredthsOfAMillimetreFillTheirFullSize)
{
    // 100 mm in units of 0.01 mm is 283.46 points; three decimals of the scale (0.028) would
    // end the square 3.5 points early.
    const float unit = 72.0f / 2540.0f;
    const std::string bytes = kvpsTest::pageBytes(PSSettings(), SizeF(300, 300), [&](PSDocument& document) {
        document.setTransform(Matrix(unit, 0, 0, unit, 0, 0));
        document.setStroke(nullptr);
        document.setFill(solid(0, 0, 255));
        document.drawRectangle(0, 0, 10000, 10000, 0, 0);
    });
    const auto pages = kvpsTest::renderOrFail(bytes, 144);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].at(282.5f, 282.5f), (kvpsTest::Rgb{0, 0, 255})) << "inside the far corner";
    EXPECT_EQ(pages[0].at(284.5f, 284.5f), (kvpsTest::Rgb{255, 255, 255})) << "past the far corner";
}
