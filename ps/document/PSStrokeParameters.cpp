/*
 * Turns stroke values into the PostScript lines that set them. The append functions each write one
 * parameter into the caller's line and keep no state. textFor() chains them for a whole stroke and
 * remembers the last few results, so a repeated stroke costs a comparison instead of number
 * formatting.
 */
#include "document/PSStrokeParameters.h"

#include "core/Exception.h"
#include "syntax/PSLine.h"

#include <algorithm>

namespace Drawing::PS {

namespace PSStrokeLines {

bool isDashed(const Core::Vector<float>& lengths)
{
    // Dashes that are all of length 0 leave no gap: a solid line, which "d" refuses with a
    // rangecheck.
    return std::any_of(lengths.begin(), lengths.end(), [](float length) { return length > 0; });
}

void appendWidth(PSLine& line, float width, bool leadingSpace)
{
    if (leadingSpace)
        line.character(' ');
    line.shortest(width).text(" w\r\n");
}

void appendDash(PSLine& line, const Core::Vector<float>& lengths, float offset)
{
    line.character('[');
    // Each length carries its own trailing space, the last too: lengths 3 and 2 with offset 1 give
    // "[3 2 ] 1 d".
    for (const float length : lengths)
        line.shortest(length).character(' ');
    line.text("] ").shortest(offset).text(" d\r\n");
}

void appendCap(PSLine& line, int cap)
{
    switch (cap) {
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
}

void appendJoin(PSLine& line, int join)
{
    switch (join) {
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
        // Unlike an unknown cap, which is skipped, an unknown join stops the output with an
        // exception.
        Core::raise(Core::UnreacheableCodeException("a line join outside 0 to 2"), __FILE__, __LINE__);
    }
}

void appendMiterLimit(PSLine& line, float limit)
{
    line.shortest(limit).text(" M\r\n");
}

} // namespace PSStrokeLines

bool PSStrokeParameters::Entry::matches(const Stroke& stroke) const
{
    // `valid` keeps an unused entry, all zeros with empty text, from matching a stroke of zeros.
    // Floats are compared exactly, so a NaN never matches and its text is built anew.
    return valid && stroke.getThickness() == thickness && stroke.getDashArray() == dashes
           && stroke.getDashOffset() == dashOffset && stroke.getDashCap() == cap && stroke.getLineJoin() == join
           && stroke.getMiterLimit() == miterLimit;
}

std::string_view PSStrokeParameters::textFor(const Stroke& stroke)
{
    // The returned view points into an entry, so it must be used before later calls can replace
    // that text.
    for (const Entry& entry : entries) {
        if (entry.matches(stroke))
            return entry.text;
    }
    PSLine line;
    PSStrokeLines::appendWidth(line, stroke.getThickness(), true);
    const Core::Vector<float>& lengths = stroke.getDashArray();
    if (PSStrokeLines::isDashed(lengths))
        PSStrokeLines::appendDash(line, lengths, stroke.getDashOffset());
    PSStrokeLines::appendCap(line, stroke.getDashCap());
    PSStrokeLines::appendJoin(line, stroke.getLineJoin());
    PSStrokeLines::appendMiterLimit(line, stroke.getMiterLimit());

    // Slots are replaced in turn, whatever was hit in between: a fifth distinct stroke overwrites
    // the first.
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
