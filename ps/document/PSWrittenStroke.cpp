/*
 * Writes only the stroke parameters that differ from what the current save level already holds,
 * then records them there. The stack of levels must follow the script's own saves and restores, or
 * lines that are needed would be left out.
 */
#include "document/PSWrittenStroke.h"

#include "core/Exception.h"
#include "document/PSStrokeParameters.h"
#include "syntax/PSLine.h"

namespace Drawing::PS {

std::string_view PSWrittenStroke::textFor(const Stroke& stroke)
{
    Held& held = levels.back();
    PSLine line;
    // An unset value differs from every number, so the first width is written even when it is 0.
    if (held.width != stroke.getThickness()) {
        PSStrokeLines::appendWidth(line, stroke.getThickness(), false);
        held.width = stroke.getThickness();
    }
    const Core::Vector<float>& lengths = stroke.getDashArray();
    if (PSStrokeLines::isDashed(lengths)) {
        const Dash dash{lengths, stroke.getDashOffset()};
        if (held.dash != dash) {
            PSStrokeLines::appendDash(line, lengths, stroke.getDashOffset());
            held.dash = dash;
        }
    } else if (held.dash && !held.dash->lengths.empty()) {
        // After dashes, the first solid stroke writes "[] 0 d", and the empty pattern recorded
        // here keeps the next from repeating it.
        PSStrokeLines::appendDash(line, {}, 0);
        held.dash = Dash{};
    }
    if (stroke.getDashCap() != LineCapTriangle && held.cap != stroke.getDashCap()) {
        PSStrokeLines::appendCap(line, stroke.getDashCap());
        held.cap = stroke.getDashCap();
    }
    if (held.join != stroke.getLineJoin()) {
        PSStrokeLines::appendJoin(line, stroke.getLineJoin());
        held.join = stroke.getLineJoin();
    }
    if (held.miterLimit != stroke.getMiterLimit()) {
        PSStrokeLines::appendMiterLimit(line, stroke.getMiterLimit());
        held.miterLimit = stroke.getMiterLimit();
    }
    text.assign(line.view());
    return text;
}

bool PSWrittenStroke::holdsAny() const
{
    const Held& held = levels.back();
    return held.width || held.dash || held.cap || held.join || held.miterLimit;
}

void PSWrittenStroke::restore()
{
    // The outermost level must stay, as textFor() and holdsAny() read levels.back().
    if (levels.size() == 1)
        Core::raise(Core::UnreacheableCodeException("stroke parameters of a level never opened"), __FILE__, __LINE__);
    levels.pop_back();
}

} // namespace Drawing::PS
