/*
 * Checks how drawing state becomes page operators: the matrix before cm, the fill, font and clip
 * that are written when they differ, and the pairing of q with Q. The transform tests send a whole
 * document through PSDocument and search or render the result, while the others drive a
 * PSContentState on a memory stream. There the order of calls matters: beginPage supplies the
 * stream, a set call may mark a value as pending, and a take call answers whether it has to be
 * written. The value under comparison often comes from a fresh object, so that equality by value
 * is tested and not identity.
 */
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

// The transform line that a rectangle drawn under `matrix` writes.
std::string transformLine(const Matrix& matrix, float pageHeight)
{
    // The rectangle is needed because the matrix is read from what a primitive writes, not from
    // setTransform itself.
    const std::string page =
        kvpsTest::drawnBytes(kvpsTest::pageBytes(PSSettings(), SizeF(100, pageHeight), [&](PSDocument& d) {
            d.setTransform(matrix);
            d.drawRectangle(0, 0, 1, 1, 0, 0);
        }));
    // Takes the first cm of the page and walks back to the bracket that opens its matrix. The 5 is
    // the length of " cm\r\n", so the line end is part of the result. Without a match the whole
    // page is returned, which puts it in the failure message.
    const size_t end = page.find(" cm\r\n");
    const size_t start = page.rfind('[', end);
    return end == std::string::npos || start == std::string::npos ? page : page.substr(start, end + 5 - start);
}

// Two calls with the same numbers give distinct objects of equal colour, which the pending tests
// rely on.
SmartPtr<Brush> solid(uint8_t r, uint8_t g, uint8_t b)
{
    return SmartPtr<Brush>(new SolidColorBrush(new RGBColor(r, g, b)));
}

// One closed curve from (x, 0) to (x + 3, 0), used for comparison and not for drawing. `control`
// moves only the first control point, so two paths can differ there while their end points agree.
SmartPtr<Path> square(float x, float control = 0)
{
    SmartPtr<Path> path(new Path);
    path->moveTo(x, 0);
    path->curveTo(x + 1, control, x + 2, 0, x + 3, 0);
    path->close();
    return path;
}

} // namespace

// The caller's y runs down from the top of the page, so the fourth number is negated and the last
// becomes the page height minus the offset: 842 - 20 = 822. The small scales must keep their
// significant digits, in exponent form if need be, since 1/12700 rounded to a few decimals would
// be 0.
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
    for (const auto& c : cases)
        EXPECT_EQ(transformLine(c.matrix, c.pageHeight), c.line) << c.name;
    // EXPECT_THROW catches inside the callback, so the page goes on and the rectangle shows which
    // matrix survived. An infinite offset and a NaN scale must both be refused before the identity
    // is replaced.
    const std::string page =
        kvpsTest::drawnBytes(kvpsTest::pageBytes(PSSettings(), SizeF(100, 100), [&](PSDocument& d) {
            d.setTransform(Matrix());
            EXPECT_THROW(d.setTransform(Matrix(1, 0, 0, 1, inf, 0)), Core::InvalidArgumentException);
            EXPECT_THROW(d.setTransform(Matrix(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0)),
                         Core::InvalidArgumentException);
            d.drawRectangle(0, 0, 1, 1, 0, 0);
        }));
    EXPECT_NE(page.find("[1 0 0 -1 0 100] cm\r\n"), std::string::npos) << "a refused transform leaves the old one";
}

