/*
 * Draws small PostScript documents through PSDocument with broken, missing, extreme or badly
 * ordered input, and checks that each call either raises or leaves a file that Ghostscript
 * renders. The refusal tests wrap the call in question between a fixed set-up and a fixed
 * follow-up drawing, then compare the page with one made without the call, so a single stray byte
 * or a changed state shows. The tables of named calls are built first and run later, each on a
 * fresh document, so their closures must own or outlive what they use. The remaining tests build
 * whole documents and judge them by their text, the number and size of the rendered pages, and
 * whether any ink is on them.
 */
#include "fonts/ConvertedFontFixtures.h"
#include "support/FixedClock.h"
#include "support/Ghostscript.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

using namespace Drawing;
using namespace Drawing::PS;

namespace {

using Call = std::function<void(PSDocument&)>;

// A NaN makes every ordered comparison false, so a plain range check lets it through; infinity
// does fail such checks. That is why both are tried, infinity with either sign.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
// Whole numbers on purpose: rendered widths and heights are compared with these after a cast to
// int, and one test looks for the text "0 0 120 100" in the bounding box.
const SizeF pageSize(120, 100);

SmartPtr<Brush> rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return SmartPtr<Brush>(new SolidColorBrush(new RGBColor(r, g, b)));
}

SmartPtr<Stroke> stroke(float width)
{
    SmartPtr<Stroke> result(new Stroke);
    result->setThickness(width);
    result->setBrush(rgb(0, 0, 255));
    return result;
}

SmartPtr<Font> helvetica(float size)
{
    return SmartPtr<Font>(new Font(Core::String("Helvetica"), false, false, size));
}

// The first point starts the outline, so `points` must not be empty. A curved path reads exactly
// four points: start, two control points and end; with fewer it would read past the vector, and
// any more are ignored. A straight path joins all of its points.
SmartPtr<Path> pathThrough(const std::vector<XPointF>& points, bool curved = false)
{
    SmartPtr<Path> path(new Path);
    path->moveTo(points[0].x, points[0].y);
    if (curved)
        path->curveTo(points[1].x, points[1].y, points[2].x, points[2].y, points[3].x, points[3].y);
    else
        for (size_t i = 1; i < points.size(); ++i)
            path->lineTo(points[i].x, points[i].y);
    path->close();
    return path;
}

// `samples` is given apart from the size so that the two can disagree: greyImage(2, 2, 4) is
// consistent, while greyImage(4, 4, 3) has 3 of the 16 bytes it needs. The size is signed and the
// colour space may be null for the same reason.
SmartPtr<Image> greyImage(int width, int height, size_t samples, SmartPtr<ColorSpace> space = ColorSpace::gray())
{
    return SmartPtr<Image>(
        new RasterImage(width, height, std::move(space), std::vector<uint8_t>(samples, 128), Core::String("grey")));
}

// The state a renderer has set when the call in question comes: transform, paint, clip, font.
void setUp(PSDocument& document)
{
    // The follow-up sets neither transform nor clip again. A refused setTransform or setClip that
    // had still taken effect would therefore move or cut the follow-up drawing and change the
    // bytes.
    document.setTransform(Matrix(1, 0, 0, 1, 5, 5));
    document.setFill(rgb(200, 0, 0));
    document.setStroke(stroke(2));
    document.setClip({PathCommand::rectangle(0, 0, 100, 80, 0, 0)});
    document.setFont(helvetica(12));
}

// Drawing after the call: it shows that the call left the page's state as it found it.
void followUp(PSDocument& document)
{
    // Fill, stroke and font are replaced as whole objects, because a refused call may leave its
    // own in place: a stroke with an invalid cap, for instance, must not reach the rectangle
    // below.
    document.setFill(rgb(0, 120, 0));
    document.setStroke(stroke(1));
    document.setFont(helvetica(12));
    document.drawRectangle(10, 10, 30, 20, 0, 0);
    document.drawText(Core::String("After"), 5, 10, 60, 0, false);
}

// One page: the set-up, `call` (its exception caught and handed to `check`), the follow-up.
// Font keys are numbered across documents, so they are left out of the comparison.
std::string pageAround(const Call& call, const std::function<void(const std::exception*)>& check = {})
{
    // Must live until the page is finished: pages made at different moments are compared byte for
    // byte, and a time written into them would differ.
    const kvpsTest::FixedClock clock;
    // Both "/F12 " and "/F31 " become "/F ", so two pages that differ only in these numbers
    // compare equal. The space is part of the match, so a key followed by some other character
    // stays as it is.
    return std::regex_replace(kvpsTest::pageBytes(PSSettings(), pageSize,
                                                  [&](PSDocument& document) {
                                                      setUp(document);
                                                      // An empty call gives the reference page: the set-up
                                                      // followed directly by the follow-up.
                                                      if (call) {
                                                          // The exception is caught inside the page callback,
                                                          // not around pageBytes. The same document can then
                                                          // go on with the follow-up and finish its page,
                                                          // which leaves something to compare.
                                                          try {
                                                              call(document);
                                                              // A null pointer tells `check` that the call
                                                              // returned normally, so a test can demand an
                                                              // exception as well as inspect one. Without a
                                                              // `check`, an exception goes on to the caller.
                                                              if (check)
                                                                  check(nullptr);
                                                          } catch (const std::exception& error) {
                                                              if (check)
                                                                  check(&error);
                                                              else
                                                                  throw;
                                                          }
                                                      }
                                                      // Runs after a refused call as well as after an
                                                      // accepted one; the reference page has it too, so it
                                                      // cancels out unless the call left something behind.
                                                      followUp(document);
                                                  }),
                              std::regex("/F[0-9]+ "), "/F ");
}

void rendersOnePage(const std::string& document)
{
    EXPECT_EQ(kvpsTest::renderOrFail(document).size(), 1u);
}

// Names need not be unique, since they serve only the failure message; loops add the same name
// several times.
struct NamedCall {
    const char* name;
    Call call;
};

