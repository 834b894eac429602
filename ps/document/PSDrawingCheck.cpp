#include "document/PSDrawingCheck.h"

#include "core/Exception.h"

#include <cmath>

namespace Drawing::PS {

void PSDrawingCheck::requireFinitePath(const Path& path, const char* what)
{
    for (int i = 0; i < path.getCommandCount(); ++i) {
        const PathCommand& c = path.getCommandAt(i);
        // Only the points that reach the page script count; a close and unknown kinds use none.
        bool finite = true;
        if (c.type == PathCommand::CurveTo)
            finite = std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.x1) && std::isfinite(c.y1)
                && std::isfinite(c.x2) && std::isfinite(c.y2);
        else if (c.type == PathCommand::MoveTo || c.type == PathCommand::LineTo || i == 0)
            finite = std::isfinite(c.x) && std::isfinite(c.y);
        if (!finite)
            Core::raise(Core::InvalidArgumentException(Core::String("non-finite point in ") + Core::String(what)),
                        __FILE__, __LINE__);
    }
}

void PSDrawingCheck::requireKnownLineCap(const Stroke& stroke)
{
    const int cap = stroke.getDashCap();
    if (cap < LineCapFlat || cap > LineCapTriangle)
        Core::raise(Core::UnreacheableCodeException("a line cap outside 0 to 3"), __FILE__, __LINE__);
}

} // namespace Drawing::PS