TEST(PSContentStatePending, FillIsPendingOnlyWhenItPaintsDifferently)
{
    PSContentState content;
    content.beginPage(new Core::IO::MemoryStream);
    const SmartPtr<Brush> red = solid(255, 0, 0);
    // No fillSet has come before, so passing red is not enough to have it written: the mark
    // decides, not the argument.
    EXPECT_EQ(content.takePendingFill(red).get(), nullptr) << "the initial white fill is not written";
    content.fillSet(red);
    EXPECT_EQ(content.takePendingFill(red).get(), red.get());
    EXPECT_EQ(content.getWrittenFill().get(), red.get());
    const SmartPtr<Brush> equalRed = solid(255, 0, 0);
    content.fillSet(equalRed);
    EXPECT_EQ(content.takePendingFill(equalRed).get(), nullptr) << "an equal brush is not a change";

    // A null fill has nothing to write, so its take returns null but does not clear the mark. That
    // is why the next take still answers although the colour never changed.
    content.fillSet(nullptr);
    EXPECT_EQ(content.takePendingFill(nullptr).get(), nullptr) << "a primitive without fill writes none";
    content.fillSet(equalRed);
    // Compares with the first red object: an equal colour does not replace the brush on record.
    EXPECT_EQ(content.takePendingFill(equalRed).get(), red.get())
        << "the mark of the null fill stays pending, and the colour on record is the one written";

    const SmartPtr<Brush> gradient(new LinearGradientBrush(0, 0, 1, 0, {StopPoint{0, new RGBColor(0, 0, 0)}}));
    content.fillSet(gradient);
    // Taking a gradient returns null yet clears the mark, unlike the null fill above. The record
    // keeps red, the last solid colour written.
    EXPECT_EQ(content.takePendingFill(gradient).get(), nullptr) << "a gradient is written by the shape";
    EXPECT_EQ(content.takePendingFill(red).get(), nullptr) << "and it is no longer pending";
    EXPECT_EQ(content.getWrittenFill().get(), red.get());
}

// Each set call gets newly made objects, so a comparison of pointers would report a change every
// time.
TEST(PSContentStatePending, FontAndClipCompareByValue)
{
    PSContentState content;
    content.beginPage(new Core::IO::MemoryStream);
    content.fontSet(new Font(Core::String("Helvetica"), true, false, 12));
    EXPECT_TRUE(content.isFontPending());
    content.fontWritten();
    content.fontSet(new Font(Core::String("Helvetica"), true, false, 12));
    EXPECT_FALSE(content.isFontPending()) << "equal family, size, style and weight";
    content.fontSet(new Font(Core::String("Helvetica"), true, false, 12.5f));
    EXPECT_TRUE(content.isFontPending());

    Core::Vector<SmartPtr<Path>> clip;
    // The first argument is the clip in force and the second the one to come. clipSet only
    // compares them, so the test assigns `clip` itself to keep the next comparison true.
    content.clipSet(clip, {square(0)});
    clip = {square(0)};
    EXPECT_TRUE(content.takePendingClip());
    content.clipSet(clip, {square(0)});
    EXPECT_FALSE(content.takePendingClip()) << "equal path by path";
    content.clipSet(clip, {square(0, 0.5f)});
    clip = {square(0, 0.5f)};
    EXPECT_TRUE(content.takePendingClip()) << "a control point differs";
    content.clipSet(clip, {});
    EXPECT_TRUE(content.takePendingClip()) << "removing the clip is a change";
}

// PSGraphicsState holds what the caller asked for and PSContentState what the page has received.
// beginPage empties the second, and carryOver then marks what the first still demands.
TEST(PSContentStatePending, NewPageForgetsWhatWasWrittenAndCarriesTheCallersState)
{
    PSGraphicsState state(SizeF(100, 100));
    PSContentState content;
    content.beginPage(new Core::IO::MemoryStream);
    const SmartPtr<Brush> blue = solid(0, 0, 255);
    content.fillSet(blue);
    state.setFill(blue);
    // The font goes to the state alone and never to `content`, so only carryOver can make it
    // pending later.
    state.setFont(new Font(Core::String("Times"), false, false, 10));
    content.takePendingFill(blue);

    const SmartPtr<Path> page = PathCommand::rectangle(0, 0, 100, 100, 0, 0);
    // The rectangle covers the full 100 by 100 page, so the clip stored here excludes nothing and
    // needs no operator on the next page.
    state.setClip(content.pageClip(state.getClip(), page));
    content.beginPage(new Core::IO::MemoryStream);
    EXPECT_EQ(content.getWrittenFill().get(), nullptr);
    content.carryOver(state);
    EXPECT_EQ(content.takePendingFill(blue).get(), blue.get())
        << "the blue fill still in force is written on the new page";
    EXPECT_TRUE(content.isFontPending());
    EXPECT_FALSE(content.takePendingClip()) << "the page clip equals the page's initclip";

    PSContentState untouched;
    untouched.beginPage(new Core::IO::MemoryStream);
    // A state nobody has changed must leave nothing pending, even though the fill passed to the
    // take is blue.
    untouched.carryOver(PSGraphicsState(SizeF(100, 100)));
    EXPECT_EQ(untouched.takePendingFill(blue).get(), nullptr) << "the initial fill was never written, on no page";
}

