#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "document/PSDocument.h"
#include "document/PSDrawingCheck.h"
#include "drawing/PathCommand.h"
#include "drawing/Util.h"
#include "syntax/PSLine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

namespace Drawing::PS {

namespace {

// Doubles: the square of a distance between floats stays far inside their range, so the plain
// root needs none of hypot's care.
double square(double value)
{
    return value * value;
}

// "{N:0.###}" coordinates, as paths, lines and rectangles write them.
PSLine& point(PSLine& line, float x, float y)
{
    return line.fixed3Pair(x, y);
}

// The points of an ellipse's four curves as bezierArc makes them: each a pair of indices into the
// five x and five y values of Util::ellipseValues.
constexpr int ellipseLayout[16][2] = {
    {0, 0}, {0, 1}, {1, 2}, {2, 2}, {2, 2}, {3, 2}, {4, 1}, {4, 0},
    {4, 0}, {4, 3}, {3, 4}, {2, 4}, {2, 4}, {1, 4}, {0, 3}, {0, 0},
};

// Plain "{N}" coordinates, as ellipses write them. An ellipse's 26 numbers hold ten values, and
// the shortest form of a float is the costliest number to write: each value is formatted once,
// when first written.
class EllipseNumbers {
public:
    // The values of the ellipse's quarters. Bounds beyond the float range (a centre and radius
    // each finite) give infinite or NaN values: those are refused.
    static EllipseNumbers of(const Util::EllipseValues& values)
    {
        EllipseNumbers numbers(values);
        if (!std::all_of(std::begin(numbers.values), std::end(numbers.values),
                         [](float v) { return std::isfinite(v); }))
            Core::raise(Core::InvalidArgumentException("an ellipse whose outline leaves the range of coordinates"),
                        __FILE__, __LINE__);
        return numbers;
    }

    float x(int index) const { return values[index]; }
    float y(int index) const { return values[5 + index]; }
    PSLine& writeX(PSLine& line, int index) { return write(line, index); }
    PSLine& writeY(PSLine& line, int index) { return write(line, 5 + index); }
    // Point `index` of the ellipse, with one check of the line's room for both numbers.
    PSLine& writePoint(PSLine& line, size_t index)
    {
        const Text& x = textOf(ellipseLayout[index][0]);
        const Text& y = textOf(5 + ellipseLayout[index][1]);
        return line.direct<2 * blockSize + 1>([&x, &y](char* at) {
            at = x.copyTo(at);
            *at++ = ' ';
            return y.copyTo(at);
        });
    }

private:
    // A float's shortest text has at most 15 characters ("-1.17549435e-38"): each is copied as a
    // block of this fixed size, a few register moves where a copy of its own length is a call.
    static constexpr size_t blockSize = 16;

    struct Text {
        size_t length = 0;
        char text[Core::NumberFormat::maxChars];

        char* copyTo(char* at) const
        {
            std::memcpy(at, text, blockSize);
            return at + length;
        }
    };

    explicit EllipseNumbers(const Util::EllipseValues& ellipse)
    {
        std::copy(std::begin(ellipse.x), std::end(ellipse.x), values);
        std::copy(std::begin(ellipse.y), std::end(ellipse.y), values + 5);
    }

    // The text of value `index`, formatted when first asked for.
    const Text& textOf(int index)
    {
        Text& text = texts[index];
        if (text.length == 0)
            text.length = static_cast<size_t>(Core::NumberFormat::shortest(text.text, values[index]) - text.text);
        return text;
    }
    PSLine& write(PSLine& line, int index)
    {
        const Text& text = textOf(index);
        return line.direct<blockSize>([&text](char* at) { return text.copyTo(at); });
    }

