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

bool sameFont(const SmartPtr<Font>& a, const SmartPtr<Font>& b)
{
    return a && b && a->getFontFamily().compare(b->getFontFamily()) == 0 && a->getFontSize() == b->getFontSize()
        && a->getFontStyle() == b->getFontStyle() && a->getFontWeight() == b->getFontWeight();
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

void PSGraphicsState::setFill(SmartPtr<Brush> value)
{
    fillSetByCaller = true;
    if (lastFill && value && Brush::compare(lastFill, value)) {
        fill = lastFill;
        return;
    }
    if (value)
        lastFill = value;
    changes |= FillChanged;
    fill = std::move(value);
}

void PSGraphicsState::setFont(SmartPtr<Font> value)
{
    if (sameFont(lastFont, value)) {
        font = lastFont;
        return;
    }
    if (value)
        lastFont = value;
    changes |= FontChanged;
    font = std::move(value);
}

void PSGraphicsState::setClip(const Core::Vector<SmartPtr<Path>>& paths)
{
    if (!lastClip.empty() && !paths.empty() && pathListsEqual(clip, paths)) {
        clip = lastClip;
        return;
    }
    lastClip = paths;
    changes |= ClipChanged;
    clip = paths;
}

void PSGraphicsState::setPageClip(SmartPtr<Path> page)
{
    if (!lastClip.empty() && page && pathsEqual(page, lastClip.front())) {
        clip = lastClip;
        return;
    }
    lastClip.clear();
    lastClip.push_back(std::move(page));
    changes |= ClipChanged;
    clip = lastClip;
}

void PSGraphicsState::resetWrittenState()
{
    changes = 0;
    lastClip.clear();
    lastFill.reset();
    lastFont.reset();
    writtenFill.reset();
}

bool PSGraphicsState::clipIsPageRectangle() const
{
    return clip.size() == 1 && pathsEqual(clip.front(), pageRectangle(pageSize));
}

void PSGraphicsState::markCarriedState()
{
    // The initial white fill was never written on the first page either: leave it unwritten.
    if (fill && fillSetByCaller) {
        lastFill = fill;
        changes |= FillChanged;
    }
    if (font) {
        lastFont = font;
        changes |= FontChanged;
    }
    if (!clip.empty() && !clipIsPageRectangle()) {
        lastClip = clip;
        changes |= ClipChanged;
    }
}

} // namespace Drawing::PS
