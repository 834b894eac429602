/*
 * Holds the exact comparison of paths, the recognition of axis-parallel rectangles and the
 * starting values of a graphics state. List comparison rests on path comparison, which in turn
 * compares commands by the fields their type uses. The constructor and clipIsPageRectangle() build
 * the page rectangle through the same helper, so the initial clip and the one it is tested against
 * have the same form.
 */
#include "document/PSGraphicsState.h"

#include "core/Utilities.h"
#include "drawing/GrayScaleColor.h"
#include "drawing/PathCommand.h"
#include "drawing/SolidColorBrush.h"

#include <algorithm>

namespace Drawing::PS {

namespace {

// Looks only at the coordinates the type uses, so leftover control points in a line do not make
// two lines differ. A NaN coordinate makes commands unequal.
bool commandsEqual(const PathCommand& a, const PathCommand& b)
{
    if (a.type != b.type)
        return false;
    switch (a.type) {
    case PathCommand::MoveTo:
    case PathCommand::LineTo:
        return a.x == b.x && a.y == b.y;
    case PathCommand::Close:
        return true;
    case PathCommand::CurveTo:
        return a.x == b.x && a.y == b.y && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
    // Commands of an unknown type never match, not even with identical fields.
    default:
        return false;
    }
}

bool samePoint(const PathCommand& a, const PathCommand& b)
{
    return a.x == b.x && a.y == b.y;
}

SmartPtr<Path> pageRectangle(SizeF size)
{
    return PathCommand::rectangle(0, 0, size.width, size.height, 0, 0);
}

} // namespace

bool pathsEqual(const SmartPtr<Path>& a, const SmartPtr<Path>& b)
{
    // The same object, or null on both sides, is equal without a look at the commands. Past this
    // point a null means that only one side is missing.
    if (a == b)
        return true;
    if (!a || !b || a->getFillMode() != b->getFillMode() || a->getCommandCount() != b->getCommandCount())
        return false;
    for (int i = 0; i < a->getCommandCount(); ++i) {
        if (!commandsEqual(a->getCommandAt(i), b->getCommandAt(i)))
            return false;
    }
    return true;
}

bool pathListsEqual(const Core::Vector<SmartPtr<Path>>& a, const Core::Vector<SmartPtr<Path>>& b)
{
    // Order counts: the same paths in a different sequence are not equal.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!pathsEqual(a[i], b[i]))
            return false;
    }
    return true;
}

bool isAxisRectangle(const Path& p, RectF& rect)
{
    if (p.getCommandCount() != 6 || p.getCommandAt(0).type != PathCommand::MoveTo
        || p.getCommandAt(5).type != PathCommand::Close)
        return false;
    for (int i = 1; i <= 4; ++i) {
        if (p.getCommandAt(i).type != PathCommand::LineTo)
            return false;
    }
    const PathCommand& p0 = p.getCommandAt(0);
    const PathCommand& p1 = p.getCommandAt(1);
    const PathCommand& p2 = p.getCommandAt(2);
    const PathCommand& p3 = p.getCommandAt(3);
    const PathCommand& p4 = p.getCommandAt(4);
    // Sides alternate between horizontal and vertical, starting with either, and the last one
    // returns to the start: anything else (a rotated rectangle, a diamond) is not a "rect".
    const bool horizontalFirst = p0.y == p1.y && p1.x == p2.x && p2.y == p3.y && p3.x == p4.x;
    const bool verticalFirst = p0.x == p1.x && p1.y == p2.y && p2.x == p3.x && p3.y == p4.y;
    // The comparisons are exact, so a corner off by a rounding error is refused. `rect` stays
    // untouched on every refusal.
    if (!samePoint(p4, p0) || !(horizontalFirst || verticalFirst))
        return false;
    // p0 and p2 are opposite corners whichever way the outline runs. Starting at (40,60) over
    // (10,60), (10,20) and (40,20) gives corner (10,20), width 30 and height 40.
    rect.x = std::min(p0.x, p2.x);
    rect.y = std::min(p0.y, p2.y);
    rect.width = Core::Math::modulus(p2.x - p0.x);
    rect.height = Core::Math::modulus(p2.y - p0.y);
    return true;
}

// The clip is built from the parameter because the member pageSize is declared last and is not yet
// set at that point.
PSGraphicsState::PSGraphicsState(SizeF size)
    : clip{pageRectangle(size)}, stroke(new Stroke), fill(new SolidColorBrush(new GrayScaleColor(255))), pageSize(size)
{
    // Width 1, cap 0, join 0, miter limit 10 and no dashes are also the values PostScript's own
    // graphics state starts with.
    stroke->setThickness(1.0f);
    stroke->setDashCap(0);
    stroke->setLineJoin(0);
    stroke->setMiterLimit(10.0f);
    stroke->setDashArray({});
}

bool PSGraphicsState::clipIsPageRectangle() const
{
    // Measures against the current page size, so setPageSize() without a matching setClip() can
    // turn the answer to false.
    return clip.size() == 1 && pathsEqual(clip.front(), pageRectangle(pageSize));
}

} // namespace Drawing::PS
