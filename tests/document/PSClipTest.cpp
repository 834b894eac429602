/*
 * Checks how clip lists set on a document are written and what they leave visible. The byte tests
 * compare the exact PostScript, with y flipped on a page 842 high, and the render tests look for
 * ink in chosen boxes of the rasterised page. A clip shows up in the output together with a
 * drawing that follows it, so each byte test draws a small square after every clip it sets. The
 * document remembers the clip in force, which is why the order of the setClip calls within a test
 * matters.
 */
#include "document/VectorDrawing.h"

#include <gtest/gtest.h>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::drawn;
using kvpsTest::polygon;
using kvpsTest::rectanglePath;
using kvpsTest::rgb;

namespace {

// The square has its own q and Q and its own flip, so the clip written before it stays outside
// that level, in unflipped page coordinates.
const std::string filledSquare = "q\r\n[1 0 0 -1 0 842] cm\r\n0 0 1 1 rect\r\nf\r\nQ\r\n";

// The clip, then one filled square to make it reach the page.
std::string clipBytes(const Core::Vector<SmartPtr<Path>>& clip)
{
    // Without a stroke the square is a single fill, which keeps the bytes after the clip equal to
    // filledSquare.
    return drawn([&](PSDocument& document) {
        document.setStroke(nullptr);
        document.setClip(clip);
        document.drawRectangle(0, 0, 1, 1, 0, 0);
    });
}

// Changes the path it is given and hands the same one back, so a path used elsewhere would change
// its rule there too. The calls here pass one built on the spot.
SmartPtr<Path> evenOdd(SmartPtr<Path> path)
{
    path->setFillMode(FillModeEvenOdd);
    return path;
}

// Flipping turns the y values 0, 0, 10 and 20 into 842, 842, 832 and 822, which are the numbers
// the "curves" case expects.
SmartPtr<Path> curvedPath()
{
    SmartPtr<Path> path(new Path);
    path->moveTo(0, 0);
    path->curveTo(10, 0, 20, 10, 20, 20);
    path->close();
    return path;
}

} // namespace