// A path whose only non-finite number is at `index` of its points' coordinates.
SmartPtr<Path> pathWith(float value, int index, bool curved)
{
    // The corners of a 40 by 30 rectangle, all valid until one coordinate is replaced.
    std::vector<XPointF> points{{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    // Even indexes are x and odd ones y: index 5 is points[2].y, which is 40 before it is
    // overwritten. The pointers lead into the vector's elements, so the vector must not grow
    // between here and the assignment.
    float* coordinates[] = {&points[0].x, &points[0].y, &points[1].x, &points[1].y,
                            &points[2].x, &points[2].y, &points[3].x, &points[3].y};
    *coordinates[index] = value;
    // Four points suit both forms: a curve uses each of them, as end or control point, so the bad
    // coordinate reaches the path whichever form is chosen.
    return pathThrough(points, curved);
}

// One call for each numeric argument, with all the others valid, so that nothing else can be the
// reason for a refusal. The loops give 12 + 12 + 24 + 3 calls and four single ones follow: 55 for
// each bad value.
std::vector<NamedCall> nonFiniteCalls(float bad)
{
    std::vector<NamedCall> calls;
    // The closures capture by value because they run after this function has returned; a reference
    // to `i` or `bad` would dangle by then.
    for (int i = 0; i < 6; ++i) {
        calls.push_back({"transform", [=](PSDocument& d) {
                             float m[6] = {1, 0, 0, 1, 0, 0};
                             m[i] = bad;
                             d.setTransform(Matrix(m[0], m[1], m[2], m[3], m[4], m[5]));
                         }});
        calls.push_back({"rectangle", [=](PSDocument& d) {
                             // The last two numbers are the corner radii. They are non-zero here,
                             // so the valid rectangle is a rounded one, and the loop reaches the
                             // radii at i = 4 and 5.
                             float a[6] = {10, 10, 30, 20, 2, 2};
                             a[i] = bad;
                             d.drawRectangle(a[0], a[1], a[2], a[3], a[4], a[5]);
                         }});
    }
    for (int i = 0; i < 4; ++i) {
        calls.push_back({"line", [=](PSDocument& d) {
                             float a[4] = {10, 10, 30, 20};
                             a[i] = bad;
                             d.drawLine(a[0], a[1], a[2], a[3]);
                         }});
        calls.push_back({"ellipse", [=](PSDocument& d) {
                             float a[4] = {40, 40, 30, 20};
                             a[i] = bad;
                             d.drawEllipse(a[0], a[1], a[2], a[3]);
                         }});
        calls.push_back({"image placement", [=](PSDocument& d) {
                             float a[4] = {10, 10, 2, 2};
                             a[i] = bad;
                             // The image itself is complete, with 4 samples for 2 by 2, so only
                             // the placement can be refused.
                             d.drawImage(greyImage(2, 2, 4), a[0], a[1], a[2], a[3], 0);
                         }});
    }
    for (int i = 0; i < 8; ++i) {
        calls.push_back({"path", [=](PSDocument& d) { d.drawPath(pathWith(bad, i, false)); }});
        calls.push_back({"curve", [=](PSDocument& d) { d.drawPath(pathWith(bad, i, true)); }});
        calls.push_back({"clip", [=](PSDocument& d) {
                             // The first path is valid and the bad one comes second: a clip
                             // written entry by entry would already have put out the first before
                             // it met the bad number. Even indexes, which are x coordinates, go
                             // into curved paths, and odd ones, y coordinates, into straight
                             // paths.
                             d.setClip({PathCommand::rectangle(0, 0, 50, 50, 0, 0), pathWith(bad, i, i % 2 == 0)});
                         }});
    }
    for (int i = 0; i < 3; ++i) {
        calls.push_back({"text", [=](PSDocument& d) {
                             float a[3] = {10, 30, 1};
                             a[i] = bad;
                             // The third number is the letter spacing. When that is the bad one,
                             // the text also runs right to left; a bad x or y is tried left to
                             // right.
                             d.drawText(Core::String("Text"), 4, a[0], a[1], a[2], i == 2);
                         }});
    }
    // A page is already open at this point, and a valid startPage would discard it. The refusal
    // therefore has to come before the open page is dropped, or the set-up would be missing from
    // the result.
    calls.push_back({"page size", [=](PSDocument& d) { d.startPage(SizeF(bad, 100)); }});
    calls.push_back({"fragment size", [=](PSDocument& d) { d.createDocumentFragment(10, bad); }});
    calls.push_back({"pattern cell size", [=](PSDocument& d) { d.createPatternOutputContext(bad, 10); }});
    // The bad number goes to the fragment's own context and not to the page, and the page must
    // still come out unchanged.
    calls.push_back({"fragment transform", [=](PSDocument& d) {
                         d.createDocumentFragment(10, 10)->setTransform(Matrix(1, 0, 0, bad, 0, 0));
                     }});
    return calls;
}

// What a gradient or pattern brush with a non-finite number does: the fill that uses it is
// refused whole.
std::vector<NamedCall> nonFiniteBrushes(float bad)
{
    // Setting the fill and drawing with it form one call, so it does not matter which of the two
    // raises. The closure holds its own pointer to the brush, which keeps the brush alive until
    // the call runs.
    const auto fillWith = [](SmartPtr<Brush> brush) {
        return [brush](PSDocument& d) {
            d.setFill(brush);
            d.drawRectangle(10, 10, 30, 20, 0, 0);
        };
    };
    // The colours and the first offset are fixed. With 1 the list is valid; with a bad number the
    // second offset is the only fault.
    const auto stops = [](float offset) {
        return Core::Vector<StopPoint>{StopPoint{0, new RGBColor(255, 0, 0)},
                                       StopPoint{offset, new RGBColor(0, 0, 255)}};
    };
    std::vector<NamedCall> calls;
    for (int i = 0; i < 4; ++i) {
        // The same four numbers serve both kinds of gradient: for the linear one they are a start
        // of (0, 0) and an end of (50, 20), for the radial one a centre of (0, 0) and radii of 50
        // and 20.
        float a[4] = {0, 0, 50, 20};
        a[i] = bad;
        calls.push_back(
            {"linear gradient", fillWith(SmartPtr<Brush>(new LinearGradientBrush(a[0], a[1], a[2], a[3], stops(1))))});
        calls.push_back(
            {"radial gradient", fillWith(SmartPtr<Brush>(new RadialGradientBrush(a[0], a[1], a[2], a[3], stops(1))))});
    }
    calls.push_back({"gradient stop", fillWith(SmartPtr<Brush>(new LinearGradientBrush(0, 0, 50, 0, stops(bad))))});
    SmartPtr<GradientBrush> turned(new LinearGradientBrush(0, 0, 50, 0, stops(1)));
    turned->setMatrix(Matrix(bad, 0, 0, 1, 0, 0));
    calls.push_back({"gradient matrix", fillWith(turned)});
    // Unlike the gradients, a pattern is built inside the call: its cell has to come from the
    // document that draws it, and that document does not exist while the list is being made.
    calls.push_back({"pattern matrix", [=](PSDocument& d) {
                         SmartPtr<PatternBrush> pattern(new PatternBrush(d.createPatternOutputContext(10, 10)));
                         pattern->setMatrix(Matrix(1, 0, 0, 1, bad, 0));
                         // Builds the fill-and-draw closure and runs it at once on the same
                         // document.
                         fillWith(pattern)(d);
                     }});
    calls.push_back({"pattern tile offset", [=](PSDocument& d) {
                         SmartPtr<PatternBrush> pattern(new PatternBrush(d.createPatternOutputContext(10, 10)));
                         pattern->setTileOffset(0, bad);
                         fillWith(pattern)(d);
                     }});
    return calls;
}

} // namespace

// A non-finite number in any argument raises InvalidArgumentException before the call writes
// anything: the page is byte for byte the page without the call, and it renders.
TEST(PSDrawingEdgeCases, NonFiniteArgumentsRaiseBeforeAnythingIsWritten)
{
    // Made once, as it does not depend on the bad value. Rendering it here covers the later pages
    // too, because each of them has to equal it byte for byte.
    const std::string expected = pageAround(nullptr);
    rendersOnePage(expected);
    for (const float bad : {notANumber, inf, -inf}) {
        std::vector<NamedCall> calls = nonFiniteCalls(bad);
        const std::vector<NamedCall> brushes = nonFiniteBrushes(bad);
        // The 12 brush calls follow the 55 others, so in a failure message #55 is the first linear
        // gradient. With three bad values this comes to 201 pages.
        calls.insert(calls.end(), brushes.begin(), brushes.end());
        for (size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(std::string(calls[i].name) + " #" + std::to_string(i) + " with " + std::to_string(bad));
            const std::string page = pageAround(calls[i].call, [](const std::exception* error) {
                // A null `error` means that nothing was raised, which fails just as another
                // exception type does; the message tells the two apart.
                EXPECT_TRUE(error && dynamic_cast<const Core::InvalidArgumentException*>(error))
                    << (error ? error->what() : "no exception");
            });
            EXPECT_EQ(page, expected);
        }
    }
}

// Missing objects and data that cannot be drawn: a core exception before anything of the call
// is written, or drawing that gives a valid file.
TEST(PSDrawingEdgeCases, MissingObjectsAndBadDataGiveACoreExceptionOrAValidFile)
{
    // Used by reference in one of the calls below, which is fine because the list is run before
    // this test returns.
    const auto brushWith = [](SmartPtr<Color> colour) {
        return SmartPtr<Brush>(new SolidColorBrush(std::move(colour)));
    };
    const std::vector<NamedCall> calls = {
        {"null path", [](PSDocument& d) { d.drawPath(nullptr); }},
        {"empty path", [](PSDocument& d) { d.drawPath(SmartPtr<Path>(new Path)); }},
        {"null clip entries",
         [](PSDocument& d) {
             d.setClip({nullptr, PathCommand::rectangle(0, 0, 50, 50, 0, 0), nullptr});
             // Most setters here are followed by a drawing that uses the state, since a bad state
             // may be refused only when a primitive comes to write it.
             d.drawLine(0, 0, 90, 90);
         }},
        {"empty clip list",
         [](PSDocument& d) {
             d.setClip({});
             d.drawLine(0, 0, 90, 90);
         }},
        {"null fill",
         [](PSDocument& d) {
             d.setFill(nullptr);
             d.drawEllipse(40, 40, 20, 10);
         }},
        {"fill without colour",
         [&](PSDocument& d) {
             d.setFill(brushWith(nullptr));
             d.drawEllipse(40, 40, 20, 10);
         }},
        {"null stroke",
         [](PSDocument& d) {
             d.setStroke(nullptr);
             d.drawLine(0, 0, 90, 90);
         }},
        {"null font",
         [](PSDocument& d) {
             d.setFont(nullptr);
             d.drawText(Core::String("x"), 1, 10, 10, 0, false);
         }},
        {"null image", [](PSDocument& d) { d.drawImage(nullptr, 0, 0, 1, 1, 0); }},
        {"short image data", [](PSDocument& d) { d.drawImage(greyImage(4, 4, 3), 0, 0, 4, 4, 0); }},
        {"image without colour space", [](PSDocument& d) { d.drawImage(greyImage(2, 2, 4, nullptr), 0, 0, 2, 2, 0); }},
        {"image of no size", [](PSDocument& d) { d.drawImage(greyImage(0, 3, 0), 0, 0, 0, 3, 0); }},
        {"negative image size", [](PSDocument& d) { d.drawImage(greyImage(-2, 3, 6), 0, 0, 2, 3, 0); }},
        {"short alpha",
         [](PSDocument& d) {
             // The colour data is complete, 3 * 3 * 3 = 27 bytes, but there are 2 alpha bytes
             // where the 9 pixels need 9.
             d.drawImage(SmartPtr<Image>(new RasterImage(3, 3, ColorSpace::rgb(), std::vector<uint8_t>(27, 9),
                                                         std::vector<uint8_t>(2, 100), Core::String("alpha"))),
                         0, 0, 3, 3, 0);
         }},
        {"indexed sample past the palette",
         [](PSDocument& d) {
             // The palette has one colour, so sample 0 is valid and sample 200 lies past its end.
             SmartPtr<ColorSpace> palette(new IndexedColorSpace({SmartPtr<Color>(new RGBColor(1, 2, 3))}));
             d.drawImage(SmartPtr<Image>(new RasterImage(2, 1, palette, {0, 200}, Core::String("indexed"))), 0, 0, 2, 1,
                         0);
         }},
        {"null fragment", [](PSDocument& d) { d.drawDocumentFragment(nullptr); }},
        {"null gradient stop colour",
         [](PSDocument& d) {
             d.setFill(SmartPtr<Brush>(
                 new LinearGradientBrush(0, 0, 50, 0, {StopPoint{0, nullptr}, StopPoint{1, new RGBColor(0, 0, 0)}})));
             d.drawRectangle(0, 0, 50, 50, 0, 0);
         }},
        {"gradient matrix without inverse",
         [](PSDocument& d) {
             SmartPtr<GradientBrush> flat(new LinearGradientBrush(0, 0, 50, 0, {StopPoint{0, new RGBColor(0, 0, 0)}}));
             // The determinant is 1 * 4 - 2 * 2 = 0 although no scale or skew entry is zero, so a
             // test for zero entries alone would miss it.
             flat->setMatrix(Matrix(1, 2, 2, 4, 0, 0));
             d.setFill(flat);
             d.drawRectangle(0, 0, 50, 50, 0, 0);
         }},
        {"pattern matrix without inverse",
         [](PSDocument& d) {
             SmartPtr<IOutputContext> cell = d.createPatternOutputContext(10, 10);
             // The cell has content, so that the pattern's matrix is the only thing wrong.
             cell->drawRectangle(0, 0, 5, 5, 0, 0);
             SmartPtr<PatternBrush> flat(new PatternBrush(cell));
             flat->setMatrix(Matrix(0, 0, 0, 0, 0, 0));
             d.setFill(flat);
             d.drawRectangle(0, 0, 50, 50, 0, 0);
         }},
        {"negative gradient radius",
         [](PSDocument& d) {
             d.setFill(
                 SmartPtr<Brush>(new RadialGradientBrush(20, 20, -5, 10, {StopPoint{0, new GrayScaleColor(40)}})));
             d.drawRectangle(0, 0, 50, 50, 0, 0);
         }},
        {"gradient of one stop",
         [](PSDocument& d) {
             // Two edge cases at once: a single stop, which lies neither at 0 nor at 1, and radii
             // that are both 0.
             d.setFill(
                 SmartPtr<Brush>(new RadialGradientBrush(20, 20, 0, 0, {StopPoint{0.5f, new GrayScaleColor(40)}})));
             d.drawRectangle(0, 0, 50, 50, 0, 0);
         }},
        {"empty fragment", [](PSDocument& d) { d.drawDocumentFragment(d.createDocumentFragment(0, 0)); }},
        {"pattern of an empty cell",
         [](PSDocument& d) {
             d.setFill(SmartPtr<Brush>(new PatternBrush(d.createPatternOutputContext(0, 0))));
             d.drawRectangle(0, 0, 50, 50, 0, 0);
         }},
        {"pattern of a thin cell",
         [](PSDocument& d) {
             // The cell is 10 wide but has no height, and the line lies along it; its area is as
             // empty as that of the 0 by 0 cell above, though something was drawn into it.
             SmartPtr<IOutputContext> cell = d.createPatternOutputContext(10, 0);
             cell->drawLine(0, 0, 10, 0);
             d.setFill(SmartPtr<Brush>(new PatternBrush(cell)));
             d.drawRectangle(0, 0, 50, 50, 0, 0);
         }},
    };
    const std::string unchanged = pageAround(nullptr);
    for (const NamedCall& c : calls) {
        SCOPED_TRACE(c.name);
        // Written by the check through a reference while pageAround runs, and read only after it
        // has returned.
        bool refused = false;
        const std::string page = pageAround(c.call, [&](const std::exception* error) {
            refused = error != nullptr;
            // Reading error->what() is fine here even though `error` may be null: the message is
            // evaluated only when the expectation fails, and it cannot fail for a null `error`.
            EXPECT_TRUE(!error || dynamic_cast<const Core::Exception*>(error)) << error->what();
        });
        // Either outcome is accepted, but each has its own proof. A refused call must give the
        // reference page, setters included; an accepted one changes the page, so only rendering
        // can judge it.
        if (refused)
            EXPECT_EQ(page, unchanged) << "a refused call left output behind";
        else
            rendersOnePage(page);
    }
}

namespace {

// A brush of a kind that no writer knows.
class UnknownKindBrush : public Brush {
public:
    // The conversions below return the same kind again, so a writer that converts the brush's
    // colours first still meets 42 and cannot end up with a brush it knows.
    int getBrushType() const override { return 42; }
    SmartPtr<Brush> clone() const override { return SmartPtr<Brush>(new UnknownKindBrush); }
    SmartPtr<Brush> convertToGrayscale() const override { return clone(); }
    SmartPtr<Brush> convertToRGB() const override { return clone(); }
    SmartPtr<Brush> convertToCMYK() const override { return clone(); }

protected:
    bool paintsLike(const Brush&) const override { return true; }
};

// With both flags off, every primitive in the list is expected to refuse the state, even one that
// paints with neither fill nor stroke, such as an image.
struct RefusedState {
    const char* name;
    Call set;
    // The state reaches only what strokes (lines, shapes, text), or only text.
    bool strokesOnly = false;
    bool textOnly = false;
};

// Cap and join are plain integers, so that a caller can pass one value outside the valid range
// while the other stays valid.
SmartPtr<Stroke> strokeWith(int cap, int join)
{
    SmartPtr<Stroke> result = stroke(2);
    result->setDashCap(cap);
    result->setLineJoin(join);
    return result;
}

// A segmented Type 1 file whose third segment (the trailer) is marked with the unknown type 4:
// the font library loads it, the resource refuses it when it is made.
std::string typeFourTrailer(const char* path)
{
    // Each segment starts with a 6-byte header: a marker byte, the type, and the length in four
    // bytes, lowest first. Every access goes through at(), so a file that is too short raises
    // instead of being read past its end.
    std::string bytes = kvpsTest::fileBytes(path);
    size_t at = 0;
    for (int segment = 0; segment < 2; ++segment) {
        // The step through uint8_t matters: where char is signed, a byte of 0xDC would become a
        // huge size_t and spoil the sum.
        const auto length = [&](size_t i) { return static_cast<size_t>(static_cast<uint8_t>(bytes.at(i))); };
        // Skips the header and the data. Length bytes DC 05 00 00 give 220 + 5 * 256 = 1500, so
        // from offset 0 the next header is at 1506. After two rounds `at` is at the third header.
        at += 6 + (length(at + 2) | length(at + 3) << 8 | length(at + 4) << 16 | length(at + 5) << 24);
    }
    // The type is the second byte of the header; the marker before it and the length after it stay
    // valid.
    bytes.at(at + 1) = 4;
    return bytes;
}

std::vector<RefusedState> refusedStates()
{
    // Captured by value below, as the closures outlive this function.
    const Core::Vector<StopPoint> stops{StopPoint{0, new RGBColor(255, 0, 0)}, StopPoint{1, new RGBColor(0, 0, 255)}};
    // Static because the calls run after this function has returned; that is also why the closure
    // below can use it without a capture. One foreign document serves every primitive, while its
    // cells are made anew for each call.
    static const SmartPtr<PSDocument> otherDocument(new PSDocument(new Core::IO::MemoryStream, PSSettings()));
    return {
        {"gradient fill with a non-finite end",
         [=](PSDocument& d) { d.setFill(SmartPtr<Brush>(new LinearGradientBrush(0, 0, notANumber, 0, stops))); }},
        {"gradient fill with a stop without colour",
         [](PSDocument& d) {
             d.setFill(SmartPtr<Brush>(new LinearGradientBrush(0, 0, 50, 0, {StopPoint{0, nullptr}})));
         }},
        {"pattern fill of another document's cell",
         [](PSDocument& d) {
             SmartPtr<IOutputContext> cell = otherDocument->createPatternOutputContext(10, 10);
             cell->drawRectangle(0, 0, 5, 5, 0, 0);
             d.setFill(SmartPtr<Brush>(new PatternBrush(cell)));
         }},
        {"fill of an unknown kind", [](PSDocument& d) { d.setFill(SmartPtr<Brush>(new UnknownKindBrush)); }},
        {"stroke paint without inverse",
         [=](PSDocument& d) {
             SmartPtr<GradientBrush> flat(new RadialGradientBrush(20, 20, 5, 5, stops));
             // The same matrix of determinant 0 as in the test above, but on the stroke's paint,
             // with the page's fill left valid. The state is not marked as strokes only, so images
             // and fragments are expected to refuse it too.
             flat->setMatrix(Matrix(1, 2, 2, 4, 0, 0));
             SmartPtr<Stroke> line = stroke(2);
             line->setBrush(flat);
             d.setStroke(line);
         }},
        {"line cap 7", [](PSDocument& d) { d.setStroke(strokeWith(7, LineJoinMiter)); }, true},
        {"line join 9", [](PSDocument& d) { d.setStroke(strokeWith(LineCapFlat, 9)); }, true},
        {"a font program its resource cannot write (a Type 1 file whose trailer segment has type 4)",
         [](PSDocument& d) {
             // The font is handed over under the name that the next line selects; if the two names
             // differed, the text would not use the damaged program.
             kvpsTest::handOver(d, typeFourTrailer("/usr/share/fonts/X11/Type1/C059-Roman.pfb"), "Damaged Type 1",
                                false);
             d.setFont(SmartPtr<Font>(new Font(Core::String("Damaged Type 1"), false, false, 12)));
         },
         false, true},
    };
}

struct Primitive {
    const char* name;
    Call draw;
    // Whether the page's stroke is part of what the primitive writes; false for the image and the
    // fragment.
    bool strokes = true;
    bool isText = false;
};

std::vector<Primitive> everyPrimitive()
{
    return {
        {"line", [](PSDocument& d) { d.drawLine(10, 10, 60, 40); }},
        {"rectangle", [](PSDocument& d) { d.drawRectangle(10, 10, 40, 20, 0, 0); }},
        {"rounded rectangle", [](PSDocument& d) { d.drawRectangle(10, 10, 40, 20, 4, 4); }},
        {"ellipse", [](PSDocument& d) { d.drawEllipse(40, 40, 20, 10); }},
        {"path",
         [](PSDocument& d) {
             d.drawPath(pathThrough({{10, 10}, {50, 10}, {30, 40}}));
         }},
        {"text", [](PSDocument& d) { d.drawText(Core::String("Ab"), 2, 10, 40, 0.5f, false); }, true, true},
        {"image", [](PSDocument& d) { d.drawImage(greyImage(2, 2, 4), 10, 10, 2, 2, 0); }, false},
        {"fragment",
         [](PSDocument& d) {
             // The fragment's rectangle is drawn with the fragment's own state, so an invalid cap
             // or join on the page does not reach it, and the fragment counts as not stroking.
             SmartPtr<IOutputContext> fragment = d.createDocumentFragment(20, 20);
             fragment->drawRectangle(0, 0, 10, 10, 0, 0);
             d.drawDocumentFragment(fragment);
         },
         false},
    };
}

} // namespace

// Every primitive checks everything it is about to write before its first byte: a state it
// cannot write makes it raise with the document byte for byte as without the call, and the
// document renders; a state it does not write (a stroke's cap under an image) does not stop it.
TEST(PSDrawingEdgeCases, RefusedPrimitivesLeaveTheStreamAsItWas)
{
    // The reference for every refused combination below. It is rendered once here, so a broken
    // reference is reported apart from the states.
    const std::string unchanged = pageAround(nullptr);
    rendersOnePage(unchanged);
    for (const RefusedState& state : refusedStates()) {
        for (const Primitive& primitive : everyPrimitive()) {
            // A text-only state makes no promise about other primitives, so those pairs are left
            // out: seven states with 8 primitives each and the font state with text alone make 57
            // documents.
            if (state.textOnly && !primitive.isText)
                continue;
            SCOPED_TRACE(std::string(primitive.name) + " with " + state.name);
            // Line cap 7 under an image gives false || !true, so no refusal is expected; under a
            // line it gives true. Only the two cap and join states with the image or the fragment,
            // four of the 57 pairs, have to be accepted.
            const bool refuses = primitive.strokes || !state.strokesOnly;
            bool refused = false;
            const std::string page = pageAround(
                [&](PSDocument& d) {
                    state.set(d);
                    primitive.draw(d);
                },
                [&](const std::exception* error) {
                    refused = error != nullptr;
                    EXPECT_TRUE(!error || dynamic_cast<const Core::Exception*>(error)) << error->what();
                });
            // Stricter than the test before it: the outcome is laid down for each pair, so both a
            // missing refusal and a needless one fail.
            EXPECT_EQ(refused, refuses);
            if (refused) {
                EXPECT_EQ(page, unchanged) << "a refused call left output behind";
            }
            // Runs for accepted pairs as well, whose pages contain the primitive and so have no
            // reference to be compared with.
            rendersOnePage(page);
        }
    }
}

// Huge and tiny numbers, empty texts and text Unicode cannot encode reach Ghostscript as numbers
// and strings it accepts.
TEST(PSDrawingEdgeCases, ExtremeNumbersAndOddTextRender)
{
    // A high unit alone, a low one between letters, a high one at the end, and a low one before a
    // high one, which is the wrong order and so makes two lone units instead of a pair.
    const std::u16string loneSurrogates[] = {u"\xD800", u"a\xDC00z", u"end \xD83D", u"\xDE00\xD800 mixed"};
    const std::vector<NamedCall> calls = {
        {"huge rectangle", [](PSDocument& d) { d.drawRectangle(-1e30f, -1e30f, 2e30f, 2e30f, 0, 0); }},
        {"huge line", [](PSDocument& d) { d.drawLine(0, 0, 1e30f, 1e30f); }},
        {"huge ellipse", [](PSDocument& d) { d.drawEllipse(50, 50, 1e30f, 1e30f); }},
        {"huge path",
         [](PSDocument& d) {
             // 1e30 is a finite float and gets past a check for finite numbers, but the product of
             // two such values is beyond the float range and would become infinite.
             d.drawPath(pathThrough({{0, 0}, {1e30f, 5}, {3, -1e30f}, {1e30f, 1e30f}}, true));
         }},
        {"huge clip",
         [](PSDocument& d) {
             d.setClip({PathCommand::rectangle(-1e30f, -1e30f, 2e30f, 2e30f, 0, 0)});
             d.drawLine(0, 0, 50, 50);
         }},
        {"huge text origin", [](PSDocument& d) { d.drawText(Core::String("far"), 3, 1e30f, -1e30f, 1e30f, false); }},
        {"huge image placement", [](PSDocument& d) { d.drawImage(greyImage(2, 2, 4), 1e30f, 1e30f, 2, 2, 0); }},
        {"huge transform",
         [](PSDocument& d) {
             // Scale and offset are both huge, so even the unit rectangle below ends up far
             // outside any page.
             d.setTransform(Matrix(1e30f, 0, 0, 1e30f, 1e30f, -1e30f));
             d.drawRectangle(0, 0, 1, 1, 0, 0);
         }},
        {"huge font",
         [](PSDocument& d) {
             d.setFont(helvetica(1e30f));
             d.drawText(Core::String("A"), 1, 0, 0, 0, false);
         }},
        {"huge stroke",
         [](PSDocument& d) {
             d.setStroke(stroke(1e30f));
             d.drawLine(0, 0, 10, 10);
         }},
        {"tiny transform",
         [](PSDocument& d) {
             d.setTransform(Matrix(1e-30f, 0, 0, 1e-30f, 1e-30f, 0));
             d.drawEllipse(1, 1, 1, 1);
             d.drawText(Core::String("t"), 1, 0, 0, 0, false);
         }},
        {"singular transform",
         [](PSDocument& d) {
             // Two ways to have no inverse: the first matrix takes every point to (10, 10), the
             // second takes the plane to a line. Shapes, text and images are each placed under
             // both.
             for (const Matrix& singular : {Matrix(0, 0, 0, 0, 10, 10), Matrix(1, 2, 2, 4, 0, 0)}) {
                 d.setTransform(singular);
                 d.drawRectangle(0, 0, 5, 5, 0, 0);
                 d.drawText(Core::String("flat"), 4, 0, 0, 0, false);
                 d.drawImage(greyImage(2, 2, 4), 0, 0, 2, 2, 0);
                 d.drawEllipse(3, 3, 2, 2);
             }
         }},
        {"tiny numbers",
         [](PSDocument& d) {
             d.drawRectangle(1e-30f, 1e-30f, 1e-30f, 1e-30f, 1e-30f, 1e-30f);
             // 1e-38 is below the smallest normal float, about 1.18e-38, so it is held as a
             // subnormal number.
             d.drawLine(1e-38f, 0, 0, 1e-38f);
         }},
        {"tiny font",
         [](PSDocument& d) {
             d.setFont(helvetica(1e-30f));
             d.drawText(Core::String("t"), 1, 0, 0, 0, false);
         }},
        {"empty text",
         [](PSDocument& d) {
             d.drawText(Core::String(), 0, 10, 10, 0, false);
             // The length says 1 while the string is empty, so the text must not be read on the
             // strength of the count alone.
             d.drawText(Core::String(), 1, 10, 10, 0, true);
         }},
        {"font of size 0",
         [](PSDocument& d) {
             d.setFont(helvetica(0));
             d.drawText(Core::String("zero"), 4, 10, 10, 0, false);
         }},
        {"lone surrogates",
         [&](PSDocument& d) {
             for (const std::u16string& text : loneSurrogates) {
                 // The length counts UTF-16 units, which is what size() gives for this string
                 // type: 3 for the second text. The last entry of the list passes 3 for a
                 // three-byte and a four-byte UTF-8 sequence on the same grounds, one unit and
                 // two.
                 d.drawText(Core::String(text), static_cast<int>(text.size()), 10, 30, 0, false);
                 d.drawText(Core::String(text), static_cast<int>(text.size()), 10, 50, 0.5f, true);
             }
         }},
        {"only characters the font lacks",
         [](PSDocument& d) { d.drawText(Core::String("\xe6\xbc\xa2\xf0\x9f\x98\x80"), 3, 10, 30, 1, false); }},
    };
    for (const bool kerning : {true, false}) {
        for (const NamedCall& c : calls) {
            SCOPED_TRACE(std::string(c.name) + (kerning ? " with kerning" : ""));
            PSSettings settings;
            settings.enableKerning = kerning;
            std::string document;
            // Nothing here may be refused. After an exception `document` stays empty, so the
            // checks below still run and the rendering check reports it as well.
            EXPECT_NO_THROW(document = kvpsTest::pageBytes(settings, pageSize, [&](PSDocument& d) {
                                setUp(d);
                                c.call(d);
                                followUp(d);
                            }));
            // Searches the entire file, not only its numbers. Any word that contains "nan" or
            // "inf", even in a comment of the PostScript, would make these two checks fail.
            EXPECT_EQ(document.find("nan"), std::string::npos);
            EXPECT_EQ(document.find("inf"), std::string::npos);
            rendersOnePage(document);
        }
    }
}

namespace {

struct Lifecycle {
    const char* name;
    // The calls of the whole document but endDocument, checking the ones that must raise.
    Call calls;
    // The sizes of the finished pages in output order. Each is expected to be blank, because all
    // drawing in these cases is refused or discarded.
    std::vector<SizeF> pages;
};

} // namespace

// Calls out of the page order that a renderer may make: each either raises a clear core
// exception or has a defined effect, and the file renders with exactly the finished pages.
TEST(PSDrawingEdgeCases, PageAndDocumentCallsOutOfOrder)
{
    // The square from (60, 60) to (90, 90) lies within the 120 by 100 page, so if discarded
    // drawing leaked onto a kept page it would be visible there.
    const Call blackSquare = [](PSDocument& d) {
        d.setTransform(Matrix());
        d.setStroke(nullptr);
        d.setFill(rgb(0, 0, 0));
        d.drawRectangle(60, 60, 30, 30, 0, 0);
        d.setFont(helvetica(20));
        d.drawText(Core::String("lost"), 4, 60, 60, 0, false);
    };
    const std::vector<Lifecycle> cases = {
        {"drawing between pages is refused",
         [&](PSDocument& d) {
             d.startPage(pageSize);
             d.endPage();
             // The first call that raises ends the whole closure, so this shows that drawing
             // outside a page is refused, but not which of the calls refuses it.
             EXPECT_THROW(blackSquare(d), Core::InvalidArgumentException);
             d.startPage(pageSize);
             d.endPage();
         },
         {pageSize, pageSize}},
        {"a page started twice keeps the second",
         [&](PSDocument& d) {
             d.startPage(SizeF(300, 300));
             blackSquare(d);
             // No endPage comes before this: starting again replaces the open page, and its 300 by
             // 300 size and its square must both be gone from the file.
             d.startPage(pageSize);
             d.endPage();
         },
         {pageSize}},
        {"a page ended twice",
         [&](PSDocument& d) {
             d.startPage(pageSize);
             d.endPage();
             // Another exception type than for drawing between pages; a caller that catches only
             // InvalidArgumentException would not catch this one.
             EXPECT_THROW(d.endPage(), Core::UnreacheableCodeException);
         },
         {pageSize}},
        {"a page of no area",
         [&](PSDocument& d) {
             d.startPage(pageSize);
             d.endPage();
             for (const SizeF& size : {SizeF(0, 0), SizeF(100, 0), SizeF(-5, 10)})
                 EXPECT_THROW(d.startPage(size), Core::InvalidArgumentException);
             // A valid page after the three refusals shows that they left the document usable and
             // were not counted as pages.
             d.startPage(SizeF(50, 40));
             d.endPage();
         },
         {pageSize, SizeF(50, 40)}},
    };
    for (const Lifecycle& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string document = kvpsTest::documentBytes(PSSettings(), c.calls);
        // The line end is part of the search, so that an expected count of 1 does not match 10 or
        // more.
        EXPECT_NE(document.find("%%Pages:" + std::to_string(c.pages.size()) + "\r\n"), std::string::npos);
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
        // Has to stop the test on a mismatch, as the loop below indexes both lists with the same
        // `i`.
        ASSERT_EQ(pages.size(), c.pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            // Relies on the default resolution giving one pixel for each page unit, so a page of
            // 50 by 40 has to come out as 50 by 40 pixels.
            EXPECT_EQ(pages[i].width, static_cast<int>(c.pages[i].width));
            EXPECT_EQ(pages[i].height, static_cast<int>(c.pages[i].height));
            EXPECT_FALSE(pages[i].hasInk(0, 0, c.pages[i].width, c.pages[i].height)) << "dropped drawing shows";
        }
    }
}

// The options block and the media comments come from the pages that were finished: a page that
// a second startPage discards takes neither along.
TEST(PSDrawingEdgeCases, DiscardedPageKeepsNeitherOptionsNorMedia)
{
    PSPrintingOptions threeCopies;
    threeCopies.numCopies = 3;
    PSPrintingOptions twoCopies;
    twoCopies.numCopies = 2;
    // Five pages are started and three finished. In "%%Page:4 2" the first number counts started
    // pages and the second finished ones, so the kept pages are 2 1, 4 2 and 5 3.
    const std::string document = kvpsTest::documentBytes(PSSettings(), [&](PSDocument& d) {
        // Set once, before the page that gets discarded, and still in force for the page that
        // replaces it.
        d.setPrintingOptions(threeCopies);
        d.startPage(SizeF(500, 500));
        d.startPage(pageSize);
        d.endPage();
        // Set between pages, so the first finished page keeps 3 copies and the two later ones get
        // 2.
        d.setPrintingOptions(twoCopies);
        d.startPage(pageSize);
        d.startPage(pageSize);
        d.endPage();
        d.startPage(pageSize);
        d.endPage();
    });
    EXPECT_NE(document.find("%%BoundingBox: 0 0 120 100\r\n"), std::string::npos);
    const size_t first = document.find("%%Page:2 1\r\n");
    const size_t second = document.find("%%Page:4 2\r\n");
    const size_t third = document.find("%%Page:5 3\r\n");
    // Asserted because the offsets are used as starting points and bounds below, where npos would
    // make the comparisons meaningless.
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(third, std::string::npos);
    EXPECT_NE(kvpsTest::setupOptionsBlock(document).find("/NumCopies 3\r\n"), std::string::npos)
        << "the setup carries the first finished page's options";
    EXPECT_EQ(kvpsTest::occurrences(document, "/NumCopies 3"), 1u) << "nothing of the discarded page";
    // The first "/NumCopies" after the start of page one already belongs to page two or later. A
    // search that finds nothing would pass as well, but the next check rules that out.
    EXPECT_GT(document.find("/NumCopies", first), second) << "the first page prints with the setup's options";
    EXPECT_GT(document.find("/NumCopies 2", second), second);
    // Together with the line above, this places the setting inside the second page's section.
    EXPECT_LT(document.find("/NumCopies 2", second), third);
    EXPECT_NE(document.find("/NumCopies 2", third), std::string::npos)
        << "options other than the setup's are repeated, so that the page stands alone";
    // The raster device prints every copy: three of the first page, two of each later one.
    EXPECT_EQ(kvpsTest::renderOrFail(document).size(), 7u);
}

// endDocument changes nothing of the document: ended again on another stream, it writes the
// same file there.
TEST(PSDrawingEdgeCases, DocumentEndedTwiceWritesTheSameFileAgain)
{
    // Both calls of endDocument have to see the same time, or the two files could differ in a date
    // alone.
    const kvpsTest::FixedClock clock;
    // The streams are held here as well, because their bytes are read after the document has
    // written to them.
    SmartPtr<Core::IO::MemoryStream> first(new Core::IO::MemoryStream);
    SmartPtr<Core::IO::MemoryStream> second(new Core::IO::MemoryStream);
    SmartPtr<PSDocument> document(new PSDocument(first.get(), PSSettings()));
    document->startPage(pageSize);
    document->endPage();
    document->endDocument();
    // Redirects the output only; no page is added between the two endings, so the second file
    // depends on the document still having its finished page.
    document->setMergedOutputStream(second);
    document->endDocument();
    const std::string once(first->data().begin(), first->data().end());
    const std::string again(second->data().begin(), second->data().end());
    EXPECT_EQ(again, once);
    EXPECT_EQ(kvpsTest::renderOrFail(again).size(), 1u);
}

// Faults that random drawing found, each as the smallest drawing that showed it.
TEST(PSDrawingEdgeCases, FaultsFoundByRandomDrawing)
{
    // The dash list is copied into the closure, which runs later. An open line and a closed
    // rectangle are both drawn with it, at a width of 4, so that a solid stroke leaves clear ink.
    const auto dashed = [](Core::Vector<float> dashes) {
        return [dashes](PSDocument& d) {
            SmartPtr<Stroke> line = stroke(4);
            line->setDashArray(dashes);
            d.setStroke(line);
            d.drawLine(10, 50, 110, 50);
            d.drawRectangle(20, 20, 60, 10, 0, 0);
        };
    };
    // Each text has a run that ends in a spacing number next to one that starts with one: a
    // glyph the font lacks leaves the piece after it first or last.
    const auto mixedDirections = [](bool rightToLeft) {
        return [rightToLeft](PSDocument& d) {
            d.setFont(helvetica(30));
            const char* text = rightToLeft ? "\xe6\xbc\xa2 \xd7\xa9 " : "\xd7\xa9 \xe6\xbc\xa2 ";
            // A length of 4 covers the whole text, two letters and two spaces. The letter spacing
            // of 1.5 is what puts numbers between the glyphs.
            d.drawText(Core::String(text), 4, 10, 70, 1.5f, rightToLeft);
            // Without letter spacing, so any number inside this pair could come only from kerning.
            d.drawText(Core::String("AV"), 2, 10, 90, 0, false);
        };
    };
    const std::vector<NamedCall> cases = {
        // "d" refuses dashes that are all 0 with a rangecheck: they are a solid line.
        {"dashes all of length 0", dashed({0})},
        {"dash and gap of length 0", dashed({0, 0, 0})},
        // Kerned arrays of runs in both directions: the number closing one run and the number
        // opening the next ran together into one undefined name.
        {"kerned runs in both directions", mixedDirections(false)},
        {"kerned runs in both directions, right to left", mixedDirections(true)},
    };
    for (const NamedCall& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string document = kvpsTest::pageBytes(PSSettings(), pageSize, [&](PSDocument& d) {
            // The common set-up and follow-up are not used here: their rectangle and text would
            // leave ink of their own and hide a case that draws nothing.
            d.setTransform(Matrix());
            d.setFill(rgb(0, 0, 0));
            c.call(d);
        });
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
        EXPECT_EQ(pages.size(), 1u);
        // The test for an empty list is needed because the expectation before it does not stop the
        // test, and pages[0] would then not exist.
        EXPECT_TRUE(!pages.empty() && pages[0].hasInk(0, 0, pageSize.width, pageSize.height)) << "nothing drawn";
    }
}

// An empty path paints nothing, also right after a clip, whose outline is the current path
// then (its fill and stroke took that outline, both forms alike).
TEST(PSDrawingEdgeCases, EmptyPathAfterAClipPaintsNothing)
{
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "default");
        PSSettings settings;
        settings.compact = compact;
        const std::string document = kvpsTest::pageBytes(settings, pageSize, [&](PSDocument& d) {
            d.setTransform(Matrix());
            // The clip's outline, 80 by 60, lies well inside the page. Painted by mistake with the
            // black fill or the stroke of width 6, it would leave ink that cannot be missed.
            d.setClip({PathCommand::rectangle(10, 10, 80, 60, 0, 0)});
            d.setFill(rgb(0, 0, 0));
            d.setStroke(stroke(6));
            // The last drawing on the page: anything drawn after it would leave ink and make the
            // check below useless.
            d.drawPath(SmartPtr<Path>(new Path));
        });
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_FALSE(pages[0].hasInk(0, 0, pageSize.width, pageSize.height));
    }
}

