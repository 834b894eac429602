#include "document/PSPatternBrush.h"
#include "paint/PSGradientBrushes.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::level;
using kvpsTest::occurrences;
using kvpsTest::solid;

namespace {

using Draw = std::function<void(PSDocument&)>;

// A cell of `size` with a black square in its top-left and bottom-right quarters.
SmartPtr<IOutputContext> checkerCell(IOutputContext& owner, float size)
{
    SmartPtr<IOutputContext> cell = owner.createPatternOutputContext(size, size);
    cell->setStroke(nullptr);
    cell->setFill(solid(0, 0, 0));
    cell->drawRectangle(0, 0, size / 2, size / 2, 0, 0);
    cell->drawRectangle(size / 2, size / 2, size / 2, size / 2, 0, 0);
    return cell;
}

SmartPtr<Brush> patternOf(const SmartPtr<IOutputContext>& cell)
{
    return SmartPtr<Brush>(new PatternBrush(cell));
}

void fill(IOutputContext& context, const SmartPtr<Brush>& brush, float x, float y, float width, float height)
{
    context.setFill(brush);
    context.drawRectangle(x, y, width, height, 0, 0);
}

std::string patternName(const SmartPtr<IOutputContext>& cell)
{
    return dynamic_cast<PSPatternBrush&>(*cell).getPatternName().toUTF8();
}

const std::string halfBlack = "0 g\r\nq\r\n[1 0 0 1 0 0] cm\r\n0 0 10 5 rect\r\nf\r\nQ\r\n";

std::string patternResource(const std::string& name, const std::string& width, const std::string& height,
                            const std::string& cellScript)
{
    return "/" + name + "\n{\r\n<< /PatternType 1\n/PaintType 1\n/TilingType 1\n/BBox [0 0 " + width + " " + height
           + "]\n/XStep " + width + "\n/YStep " + height + "\n/PaintProc\n{ pop userdict begin\n" + cellScript
           + "end\n} bind \n>> } def\r\n";
}

} // namespace

// The pattern's procedure builds a coloured tiling pattern of the cell's size whose PaintProc
// runs the recorded cell in userdict; the page instantiates it with the brush's matrix moved by
// the tile offset.
TEST(PSPatternBrush, ResourceAndSelectionLines)
{
    std::string name;
    const std::string document = kvpsTest::unstrokedPage([&](PSDocument& document) {
        SmartPtr<IOutputContext> cell = document.createPatternOutputContext(10, 10);
        cell->setStroke(nullptr);
        fill(*cell, solid(0, 0, 0), 0, 0, 10, 5);
        SmartPtr<PatternBrush> brush(new PatternBrush(cell));
        brush->setTileOffset(5, 5);
        fill(document, SmartPtr<Brush>(brush), 0, 0, 200, 200);
        name = patternName(cell);
    });
    ASSERT_EQ(name.rfind("tile_", 0), 0u);
    EXPECT_NE(document.find(patternResource(name, "10", "10", halfBlack)), std::string::npos);
    EXPECT_EQ(kvpsTest::drawnBytes(document), "q\r\n[1 0 0 -1 0 200] cm\r\n0 0 200 200 rect\r\n" + name
                                                  + " [1 0 0 1 5 5] makepattern\n/pattern exch def\n"
                                                    "/Pattern setcolorspace\npattern setpattern\nf\r\nQ\r\n");
    // Half of each 10-point cell is black, shifted by the offset (the page's y axis is flipped).
    const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
    EXPECT_EQ(raster.at(52, 197), (kvpsTest::Rgb{0, 0, 0}));
    EXPECT_EQ(raster.at(52, 192), (kvpsTest::Rgb{255, 255, 255}));
}

