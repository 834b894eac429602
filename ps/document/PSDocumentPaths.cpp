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
    std::string_view text(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (size_t i = 0; i < count; ++i) {
            if (entries[i].bits == bits)
                return entries[i].view();
        }
        Entry& entry = entries[count < capacity ? count++ : capacity - 1];
        entry.bits = bits;
        entry.length = static_cast<size_t>(Core::NumberFormat::shortest(entry.text, value) - entry.text);
        return entry.view();
    }

    PSLine& point(PSLine& line, const XPointF& p) { return line.text(text(p.x)).character(' ').text(text(p.y)); }

private:
    struct Entry {
        uint32_t bits = 0;
        size_t length = 0;
        char text[Core::NumberFormat::maxChars];
        std::string_view view() const { return std::string_view(text, length); }
    };
    static constexpr size_t capacity = 16;
    Entry entries[capacity];
    size_t count = 0;
};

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
    PSDrawingCheck::requireBoundedDashes(state.getStroke().get(), std::hypot(double{x2} - x1, double{y2} - y1));
    if (!state.hasStroke())
        return;
    checkPrimitive(PrimitiveLine);
    if (paintNeedsAnInverse())
        return;
    handleRepeatableParams(PrimitiveLine);
    // A line of no length shows only with round caps, as a dot.
    if (x1 == x2 && y1 == y2 && state.getStroke()->getDashCap() != LineCapRound)
        return;
    const PSSaveLevel level(content);
    writeTransform();
    PSLine line;
    point(line, x1, y1).text(" m\r\n");
    point(line, x2, y2).text(" l\r\n");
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
    PSDrawingCheck::requireBoundedDashes(state.getStroke().get(), 2 * (std::fabs(double{width}) + std::fabs(height)));
    if (!prepareShape())
        return;
    const PSSaveLevel level(content);
    writeTransform();
    PSLine rect;
    point(rect, x, y).character(' ');
    point(rect, width, height).text(" rect\r\n");
    rect.writeTo(*scriptStream);

    const bool dashed = state.hasStroke() && !state.getStroke()->getDashArray().empty();
    if (!dashed) {
        writeFillThenStroke();
        return;
    }
    if (state.hasFill()) {
        const PSSaveLevel fill(content);
        writeFill();
    }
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
    PSDrawingCheck::requireBoundedDashes(state.getStroke().get(), 4 * (std::fabs(double{rx}) + std::fabs(ry)));
    if (!prepareShape())
        return;
    const PSSaveLevel level(content);
    writeTransform();
    Core::Vector<XPointF>& points = ellipsePoints;
    points.clear();
    Util::bezierArc(cx - rx, cy - ry, cx + rx, cy + ry, 0, 360, points);
    PSLine line;
    PlainNumbers numbers;
    // Groups of four points: start, two controls, end.
    for (size_t i = 0; i + 3 < points.size(); i += 4) {
        if (i == 0)
            numbers.point(line, points[0]).text(" m\r\n");
        numbers.point(line, points[i + 1]).character(' ');
        numbers.point(line, points[i + 2]).character(' ');
        numbers.point(line, points[i + 3]).text(" c\r\n");
    }
    line.text("cp\r\n");
    line.writeTo(*scriptStream);
    if (state.hasFill()) {
        const PSSaveLevel fill(content);
        writeFill();
    }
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
    PSDrawingCheck::requireBoundedDashes(graphicsState->getStroke().get(), PSDrawingCheck::outlineLength(*path));
    if (!prepareShape())
        return;
    const PSSaveLevel level(content);
    writeTransform();
    writePath(path);
    writeFillThenStroke();
}

void PSDocument::writeFillThenStroke()
{
    const PSGraphicsState& state = *graphicsState;
    // With a stroke to follow, the fill runs in its own level so that the path survives.
    if (state.hasFill() && state.hasStroke()) {
        const PSSaveLevel fill(content);
        writeFill();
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
