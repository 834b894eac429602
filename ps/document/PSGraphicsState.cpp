#include "document/PSGraphicsState.h"

#include "drawing/GrayScaleColor.h"
#include "drawing/PathCommand.h"
#include "drawing/SolidColorBrush.h"

namespace Drawing::PS {

namespace {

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
    default:
        return false;
    }
}

SmartPtr<Path> pageRectangle(SizeF size)
{
    return PathCommand::rectangle(0, 0, size.width, size.height, 0, 0);
}

} // namespace

bool pathsEqual(const SmartPtr<Path>& a, const SmartPtr<Path>& b)
{
    if (a == b)
        return true;
    if (!a || !b || a->getCommandCount() != b->getCommandCount())
        return false;
    for (int i = 0; i < a->getCommandCount(); ++i) {
        if (!commandsEqual(a->getCommandAt(i), b->getCommandAt(i)))
            return false;
    }
    return true;
}

bool pathListsEqual(const Core::Vector<SmartPtr<Path>>& a, const Core::Vector<SmartPtr<Path>>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!pathsEqual(a[i], b[i]))
            return false;
    }
    return true;
}

PSGraphicsState::PSGraphicsState(SizeF size)
    : clip{pageRectangle(size)}, stroke(new Stroke), fill(new SolidColorBrush(new GrayScaleColor(255))), pageSize(size)
{
    stroke->setThickness(1.0f);
    stroke->setDashCap(0);
    stroke->setLineJoin(0);
    stroke->setMiterLimit(10.0f);
    stroke->setDashArray({});
}

bool PSGraphicsState::clipIsPageRectangle() const
{
    return clip.size() == 1 && pathsEqual(clip.front(), pageRectangle(pageSize));
}

} // namespace Drawing::PS