    float values[10];
    Text texts[10];
};

// The path of the default form: "x y m", four "... c" lines and "cp".
void writeEllipsePath(PSLine& line, EllipseNumbers& numbers)
{
    // Groups of four points: start, two controls, end.
    for (size_t i = 0; i + 3 < std::size(ellipseLayout); i += 4) {
        if (i == 0)
            numbers.writePoint(line, 0).text(" m\r\n");
        numbers.writePoint(line, i + 1).character(' ');
        numbers.writePoint(line, i + 2).character(' ');
        numbers.writePoint(line, i + 3).text(" c\r\n");
    }
    line.text("cp\r\n");
}

// The prolog's "el" or "es" with the values of the ellipse's four curves (in the order those use,
// see PSProlog.cpp), when the single-precision arithmetic they do gives back the values they
// leave out: the centre (the mean of the extremes beside it) for both, and for "es" the second
// control point of each axis (the sum of the extremes less the first one). The path is then built
// from the very numbers the default form writes. False, with nothing written, otherwise.
bool writeEllipseCall(PSLine& line, EllipseNumbers& numbers)
{
    const auto x = [&numbers](int i) { return numbers.x(i); };
    const auto y = [&numbers](int i) { return numbers.y(i); };
    if (!((x(0) + x(4)) / 2.0f == x(2)) || !((y(2) + y(4)) / 2.0f == y(0)))
        return false;
    const bool symmetric = (x(0) + x(4)) - x(1) == x(3) && (y(2) + y(4)) - y(1) == y(3);
    // The indices each call takes, x values first.
    static constexpr int symmetricCall[2][3] = {{0, 1, 4}, {1, 2, 4}};
    static constexpr int generalCall[2][4] = {{0, 1, 3, 4}, {1, 2, 3, 4}};
    const std::span<const int> xs = symmetric ? std::span<const int>(symmetricCall[0]) : generalCall[0];
    const std::span<const int> ys = symmetric ? std::span<const int>(symmetricCall[1]) : generalCall[1];
    for (const int i : xs)
        numbers.writeX(line, i).character(' ');
    for (const int i : ys)
        numbers.writeY(line, i).character(' ');
    line.text(symmetric ? "es\r\n" : "el\r\n");
    return true;
}

} // namespace

void PSDocument::appendPath(PSLine& line, const Path& commands)
{
    for (int i = 0; i < commands.getCommandCount(); ++i) {
        const PathCommand& c = commands.getCommandAt(i);
        // Every path starts with a newpath moveto, whatever its first command is.
        if (i == 0) {
            point(line, c.x, c.y).text(" m\r\n");
            if (c.type == PathCommand::MoveTo)
                continue;
        }
        switch (c.type) {
        case PathCommand::MoveTo:
            point(line, c.x, c.y).text(" m2\r\n");
            break;
        case PathCommand::Close:
            line.text("cp\r\n");
            break;
        case PathCommand::LineTo:
            point(line, c.x, c.y).text(" l\r\n");
            break;
        case PathCommand::CurveTo:
            point(line, c.x1, c.y1).character(' ');
            point(line, c.x2, c.y2).character(' ');
            point(line, c.x, c.y).text(" c\r\n");
            break;
        default:
            break;
        }
    }
}

void PSDocument::drawLine(float x1, float y1, float x2, float y2)
{
    PSDrawingCheck::requireFinite({x1, y1, x2, y2}, "a line");
    PSGraphicsState& state = *graphicsState;
    PSDrawingCheck::requireBoundedDashes(state.getStroke().get(),
                                         [&] { return std::sqrt(square(double{x2} - x1) + square(double{y2} - y1)); });
    if (!state.hasStroke())
        return;
    checkPrimitive(PrimitiveLine);
    if (paintNeedsAnInverse())
        return;
    handleRepeatableParams(PrimitiveLine);
    // A line of no length shows only with round caps, as a dot.
    if (x1 == x2 && y1 == y2 && state.getStroke()->getDashCap() != LineCapRound)
        return;
    std::optional<PSSaveLevel> level;
    openFrame(level, PrimitiveLine);
    PSLine line;
    if (settings.compact) {
        point(line, x1, y1).character(' ');
        point(line, x2, y2).text(" L\r\n");
    } else {
        point(line, x1, y1).text(" m\r\n");
        point(line, x2, y2).text(" l\r\n");
    }
    writeStroke(line);
}

void PSDocument::drawRectangle(float x, float y, float width, float height, float radiusX, float radiusY)
{
    PSDrawingCheck::requireFinite({x, y, width, height, radiusX, radiusY}, "a rectangle");
    const PSGraphicsState& state = *graphicsState;
    // Rounded corners are what a caller passing radii expects; the arcs come from the drawing
    // library's rounded rectangle.
    if (radiusX > 0 && radiusY > 0 && width != 0 && height != 0) {
        drawShapePath(PathCommand::rectangle(x, y, width, height, radiusX, radiusY));
        return;
    }
    PSDrawingCheck::requireBoundedDashes(state.getStroke().get(),
                                         [&] { return 2 * (std::fabs(double{width}) + std::fabs(height)); });
    if (!prepareShape())
        return;
    std::optional<PSSaveLevel> level;
    openFrame(level, PrimitiveShape);
    PSLine rect;
    point(rect, x, y).character(' ');
    point(rect, width, height);
    // Compact output fills a rectangle without a stroke in one call.
    if (settings.compact && !state.hasStroke() && fillIsPlainSolid()) {
        rect.text(state.getFill()->getFillMode() == FillModeEvenOdd ? " rf*\r\n" : " rf\r\n");
        rect.writeTo(*scriptStream);
        return;
    }
    rect.text(" rect\r\n");
    const bool dashed = state.hasStroke() && !state.getStroke()->getDashArray().empty();
    if (!dashed) {
        writeFillThenStroke(rect);
        return;
    }
    rect.writeTo(*scriptStream);
    if (state.hasFill())
        writeFillKeepingPath();
    // Each side is stroked alone, so that the dash pattern starts afresh at every corner.
    const float sides[4][4] = {
        {x, y, x + width, y},
        {x, y, x, y + height},
        {x, y + height, x + width, y + height},
        {x + width, y, x + width, y + height},
    };
    const PSSaveLevel outline(content);
    for (const auto& side : sides) {
        PSLine line;
        point(line, side[0], side[1]).text(" m\r\n");
        point(line, side[2], side[3]).text(" l\r\n");
        line.writeTo(*scriptStream);
        const PSSaveLevel sideLevel(content);
        writeStroke();
    }
}

void PSDocument::drawEllipse(float cx, float cy, float rx, float ry)
{
    PSDrawingCheck::requireFinite({cx, cy, rx, ry}, "an ellipse");
    const PSGraphicsState& state = *graphicsState;
    // The ellipse's bounding rectangle is longer than its outline.
    PSDrawingCheck::requireBoundedDashes(state.getStroke().get(),
                                         [&] { return 4 * (std::fabs(double{rx}) + std::fabs(ry)); });
    // The outline is made and checked before anything is written.
    EllipseNumbers numbers = EllipseNumbers::of(Util::ellipseValues(cx - rx, cy - ry, cx + rx, cy + ry));
    if (!prepareShape())
        return;
    std::optional<PSSaveLevel> level;
    openFrame(level, PrimitiveShape);
    PSLine line;
    if (!settings.compact || !writeEllipseCall(line, numbers))
        writeEllipsePath(line, numbers);
    line.writeTo(*scriptStream);
    if (state.hasFill())
        writeFillKeepingPath();
    if (state.hasStroke())
        writeStroke();
}

void PSDocument::drawPath(SmartPtr<Path> path)
{
    if (!path)
        Core::throwNullPointer("drawPath without a path");
    drawShapePath(path);
}

void PSDocument::drawShapePath(const SmartPtr<Path>& path)
{
    PSDrawingCheck::requireFinitePath(*path, "a path");
    PSDrawingCheck::requireBoundedDashes(graphicsState->getStroke().get(),
                                         [&] { return PSDrawingCheck::outlineLength(*path); });
    // No path, nothing to paint: the paint operators would take whatever path is current, a
    // clip's outline among them. The paint is still checked as for any shape.
    if (path->isEmpty()) {
        if (graphicsState->hasFill() || graphicsState->hasStroke())
            checkPrimitive(PrimitiveShape);
        return;
    }
    if (!prepareShape())
        return;
    std::optional<PSSaveLevel> level;
    openFrame(level, PrimitiveShape);
    PSLine line;
    appendPath(line, *path);
    writeFillThenStroke(line);
}

void PSDocument::writeFillThenStroke()
{
    PSLine nothing;
    writeFillThenStroke(nothing);
}

void PSDocument::writeFillThenStroke(PSLine& path)
{
    const PSGraphicsState& state = *graphicsState;
    if (!state.hasStroke()) {
        const std::string_view plainFill = plainFillLine();
        path.text(plainFill).writeTo(*scriptStream);
        if (plainFill.empty() && state.hasFill())
            writeFill();
        return;
    }
    if (!state.hasFill()) {
        writeStroke(path);
        return;
    }
    path.writeTo(*scriptStream);
    // With a stroke to follow, the fill runs in its own level so that the path survives.
    writeFillKeepingPath();
    writeStroke();
}

bool PSDocument::prepareShape()
{
    const PSGraphicsState& state = *graphicsState;
    if (!state.hasFill() && !state.hasStroke())
        return false;
    checkPrimitive(PrimitiveShape);
    if (paintNeedsAnInverse())
        return false;
    handleRepeatableParams(PrimitiveShape);
    return true;
}

} // namespace Drawing::PS