TEST(PSContentStateLevels, ScopedLevelsNestAndTheirRestoresMatch)
{
    SmartPtr<Core::IO::MemoryStream> script(new Core::IO::MemoryStream);
    PSContentState content;
    content.beginPage(script);
    {
        const PSSaveLevel outer(content);
        {
            const PSSaveLevel inner(content, PSSaveLevel::Closing::LineAndBlank);
            EXPECT_EQ(content.getSaveDepth(), 2);
        }
        EXPECT_EQ(content.getSaveDepth(), 1);
    }
    content.openClipLevel();
    EXPECT_TRUE(content.closeClipLevel());
    EXPECT_FALSE(content.closeClipLevel()) << "only an open clip level closes";
    // During unwinding the level writes no Q and keeps its depth, so closeOpenLevels has to supply
    // the missing one afterwards.
    try {
        const PSSaveLevel failing(content);
        throw std::runtime_error("a failing write");
    } catch (const std::runtime_error&) {}
    EXPECT_EQ(content.getSaveDepth(), 1) << "a level left by an exception stays on record";
    content.closeOpenLevels();
    const auto& bytes = script->data();
    // In order: outer and inner q, the inner Q with its blank line, the outer Q, the clip level's
    // pair, then the failing level's q and the Q from closeOpenLevels. The refused second
    // closeClipLevel adds nothing.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "q\r\nq\r\nQ\n\r\nQ\r\nq\r\nQ\r\nq\r\nQ\r\n");
    EXPECT_EQ(content.getSaveDepth(), 0);
}

// A level's opening lines (a primitive's transform) go out with its "q" in one write: each
// write to the page's buffer is a virtual call, the cost that dominates small primitives.
TEST(PSContentStateLevels, OpeningLinesShareTheWriteOfTheirSave)
{
    // Records each write as its own string before passing it on, because the joined bytes could
    // not show where one write ended.
    struct CountingWrites : Core::IO::MemoryStream {
        std::vector<std::string> writes;
        void writeBytes(const uint8_t* data, size_t count) override
        {
            writes.emplace_back(reinterpret_cast<const char*>(data), count);
            MemoryStream::writeBytes(data, count);
        }
    };
    SmartPtr<CountingWrites> script(new CountingWrites);
    PSContentState content;
    content.beginPage(script);
    {
        // The matrix comes out unflipped here, as PSContentState formats what it is given. An
        // empty opening, as in the next level, must leave a bare q.
        const PSSaveLevel level(content, content.transformLine(Matrix(2, 0, 0, 2, 10, 20)));
        EXPECT_EQ(content.getSaveDepth(), 1);
        const PSSaveLevel plain(content, std::string_view());
        EXPECT_EQ(content.getSaveDepth(), 2);
    }
    EXPECT_EQ(content.getSaveDepth(), 0);
    // Four writes for two levels: the matrix shares the first with its q, and each Q is a write of
    // its own.
    const std::vector<std::string> expected = {"q\r\n[2 0 0 2 10 20] cm\r\n", "q\r\n", "Q\r\n", "Q\r\n"};
    EXPECT_EQ(script->writes, expected);
}

TEST(PSGraphicsStateTransform, HundredthsOfAMillimetreFillTheirFullSize)
{
    // 100 mm in units of 0.01 mm is 283.46 points; three decimals of the scale (0.028) would
    // end the square 3.5 points early.
    const float unit = 72.0f / 2540.0f;
    const std::string bytes = kvpsTest::pageBytes(PSSettings(), SizeF(300, 300), [&](PSDocument& document) {
        document.setTransform(Matrix(unit, 0, 0, unit, 0, 0));
        // Without a stroke the blue ends exactly at the edge of the fill, so no line width shifts
        // the corner.
        document.setStroke(nullptr);
        document.setFill(solid(0, 0, 255));
        document.drawRectangle(0, 0, 10000, 10000, 0, 0);
    });
    // At 144 dpi a point is two pixels. The samples lie on either side of 283.46, and a scale cut
    // to 0.028 would end the square at 280 and leave the first one white.
    const auto pages = kvpsTest::renderOrFail(bytes, 144);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].at(282.5f, 282.5f), (kvpsTest::Rgb{0, 0, 255})) << "inside the far corner";
    EXPECT_EQ(pages[0].at(284.5f, 284.5f), (kvpsTest::Rgb{255, 255, 255})) << "past the far corner";
}
