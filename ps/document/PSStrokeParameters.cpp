#include "document/PSStrokeParameters.h"

#include "core/Exception.h"
#include "syntax/PSLine.h"

#include <algorithm>

namespace Drawing::PS {

bool PSStrokeParameters::Entry::matches(const Stroke& stroke) const
{
    return valid && stroke.getThickness() == thickness && stroke.getDashArray() == dashes
           && stroke.getDashOffset() == dashOffset && stroke.getDashCap() == cap && stroke.getLineJoin() == join
           && stroke.getMiterLimit() == miterLimit;
}

std::string_view PSStrokeParameters::textFor(const Stroke& stroke)
{
    for (const Entry& entry : entries) {
        if (entry.matches(stroke))
            return entry.text;
    }
    PSLine line;
    line.character(' ').shortest(stroke.getThickness()).text(" w\r\n");
    const Core::Vector<float>& lengths = stroke.getDashArray();
    // Dashes that are all of length 0 leave no gap: a solid line, which "d" refuses with a
    // rangecheck.
    if (std::any_of(lengths.begin(), lengths.end(), [](float length) { return length > 0; })) {
        line.character('[');
        for (const float length : lengths)
            line.shortest(length).character(' ');
        line.text("] ").shortest(stroke.getDashOffset()).text(" d\r\n");
    }
    switch (stroke.getDashCap()) {
    case LineCapFlat:
        line.text("0 J\r\n");
        break;
    case LineCapRound:
        line.text("1 J\r\n");
        break;
    case LineCapSquare:
        line.text("2 J\r\n");
        break;
    default:
        // A triangular cap has no PostScript form: the interpreter's cap stays.
        break;
    }
    switch (stroke.getLineJoin()) {
    case LineJoinMiter:
        line.text("0 j\r\n");
        break;
    case LineJoinRound:
        line.text("1 j\r\n");
        break;
    case LineJoinBevel:
        line.text("2 j\r\n");
        break;
    default:
        Core::raise(Core::UnreacheableCodeException("a line join outside 0 to 2"), __FILE__, __LINE__);
    }
    line.shortest(stroke.getMiterLimit()).text(" M\r\n");

    Entry& entry = entries[nextReplaced];
    nextReplaced = (nextReplaced + 1) % entries.size();
    entry.text.assign(line.view());
    entry.thickness = stroke.getThickness();
    entry.dashes = lengths;
    entry.dashOffset = stroke.getDashOffset();
    entry.cap = stroke.getDashCap();
    entry.join = stroke.getLineJoin();
    entry.miterLimit = stroke.getMiterLimit();
    entry.valid = true;
    return entry.text;
}

} // namespace Drawing::PS
