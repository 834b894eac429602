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
        // The first path written replaces the clip in force; the others narrow it. A skipped
        // entry must not turn the next one into an intersection with the old clip.
        writeClipShape(flipped, written ? ClipStep::Narrow : ClipStep::Replace);
        written = true;
    }
    if (!written)
        writeLn(scriptStream, std::string_view("ic"));
}

void PSDocument::writeClipShape(const SmartPtr<Path>& path, ClipStep step)
{
    // A path without commands has no area, so it leaves nothing to draw: clipping without it
    // would clip with whatever path is current (the entry before it, in a list), which also
    // crashes Ghostscript at low resolutions.
    RectF rect;
    if (path->getCommandCount() == 0) {
        writeLn(scriptStream, std::string_view("newpath"));
    } else if (isAxisRectangle(*path, rect)) {
        PSLine line;
        line.fixed3(rect.x).character(' ').fixed3(rect.y).character(' ');
        line.fixed3(rect.width).character(' ').fixed3(rect.height).text(" rect");
        writeLn(scriptStream, line);
    } else {
        PSLine line;
        appendPath(line, *path);
        line.writeTo(*scriptStream);
    }
    // The prolog's "h" (- -> -: initclip clip) and "h2" (- -> -: clip) serve the non-zero rule.
    // The even-odd rule, rare in comparison, writes the operators themselves: procedures of its
    // own would change the prolog, and so the bytes, of every file.
    const bool evenOdd = path->getFillMode() == FillModeEvenOdd;
    if (step == ClipStep::Replace)
        writeLn(scriptStream, std::string_view(evenOdd ? "initclip eoclip" : "h"));
    else
        writeLn(scriptStream, std::string_view(evenOdd ? "eoclip" : "h2"));
}

} // namespace Drawing::PS