// The first path that is not null replaces the clip, with h or, for even-odd, "initclip eoclip".
// Later ones narrow it with h2 or eoclip, each by its own fill rule. A list that holds no path at
// all gives ic. A rectangle is written by its lower edge: 842 - 20 - 50 = 772.
TEST(PSClipBytes, ClipListsAreWrittenAtPageLevelInPostScriptSpace)
{
    const struct {
        const char* name;
        Core::Vector<SmartPtr<Path>> clip;
        std::string bytes;
    } cases[] = {
        {"rectangle", {rectanglePath(10, 20, 100, 50)}, "10 772 100 50 rect\r\nh\r\n"},
        {"two paths",
         {rectanglePath(10, 20, 100, 50), rectanglePath(0, 0, 50.5f, 842)},
         "10 772 100 50 rect\r\nh\r\n0 0 50.5 842 rect\r\nh2\r\n"},
        {"curves", {curvedPath()}, "0 842 m\r\n10 842 20 832 20 822 c\r\ncp\r\nh\r\n"},
        {"diamond is a path, not a rect",
         {polygon({{50, 0}, {100, 50}, {50, 100}, {0, 50}, {50, 0}})},
         "50 842 m\r\n100 792 l\r\n50 742 l\r\n0 792 l\r\n50 842 l\r\ncp\r\nh\r\n"},
        {"empty list removes the clip", {}, "ic\r\n"},
        {"a null first entry: the next one replaces the clip",
         {nullptr, rectanglePath(10, 20, 100, 50)},
         "10 772 100 50 rect\r\nh\r\n"},
        {"only null entries", {nullptr, nullptr}, "ic\r\n"},
        {"even-odd rectangle", {evenOdd(rectanglePath(10, 20, 100, 50))}, "10 772 100 50 rect\r\ninitclip eoclip\r\n"},
        {"even-odd after non-zero narrows with eoclip",
         {rectanglePath(10, 20, 100, 50), evenOdd(curvedPath())},
         "10 772 100 50 rect\r\nh\r\n0 842 m\r\n10 842 20 832 20 822 c\r\ncp\r\neoclip\r\n"},
        {"non-zero after even-odd narrows with h2",
         {evenOdd(rectanglePath(10, 20, 100, 50)), rectanglePath(0, 0, 50.5f, 842)},
         "10 772 100 50 rect\r\ninitclip eoclip\r\n0 0 50.5 842 rect\r\nh2\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clipBytes(c.clip), c.bytes + filledSquare) << c.name;
}

// Clips are compared by content: the second list holds another path object with the same numbers
// and writes nothing.
TEST(PSClipBytes, AnUnchangedClipIsNotWrittenAgainAndTheCallerKeepsItsPath)
{
    const SmartPtr<Path> path = rectanglePath(10, 20, 100, 50);
    const std::string bytes = drawn([&](PSDocument& document) {
        document.setStroke(nullptr);
        document.setClip({path});
        document.drawRectangle(0, 0, 1, 1, 0, 0);
        document.setClip({rectanglePath(10, 20, 100, 50)});
        document.drawRectangle(0, 0, 1, 1, 0, 0);
        // One unit more in height is enough for a new clip; its lower edge is 842 - 20 - 51 = 771.
        document.setClip({rectanglePath(10, 20, 100, 51)});
        document.drawRectangle(0, 0, 1, 1, 0, 0);
    });
    EXPECT_EQ(bytes, "10 772 100 50 rect\r\nh\r\n" + filledSquare + filledSquare + "10 771 100 51 rect\r\nh\r\n"
                         + filledSquare);
    // Were the caller's own path flipped, this y would no longer be 20, and using the path again
    // would flip it a second time.
    EXPECT_EQ(path->getCommandAt(0).y, 20) << "the clip is flipped on a copy";
}

// The same path with another rule is another clip: it is written again.
TEST(PSClipBytes, AChangedFillModeIsAChangedClip)
{
    const std::string bytes = drawn([&](PSDocument& document) {
        document.setStroke(nullptr);
        document.setClip({rectanglePath(10, 20, 100, 50)});
        document.drawRectangle(0, 0, 1, 1, 0, 0);
        document.setClip({evenOdd(rectanglePath(10, 20, 100, 50))});
        document.drawRectangle(0, 0, 1, 1, 0, 0);
        // The same even-odd clip once more: nothing is written, hence the two squares in a row in
        // the expected text.
        document.setClip({evenOdd(rectanglePath(10, 20, 100, 50))});
        document.drawRectangle(0, 0, 1, 1, 0, 0);
        // Going back to the non-zero rule is a change again, so the first clip's bytes return in
        // full.
        document.setClip({rectanglePath(10, 20, 100, 50)});
        document.drawRectangle(0, 0, 1, 1, 0, 0);
    });
    const std::string rect = "10 772 100 50 rect\r\n";
    EXPECT_EQ(bytes, rect + "h\r\n" + filledSquare + rect + "initclip eoclip\r\n" + filledSquare + filledSquare + rect
                         + "h\r\n" + filledSquare);
}

// A pentagram clips a page-wide fill: its middle stays unpainted only under the even-odd rule,
// in the document and in a fragment alike.
TEST(PSClipRender, StarLeavesItsHoleOnlyWithTheEvenOddRule)
{
    const struct {
        const char* name;
        FillMode mode;
        bool inFragment;
        bool hole;
    } cases[] = {
        {"non-zero", FillModeNonZero, false, false},
        {"even-odd", FillModeEvenOdd, false, true},
        {"non-zero in a fragment", FillModeNonZero, true, false},
        {"even-odd in a fragment", FillModeEvenOdd, true, true},
    };
    for (const auto& c : cases) {
        const kvpsTest::Raster page = kvpsTest::rendered([&](PSDocument& document) {
            SmartPtr<Path> star = kvpsTest::pentagram(100, 100, 80);
            star->setFillMode(c.mode);
            if (!c.inFragment) {
                document.setStroke(nullptr);
                document.setFill(rgb(0, 0, 0));
                document.setClip({star});
                document.drawRectangle(0, 0, 200, 200, 0, 0);
                return;
            }
            // The fragment gets its own stroke, fill and clip, and the document sets none here, so
            // the star's shape can only come from the clip recorded in the fragment.
            SmartPtr<IOutputContext> fragment = document.createDocumentFragment(200, 200);
            fragment->setStroke(nullptr);
            fragment->setFill(rgb(0, 0, 0));
            fragment->setClip({star});
            fragment->drawRectangle(0, 0, 200, 200, 0, 0);
            document.drawDocumentFragment(fragment);
        });
        // Stops before the ink checks if there is no raster, since a "no ink" expectation could
        // otherwise hold for an empty page.
        ASSERT_GT(page.width, 0) << c.name;
        EXPECT_TRUE(kvpsTest::inkEverywhere(page, 98, 36, 4, 8)) << c.name << ": the top point";
        EXPECT_TRUE(kvpsTest::inkEverywhere(page, 35, 76, 8, 4)) << c.name << ": the left point";
        EXPECT_FALSE(page.hasInk(5, 5, 30, 30)) << c.name << ": outside the star";
        // The box runs from 90 to 110 both ways, around the star's middle. Even-odd must leave all
        // of it blank, while for non-zero ink somewhere in it is enough.
        EXPECT_EQ(!page.hasInk(90, 90, 20, 20), c.hole) << c.name << ": " << kvpsTest::colourAt(page, 100, 100);
    }
}

TEST(PSClipRender, ClipKeepsTheFillOutOfTheRestOfThePage)
{
    const kvpsTest::Raster page = kvpsTest::rendered([](PSDocument& document) {
        document.setStroke(nullptr);
        document.setFill(rgb(0, 0, 0));
        document.setClip({rectanglePath(20, 30, 100, 50)});
        document.drawRectangle(0, 0, 200, 200, 0, 0);
    });
    ASSERT_GT(page.width, 0);
    EXPECT_TRUE(kvpsTest::inkEverywhere(page, 20, 30, 100, 50));
    // The four outer boxes stay one pixel away from the clip's edges, so a partly covered edge
    // pixel does not count: the clip starts at y = 30 and this box ends before 29, while the one
    // below starts at 81 although the clip ends at 80.
    EXPECT_FALSE(page.hasInk(0, 0, 200, 29)) << "above";
    EXPECT_FALSE(page.hasInk(0, 81, 200, 119)) << "below";
    EXPECT_FALSE(page.hasInk(0, 0, 19, 200)) << "left";
    EXPECT_FALSE(page.hasInk(121, 0, 79, 200)) << "right";
}

// The corner boxes lie inside the diamond's bounding box, 20 to 180, but outside its sides. A clip
// reduced to the bounds would therefore paint them and fail.
TEST(PSClipRender, DiamondClipCutsTheCorners)
{
    const kvpsTest::Raster page = kvpsTest::rendered([](PSDocument& document) {
        document.setStroke(nullptr);
        document.setFill(rgb(0, 0, 0));
        document.setClip({polygon({{100, 20}, {180, 100}, {100, 180}, {20, 100}, {100, 20}})});
        document.drawRectangle(0, 0, 200, 200, 0, 0);
    });
    ASSERT_GT(page.width, 0);
    EXPECT_TRUE(kvpsTest::inkEverywhere(page, 80, 80, 40, 40)) << "centre";
    for (const XPointF corner : {XPointF(30, 30), XPointF(165, 30), XPointF(30, 165), XPointF(165, 165)})
        EXPECT_FALSE(page.hasInk(corner.x, corner.y, 5, 5)) << corner.x << " " << corner.y;
}

// The two clips are the left and the right half of the page and share only the line x = 100. If
// the null entry counted as the first path, the right half would merely narrow the old clip and
// the fill would vanish.
TEST(PSClipRender, SkippedFirstEntryDoesNotIntersectWithTheOldClip)
{
    const kvpsTest::Raster page = kvpsTest::rendered([](PSDocument& document) {
        document.setStroke(nullptr);
        document.setFill(rgb(0, 0, 0));
        document.setClip({rectanglePath(0, 0, 100, 200)});
        // Makes the left half reach the page as the clip in force; without a drawing here there
        // might be no old clip to replace.
        document.drawRectangle(0, 0, 1, 1, 0, 0);
        document.setClip({nullptr, rectanglePath(100, 0, 100, 200)});
        document.drawRectangle(0, 0, 200, 200, 0, 0);
    });
    ASSERT_GT(page.width, 0);
    EXPECT_TRUE(kvpsTest::inkEverywhere(page, 100, 0, 100, 200)) << "the new clip's half";
    // Starts at 2 because the small square above has already inked the corner, and ends at 99, a
    // pixel short of the new clip.
    EXPECT_FALSE(page.hasInk(2, 2, 97, 197)) << "the old clip's half";
}