// Paint that covers nothing: a level-2 gradient in a clip of no area or under a transform without
// inverse (an empty pattern box is a rangecheck), and a fragment with text placed flat (the
// interpreter cannot build flattened glyphs). Each page renders, with nothing where it would be;
// at a low resolution, where a one-unit cell under a tiny scale is smallest.
TEST(PSDrawingEdgeCases, PaintThatCoversNothingRenders)
{
    const auto gradient = [] {
        return SmartPtr<Brush>(new LinearGradientBrush(
            0, 0, 80, 0, {StopPoint{0, new RGBColor(255, 0, 0)}, StopPoint{1, new RGBColor(0, 0, 255)}}));
    };
    const std::vector<NamedCall> cases = {
        {"gradient in two clips that do not meet",
         [&](PSDocument& d) {
             // One clip ends at 10 and the other begins at 50 in both directions, so each has an
             // area but their intersection has none.
             d.setClip({PathCommand::rectangle(0, 0, 10, 10, 0, 0), PathCommand::rectangle(50, 50, 10, 10, 0, 0)});
             d.setFill(gradient());
             d.drawRectangle(0, 0, 80, 80, 0, 0);
         }},
        {"gradient under a flattening transform",
         [&](PSDocument& d) {
             d.setTransform(Matrix(0, 0, 0, 0, 10, 10));
             d.setFill(gradient());
             d.drawRectangle(0, 0, 80, 80, 0, 0);
         }},
        {"gradient without stops under a tiny scale",
         [&](PSDocument& d) {
             // 800000 units at a scale of 0.0001 cover 80 page units, so the rectangle is large on
             // the page and it is the missing stops that leave it unpainted.
             d.setTransform(Matrix(1e-4f, 0, 0, 1e-4f, 0, 0));
             d.setFill(SmartPtr<Brush>(new LinearGradientBrush(0, 0, 80, 0, {})));
             d.drawRectangle(0, 0, 800000, 800000, 0, 0);
         }},
        {"fragment with text placed flat",
         [&](PSDocument& d) {
             SmartPtr<IOutputContext> fragment = d.createDocumentFragment(50, 50);
             fragment->setFont(helvetica(5));
             fragment->drawText(Core::String("flat"), 4, 5, 20, 0, false);
             // Set after the fragment has been filled: its text is laid out normally, and only its
             // placement on the page is flat.
             d.setTransform(Matrix(0, 0, 0, 0, 10, 10));
             d.drawDocumentFragment(fragment);
         }},
    };
    PSSettings levelTwo;
    // Selects the level that the gradient cases are about; the fragment case runs under it too.
    levelTwo.languageLevel = 2;
    for (const NamedCall& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string document = kvpsTest::pageBytes(levelTwo, pageSize, [&](PSDocument& d) {
            d.setTransform(Matrix());
            // Without a stroke, any ink would have to come from the fill or the fragment under
            // test.
            d.setStroke(nullptr);
            c.call(d);
        });
        const std::vector<kvpsTest::Raster> pages = kvpsTest::renderOrFail(document, 18);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_FALSE(pages[0].hasInk(0, 0, pageSize.width, pageSize.height));
    }
}
