#include "document/PSDocument.h"
#include "document/PSDrawingCheck.h"
#include "drawing/Matrix.h"
#include "syntax/PSLine.h"

namespace Drawing::PS {

void PSDocument::setClip(const Core::Vector<SmartPtr<Path>>& paths)
{
    PSGraphicsState& state = *graphicsState;
    for (const SmartPtr<Path>& path : paths) {
        if (path)
            PSDrawingCheck::requireFinitePath(*path, "a clip path");
    }
    content.clipSet(state.getClip(), paths);
    state.setClip(paths);
}

// Clip paths are in page space and written at page level, outside every primitive's level:
// they are flipped here as the transform flips the primitives.
void PSDocument::writeClip()
{
    const PSGraphicsState& state = *graphicsState;
    const Matrix flip = state.pageFlip();
    bool written = false;
    for (const SmartPtr<Path>& path : state.getClip()) {
        if (!path)
            continue;
        const SmartPtr<Path> flipped = path->clone();
        flipped->transform(flip);
        writeClipShape(flipped);
        // The first path written replaces the clip in force; the others narrow it. A skipped
        // entry must not turn the next one into an intersection with the old clip.
        writeLn(scriptStream, std::string_view(written ? "h2" : "h"));
        written = true;
    }
    if (!written)
        writeLn(scriptStream, std::string_view("ic"));
}

void PSDocument::writeClipShape(const SmartPtr<Path>& path)
{
    // A path without commands has no area, so it leaves nothing to draw: clipping without it
    // would clip with whatever path is current (the entry before it, in a list), which also
    // crashes Ghostscript at low resolutions.
    if (path->getCommandCount() == 0) {
        writeLn(scriptStream, std::string_view("newpath"));
        return;
    }
    RectF rect;
    if (isAxisRectangle(*path, rect)) {
        PSLine line;
        line.fixed3(rect.x).character(' ').fixed3(rect.y).character(' ');
        line.fixed3(rect.width).character(' ').fixed3(rect.height).text(" rect");
        writeLn(scriptStream, line);
    } else {
        writePath(path);
    }
}

} // namespace Drawing::PS
