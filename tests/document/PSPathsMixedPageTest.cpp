/*
 * Draws 400 random shapes, lines and clip changes on one page and checks the colours found at 120
 * random points. Each step of the loop calls the document and then tells `ExpectedPage` what that
 * call should have done, so the model follows the page in drawing order. Shapes are described by
 * functions that place a point inside, outside or near an outline, and a point whose colour can't
 * be told becomes unknown until a later shape surely covers it. After rendering, the points still
 * known are compared with the raster.
 */
#include "document/VectorDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

using namespace Drawing;
using namespace Drawing::PS;
using kvpsTest::Rgb;

namespace {

// Where a point lies against a region's outline: well inside, well outside, or too near to say.
enum class Side { Inside, Outside, Edge };

// Width of the doubtful band on each side of an outline, where antialiasing and curve flattening
// make a pixel's colour uncertain.
constexpr float margin = 2;

// Compares the point with the rectangle shrunk by `margin` and with the rectangle grown by it. For
// left 10 and width 100, x is inside between 12 and 108 and outside below 8 or above 112. A
// rectangle no more than 4 wide or high has no inside at all.
Side rectangleSide(float x, float y, float left, float top, float width, float height)
{
    if (x > left + margin && x < left + width - margin && y > top + margin && y < top + height - margin)
        return Side::Inside;
    if (x < left - margin || x > left + width + margin || y < top - margin || y > top + height + margin)
        return Side::Outside;
    return Side::Edge;
}

// The colours drawn, with what Ghostscript shows for them (CMYK through its plain conversion,
// each channel 1 - min(1, ink + black); a spot colour through its substitute).
struct Swatch {
    SmartPtr<Brush> brush;
    Rgb shown;
};

// The shown values are worked out by hand. The first CMYK colour gives (1 - 0.1) * 255 = 229.5, so
// 230 for red, and (1 - 0.8) * 255 = 51 for green. "Leaf" gives 1 - (0.5 + 0.2) = 0.3, so 77, for
// red and blue. A new swatch needs its rendered colour here as well.
std::vector<Swatch> swatches()
{
    const auto brush = [](Color* color) { return SmartPtr<Brush>(new SolidColorBrush(color)); };
    return {
        {brush(new GrayScaleColor(60)), {60, 60, 60}},
        {brush(new RGBColor(220, 40, 40)), {219, 40, 40}},
        {brush(new RGBColor(255, 255, 0)), {255, 255, 0}},
        {brush(new CMYKColor(0.1, 0.8, 0, 0)), {230, 51, 255}},
        {brush(new SpotColor(Core::String("Brand Green"), ColorSubstitute::fromRGB(30, 160, 90))), {30, 159, 90}},
        {brush(new SpotColor(Core::String("Leaf"), ColorSubstitute::fromCMYK(0.5, 0, 0.5, 0.2))), {77, 204, 77}},
    };
}

// What the page should show at each probe point, as far as it can be told; primitives update it
// in the order they are drawn.
class ExpectedPage {
public:
    // The parameter hides the member of the same name and has been moved from by the time
    // `colours` is sized, hence `this->probes`. This also relies on `probes` being declared before
    // `colours`, as members are initialised in declaration order. White is the bare page.
    explicit ExpectedPage(std::vector<XPointF> probes)
        : probes(std::move(probes)), colours(this->probes.size(), Rgb{255, 255, 255})
    {}

    // `side` says where a probe lies against the primitive's own outline (Inside gets `paint`).
    void paint(const std::function<Side(float, float)>& side, const std::optional<Rgb>& paint)
    {
        // A probe outside the clip or the shape keeps what it had, so this test must come first: a
        // point on the clip's edge but clear of the shape is still known. Otherwise an edge means
        // that either the old or the new colour may show, and the probe becomes unknown. Only a
        // probe inside both takes the new paint.
        for (size_t i = 0; i < probes.size(); ++i) {
            const Side clipSide = clip(probes[i].x, probes[i].y);
            const Side shapeSide = side(probes[i].x, probes[i].y);
            if (clipSide == Side::Outside || shapeSide == Side::Outside)
                continue;
            if (clipSide == Side::Edge || shapeSide == Side::Edge || !paint)
                colours[i].reset();
            else
                colours[i] = *paint;
        }
    }

    // Replaced whenever the test sets a new clip, in step with the document. It starts as inside
    // everywhere, which stands for no clip.
    std::function<Side(float, float)> clip = [](float, float) { return Side::Inside; };
    std::vector<XPointF> probes;
    // An empty entry means the colour can't be told. It isn't final: a later shape that surely
    // covers the probe makes it known again.
    std::vector<std::optional<Rgb>> colours;
};

} // namespace