// A cell that recorded nothing is "tile_EMPTY" with nothing to paint; cells of identical
// content share one pattern.
TEST(PSPatternBrush, EmptyAndIdenticalCellsAreWrittenOnce)
{
    const std::string document = kvpsTest::unstrokedPage([](PSDocument& document) {
        fill(document, patternOf(document.createPatternOutputContext(4, 4)), 0, 0, 50, 50);
        fill(document, patternOf(checkerCell(document, 20)), 0, 100, 100, 100);
        fill(document, patternOf(checkerCell(document, 20)), 100, 100, 100, 100);
    });
    EXPECT_NE(document.find(patternResource("tile_EMPTY", "4", "4", "")), std::string::npos);
    EXPECT_EQ(occurrences(document, "<< /PatternType 1\n"), 2u);
    const std::vector<std::string> names = [&] {
        std::vector<std::string> found;
        const std::string drawn = kvpsTest::drawnBytes(document);
        for (size_t at = drawn.find("tile_"); at != std::string::npos; at = drawn.find("tile_", at + 1))
            found.push_back(drawn.substr(at, drawn.find(' ', at) - at));
        return found;
    }();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "tile_EMPTY");
    EXPECT_EQ(names[1], names[2]);
    const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
    EXPECT_EQ(raster.at(25, 25), (kvpsTest::Rgb{255, 255, 255}));
}

// A checkerboard alternates at the cell size: black and white squares of half a cell each.
TEST(PSPatternBrush, CheckerboardAlternatesAtTheCellSize)
{
    const std::string document = kvpsTest::unstrokedPage(
        [](PSDocument& document) { fill(document, patternOf(checkerCell(document, 20)), 0, 0, 200, 200); });
    const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            // Cells are anchored at the page's top left, where the first black square is.
            const float x = static_cast<float>(column) * 10 + 5;
            const float y = static_cast<float>(row) * 10 + 5;
            const bool black = (row + column) % 2 == 0;
            EXPECT_EQ(raster.at(x, y), (black ? kvpsTest::Rgb{0, 0, 0} : kvpsTest::Rgb{255, 255, 255}))
                << x << "," << y;
        }
    }
}

// A cell without area paints nothing and registers nothing.
TEST(PSPatternBrush, CellWithoutAreaPaintsNothing)
{
    const std::string document = kvpsTest::unstrokedPage([](PSDocument& document) {
        fill(document, solid(255, 0, 0), 0, 0, 200, 100);
        SmartPtr<IOutputContext> cell = document.createPatternOutputContext(0, 10);
        cell->setFill(solid(0, 0, 0));
        cell->drawRectangle(0, 0, 10, 10, 0, 0);
        fill(document, patternOf(cell), 0, 0, 200, 200);
    });
    EXPECT_EQ(document.find("tile_"), std::string::npos);
    const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
    EXPECT_EQ(raster.at(100, 50), (kvpsTest::Rgb{255, 0, 0}));
    EXPECT_EQ(raster.at(100, 150), (kvpsTest::Rgb{255, 255, 255}));
}

// A pattern brush whose cell is no pattern cell of this document cannot be written: a clear
// exception, and nothing of the call in the file.
TEST(PSPatternBrush, ForeignCellsAreRefused)
{
    const std::string document = kvpsTest::unstrokedPage([](PSDocument& document) {
        SmartPtr<IOutputContext> fragment = document.createDocumentFragment(10, 10);
        fragment->setFill(solid(0, 0, 0));
        fragment->drawRectangle(0, 0, 5, 5, 0, 0);
        document.setFill(patternOf(fragment));
        EXPECT_THROW(document.drawRectangle(0, 0, 10, 10, 0, 0), Core::InvalidArgumentException);
        SmartPtr<Core::IO::MemoryStream> otherOutput(new Core::IO::MemoryStream);
        SmartPtr<PSDocument> other(new PSDocument(otherOutput.get(), PSSettings()));
        document.setFill(patternOf(checkerCell(*other, 10)));
        EXPECT_THROW(document.drawRectangle(0, 0, 10, 10, 0, 0), Core::InvalidArgumentException);
    });
    EXPECT_EQ(document.find("tile_"), std::string::npos);
    EXPECT_EQ(document.find("makepattern"), std::string::npos);
}

