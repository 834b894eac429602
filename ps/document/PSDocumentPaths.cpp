#include "core/NumberFormat.h"
#include "document/PSDocument.h"
#include "document/PSDrawingCheck.h"
#include "drawing/PathCommand.h"
#include "drawing/Util.h"
#include "syntax/PSLine.h"

#include <cmath>
#include <cstdint>
#include <cstring>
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
    return line.fixed3(x).character(' ').fixed3(y);
}

// Plain "{N}" coordinates, as ellipses write them. An ellipse's 26 numbers hold at most ten
// distinct values (its extremes and the control points beside them share coordinates), and the
// shortest form of a float is the costliest number to write: each distinct value is formatted
// once.
class PlainNumbers {
public:
    PSLine& number(PSLine& line, float value)
    {
        const Entry& entry = entryOf(value);
        // A float's shortest text has at most 15 characters ("-1.17549435e-38").
        return line.block<16>(entry.text, entry.length);
    }

    PSLine& point(PSLine& line, const XPointF& p) { return number(number(line, p.x).character(' '), p.y); }

private:
    struct Entry {
        uint32_t bits = 0;
        size_t length = 0;
        char text[Core::NumberFormat::maxChars];
    };

    const Entry& entryOf(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (size_t i = 0; i < count; ++i) {
            if (entries[i].bits == bits)
                return entries[i];
        }
        Entry& entry = entries[count < capacity ? count++ : capacity - 1];
        entry.bits = bits;
        entry.length = static_cast<size_t>(Core::NumberFormat::shortest(entry.text, value) - entry.text);
        return entry;
    }

    static constexpr size_t capacity = 16;
    Entry entries[capacity];
    size_t count = 0;
};

// The path of the default form: "x y m", four "... c" lines and "cp".
void writeEllipsePath(PSLine& line, PlainNumbers& numbers, const Core::Vector<XPointF>& points)
{
    // Groups of four points: start, two controls, end.
    for (size_t i = 0; i + 3 < points.size(); i += 4) {
        if (i == 0)
            numbers.point(line, points[0]).text(" m\r\n");
        numbers.point(line, points[i + 1]).character(' ');
        numbers.point(line, points[i + 2]).character(' ');
        numbers.point(line, points[i + 3]).text(" c\r\n");
    }
    line.text("cp\r\n");
}

// The prolog's "el" or "es" with the values of the ellipse's four curves, when they are made of
// five x and five y values in the order those use (see PSProlog.cpp) and the single-precision
// arithmetic they do gives back the values they leave out: the centre (the mean of the
// extremes beside it) for both, and for "es" the second control point of each axis (the sum of
// the extremes less the first one). The path is then built from the very numbers the default form
// writes. False, with nothing written, otherwise.
bool writeEllipseCall(PSLine& line, PlainNumbers& numbers, const Core::Vector<XPointF>& points)
{
    if (points.size() != 16)
        return false;
    const float x[5] = {points[0].x, points[2].x, points[3].x, points[5].x, points[6].x};
    const float y[5] = {points[0].y, points[1].y, points[2].y, points[9].y, points[10].y};
    // Each point as indices into x and y.
    static constexpr int layout[16][2] = {
        {0, 0}, {0, 1}, {1, 2}, {2, 2}, {2, 2}, {3, 2}, {4, 1}, {4, 0},
        {4, 0}, {4, 3}, {3, 4}, {2, 4}, {2, 4}, {1, 4}, {0, 3}, {0, 0},
    };
    for (size_t i = 0; i < points.size(); ++i) {
        if (!(points[i].x == x[layout[i][0]]) || !(points[i].y == y[layout[i][1]]))
            return false;
    }
    if (!((x[0] + x[4]) / 2.0f == x[2]) || !((y[2] + y[4]) / 2.0f == y[0]))
        return false;
    if ((x[0] + x[4]) - x[1] == x[3] && (y[2] + y[4]) - y[1] == y[3]) {
        for (const float value : {x[0], x[1], x[4], y[1], y[2], y[4]})
            numbers.number(line, value).character(' ');
        line.text("es\r\n");
        return true;
    }
    for (const float value : {x[0], x[1], x[3], x[4], y[1], y[2], y[3], y[4]})
        numbers.number(line, value).character(' ');
    line.text("el\r\n");
    return true;
}

} // namespace

void PSDocument::writePath(SmartPtr<Path> path)
{
    const Path& commands = *path;
    PSLine line;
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
    line.writeTo(*scriptStream);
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
    line.writeTo(*scriptStream);
    writeStroke();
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
    rect.writeTo(*scriptStream);

    const bool dashed = state.hasStroke() && !state.getStroke()->getDashArray().empty();
    if (!dashed) {
        writeFillThenStroke();
        return;
    }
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
    if (!prepareShape())
        return;
    std::optional<PSSaveLevel> level;
    openFrame(level, PrimitiveShape);
    Core::Vector<XPointF>& points = ellipsePoints;
    points.clear();
    Util::bezierArc(cx - rx, cy - ry, cx + rx, cy + ry, 0, 360, points);
    PSLine line;
    PlainNumbers numbers;
    if (!settings.compact || !writeEllipseCall(line, numbers, points))
        writeEllipsePath(line, numbers, points);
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
    writePath(path);
    writeFillThenStroke();
}

void PSDocument::writeFillThenStroke()
{
    const PSGraphicsState& state = *graphicsState;
    // With a stroke to follow, the fill runs in its own level so that the path survives.
    if (state.hasFill() && state.hasStroke()) {
        writeFillKeepingPath();
    } else if (state.hasFill()) {
        writeFill();
    }
    if (state.hasStroke())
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