TEST(PSPathsMixedPage, HundredsOfRandomPrimitivesRenderWithTheirColours)
{
    // The fixed seed repeats the same page on every run with the same standard library. All values
    // come from this one generator, so adding, removing or reordering a draw changes everything
    // after it.
    std::mt19937 random(20261222);
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const std::vector<Swatch> palette = swatches();
    std::vector<XPointF> probes;
    for (int i = 0; i < 120; ++i)
        probes.emplace_back(uniform(10, 390), uniform(10, 390));
    // Gets its own copy of the probes in the same order, so index i means the same point here and
    // in the final comparison.
    ExpectedPage expected(probes);

    // The callback draws on the document and also advances `random` and `expected`. It has to run
    // exactly once, and before the comparison below, for the model to match the page.
    const kvpsTest::Raster page = kvpsTest::rendered(
        [&](PSDocument& document) {
            for (int n = 0; n < 400; ++n) {
                const Swatch& swatch = palette[random() % palette.size()];
                const float x = uniform(0, 360);
                const float y = uniform(0, 360);
                const float w = uniform(8, 120);
                const float h = uniform(8, 120);
                // Some primitives are drawn through a translation, in their own user space.
                const float dx = (random() % 3 == 0) ? uniform(-50, 50) : 0;
                const float dy = (random() % 3 == 0) ? uniform(-50, 50) : 0;
                // The translation and the subtraction of dx and dy in the drawing calls cancel
                // out. With x = 100 and dx = 30 the shape is drawn at 70 and lands on 100, so the
                // expectations can use plain page coordinates.
                document.setTransform(Matrix(1, 0, 0, 1, dx, dy));
                document.setFill(swatch.brush);
                // Plain rectangles get two of the eight cases because they give the most probes a
                // known colour. The last case only changes the clip, leaving its transform and
                // fill to be replaced in the next round.
                switch (random() % 8) {
                case 0:
                case 1: {
                    document.setStroke(nullptr);
                    document.drawRectangle(x - dx, y - dy, w, h, 0, 0);
                    expected.paint([&](float px, float py) { return rectangleSide(px, py, x, y, w, h); }, swatch.shown);
                    break;
                }
                case 2: {
                    const float width = uniform(0.5f, 4);
                    document.setStroke(kvpsTest::strokeOf(
                        width, n % 2 ? Core::Vector<float>{3, 2} : Core::Vector<float>{}, LineCapFlat, swatch.brush));
                    document.drawLine(x - dx, y - dy, x + w - dx, y + h - dy);
                    // The line is too thin to predict, so its whole bounding box, widened by the
                    // stroke width and the margin, becomes unknown. `rectangleSide` adds its own
                    // margin again: for width 3, probes more than 7 away from the box keep their
                    // colour.
                    const float reach = width + margin;
                    expected.paint(
                        [&](float px, float py) {
                            return rectangleSide(px, py, x - reach, y - reach, w + 2 * reach, h + 2 * reach)
                                           == Side::Outside
                                       ? Side::Outside
                                       : Side::Edge;
                        },
                        std::nullopt);
                    break;
                }
                case 3: {
                    // The outline is black whatever the fill, so the rim has to count as unknown.
                    document.setStroke(kvpsTest::strokeOf(0.75f, {}, LineCapFlat, kvpsTest::rgb(0, 0, 0)));
                    const float rx = w / 2;
                    const float ry = h / 2;
                    const float cx = x + rx;
                    const float cy = y + ry;
                    document.drawEllipse(cx - dx, cy - dy, rx, ry);
                    expected.paint(
                        [&](float px, float py) {
                            // Scaled distance from the centre, 1 on the outline. Dividing the band
                            // by the smaller radius makes it wide enough in every direction: with
                            // radii 40 and 20 it is 2.75 / 20 = 0.1375, which is 2.75 along the
                            // short axis and 5.5 along the long one. Radii are at least 4, so the
                            // inner limit stays above zero.
                            const float r = std::hypot((px - cx) / rx, (py - cy) / ry);
                            const float nearest = std::min(rx, ry);
                            if (r < 1 - (margin + 0.75f) / nearest)
                                return Side::Inside;
                            if (r > 1 + (margin + 0.75f) / nearest)
                                return Side::Outside;
                            return Side::Edge;
                        },
                        swatch.shown);
                    break;
                }
                case 4: {
                    document.setStroke(nullptr);
                    SmartPtr<Path> path(new Path);
                    path->moveTo(x - dx, y - dy);
                    // Every control point of the three curves lies within the box x to x + w, y to
                    // y + h. A Bézier curve never leaves the hull of its control points, so probes
                    // outside the box are surely untouched, while those within it are treated as
                    // unknown.
                    path->curveTo(x + w - dx, y - dy, x + w - dx, y + h / 2 - dy, x + w / 2 - dx, y + h / 2 - dy);
                    path->curveTo(x + w / 4 - dx, y + h - dy, x - dx, y + h - dy, x - dx, y + h / 2 - dy);
                    path->curveTo(x - dx, y + h / 3 - dy, x - dx, y + h / 4 - dy, x - dx, y - dy);
                    path->close();
                    document.drawPath(path);
                    expected.paint(
                        [&](float px, float py) {
                            return rectangleSide(px, py, x, y, w, h) == Side::Outside ? Side::Outside : Side::Edge;
                        },
                        std::nullopt);
                    break;
                }
                case 5: {
                    // A frame: even-odd leaves the inner square unpainted.
                    document.setStroke(nullptr);
                    // Cloned because the fill mode belongs to the brush. Setting it on the
                    // palette's own brush would carry even-odd over to later shapes that use the
                    // swatch.
                    SmartPtr<Brush> fill = swatch.brush->clone();
                    fill->setFillMode(FillModeEvenOdd);
                    document.setFill(fill);
                    SmartPtr<Path> frame = kvpsTest::polygon(
                        {{x - dx, y - dy}, {x + w - dx, y - dy}, {x + w - dx, y + h - dy}, {x - dx, y + h - dy}});
                    // The inner outline runs in the same direction as the outer one, so the
                    // non-zero rule would fill the hole. Only even-odd leaves it open.
                    frame->moveTo(x + w / 4 - dx, y + h / 4 - dy);
                    frame->lineTo(x + 3 * w / 4 - dx, y + h / 4 - dy);
                    frame->lineTo(x + 3 * w / 4 - dx, y + 3 * h / 4 - dy);
                    frame->lineTo(x + w / 4 - dx, y + 3 * h / 4 - dy);
                    frame->close();
                    document.drawPath(frame);
                    expected.paint(
                        [&](float px, float py) {
                            const Side outer = rectangleSide(px, py, x, y, w, h);
                            // A probe well inside the hole counts as outside the shape, because
                            // whatever was drawn there before still shows. For x = 0 and w = 80
                            // the hole spans 20 to 60, so across the width the frame is sure from
                            // 2 to 18 and the hole from 22 to 58.
                            const Side hole = rectangleSide(px, py, x + w / 4, y + h / 4, w / 2, h / 2);
                            if (outer == Side::Inside && hole == Side::Outside)
                                return Side::Inside;
                            if (outer == Side::Outside || hole == Side::Inside)
                                return Side::Outside;
                            return Side::Edge;
                        },
                        swatch.shown);
                    break;
                }
                case 6: {
                    // Rounded corners: only the middle cross is surely painted.
                    document.setStroke(nullptr);
                    // A quarter of the shorter side keeps both bars of the cross at least half the
                    // rectangle wide. The four corner areas that lie outside both bars are left
                    // unknown.
                    const float r = std::min(w, h) / 4;
                    document.drawRectangle(x - dx, y - dy, w, h, r, r);
                    expected.paint(
                        [&](float px, float py) {
                            if (rectangleSide(px, py, x, y, w, h) == Side::Outside)
                                return Side::Outside;
                            if (rectangleSide(px, py, x + r, y, w - 2 * r, h) == Side::Inside
                                || rectangleSide(px, py, x, y + r, w, h - 2 * r) == Side::Inside)
                                return Side::Inside;
                            return Side::Edge;
                        },
                        swatch.shown);
                    break;
                }
                default: {
                    // A new clip: a rectangle, a diamond, or none.
                    const int kind = static_cast<int>(random() % 3);
                    if (kind == 0) {
                        // The clip is given in page coordinates, without subtracting dx and dy,
                        // since the document's transform doesn't apply to it.
                        document.setClip({kvpsTest::rectanglePath(x, y, w + 60, h + 60)});
                        // Captures by value because this function is kept after the current round,
                        // when x, y, w and h are gone. The functions passed to `paint` are used at
                        // once and may capture by reference.
                        expected.clip = [=](float px, float py) { return rectangleSide(px, py, x, y, w + 60, h + 60); };
                    } else if (kind == 1) {
                        const float cx = x + w / 2;
                        const float cy = y + h / 2;
                        const float reach = 40 + w / 2;
                        document.setClip({kvpsTest::polygon({{cx, cy - reach},
                                                             {cx + reach, cy},
                                                             {cx, cy + reach},
                                                             {cx - reach, cy},
                                                             {cx, cy - reach}})});
                        expected.clip = [=](float px, float py) {
                            // The sum of both distances equals `reach` on the diamond's sides.
                            // Measured this way a step of 4 is only about 2.8 at right angles to a
                            // slanted side, so the margin is doubled to keep the band wide enough.
                            // For a reach of 60, inside ends at 56 and outside starts at 64.
                            const float d = std::fabs(px - cx) + std::fabs(py - cy);
                            return d < reach - 2 * margin   ? Side::Inside
                                   : d > reach + 2 * margin ? Side::Outside
                                                            : Side::Edge;
                        };
                    } else {
                        document.setClip({});
                        expected.clip = [](float, float) { return Side::Inside; };
                    }
                    break;
                }
                }
            }
        },
        SizeF(400, 400), {"-dUseFastColor"});
    ASSERT_GT(page.width, 0);

    int known = 0;
    for (size_t i = 0; i < probes.size(); ++i) {
        if (!expected.colours[i])
            continue;
        ++known;
        const Rgb shown = page.at(probes[i].x, probes[i].y);
        EXPECT_TRUE(kvpsTest::near(shown, *expected.colours[i]))
            << "at " << probes[i].x << ", " << probes[i].y << ": " << kvpsTest::describe(shown) << ", expected "
            << kvpsTest::describe(*expected.colours[i]);
    }
    // Without a minimum the test would pass even if every probe had ended up unknown and nothing
    // had been compared.
    EXPECT_GE(known, 25) << "too few probes with a known colour to judge the page";
}