// Paint inside a cell: a gradient and another pattern, whose definitions are made at top level
// (a PaintProc may not define names in its read-only pattern dictionary).
TEST(PSPatternBrush, GradientAndPatternInsideACellRender)
{
    for (const int languageLevel : {2, 3}) {
        const std::string document = kvpsTest::unstrokedPage(
            [](PSDocument& document) {
                SmartPtr<IOutputContext> cell = document.createPatternOutputContext(100, 100);
                cell->setStroke(nullptr);
                fill(*cell, kvpsTest::redToBlue(0, 100), 0, 0, 100, 50);
                fill(*cell, patternOf(checkerCell(document, 10)), 0, 50, 100, 50);
                fill(document, patternOf(cell), 0, 0, 200, 200);
            },
            level(languageLevel));
        const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
        // Cells repeat every 100 points: the gradient fills the upper half of each tile, the
        // checkerboard of 5-point squares the lower half.
        EXPECT_TRUE(kvpsTest::near(raster.at(2, 125), {255, 0, 0}, 12)) << languageLevel;
        EXPECT_TRUE(kvpsTest::near(raster.at(98, 125), {0, 0, 255}, 12)) << languageLevel;
        EXPECT_TRUE(kvpsTest::near(raster.at(102, 25), {255, 0, 0}, 12)) << languageLevel;
        EXPECT_EQ(raster.at(2.5f, 197.5f), (kvpsTest::Rgb{255, 255, 255})) << languageLevel;
        EXPECT_EQ(raster.at(7.5f, 197.5f), (kvpsTest::Rgb{0, 0, 0})) << languageLevel;
    }
}

// A pattern used inside a fragment is defined at top level, so the fragment renders wherever it
// is placed; a fragment and a cell of the same content keep names of their own.
TEST(PSPatternBrush, PatternInsideAFragmentRenders)
{
    const std::string document = kvpsTest::unstrokedPage([](PSDocument& document) {
        SmartPtr<IOutputContext> fragment = document.createDocumentFragment(40, 40);
        fragment->setStroke(nullptr);
        fill(*fragment, patternOf(checkerCell(*fragment, 20)), 0, 0, 40, 40);
        for (const float x : {0.0f, 100.0f}) {
            document.setTransform(Matrix(1, 0, 0, 1, x, 0));
            document.drawDocumentFragment(fragment);
        }
        // The same recording as a fragment and as a cell.
        SmartPtr<IOutputContext> twinFragment = document.createDocumentFragment(10, 10);
        SmartPtr<IOutputContext> twinCell = document.createPatternOutputContext(10, 10);
        for (IOutputContext* context : {twinFragment.get(), twinCell.get()}) {
            context->setStroke(nullptr);
            fill(*context, solid(0, 0, 255), 0, 0, 5, 5);
        }
        document.setTransform(Matrix(1, 0, 0, 1, 0, 150));
        document.drawDocumentFragment(twinFragment);
        document.setTransform(Matrix());
        fill(document, patternOf(twinCell), 100, 100, 100, 100);
    });
    const kvpsTest::Raster raster = kvpsTest::renderedPage(document);
    for (const float x : {0.0f, 100.0f}) {
        // The cell's origin follows the fragment: its top-left square is black.
        EXPECT_EQ(raster.at(x + 5, 5), (kvpsTest::Rgb{0, 0, 0})) << x;
        EXPECT_EQ(raster.at(x + 15, 5), (kvpsTest::Rgb{255, 255, 255})) << x;
        EXPECT_EQ(raster.at(x + 15, 35), (kvpsTest::Rgb{0, 0, 0})) << x;
    }
    EXPECT_EQ(raster.at(2, 152), (kvpsTest::Rgb{0, 0, 255}));
    EXPECT_EQ(raster.at(7, 152), (kvpsTest::Rgb{255, 255, 255}));
    EXPECT_EQ(raster.at(102, 192), (kvpsTest::Rgb{0, 0, 255}));
    EXPECT_EQ(raster.at(102, 197), (kvpsTest::Rgb{255, 255, 255}));
}
