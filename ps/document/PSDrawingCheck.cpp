/*
 * Turns down drawing arguments by throwing, before anything is written; the checks return nothing
 * and leave their arguments unchanged. A paint enters through requireWritablePaint(), which picks
 * a branch by the brush's kind, narrows the brush to its class and passes matrix and geometry down
 * to requirePaintRange(), itself built on requireFinite(). Paths and strokes have separate
 * entries, and outlineLength() can supply the length that requireBoundedDashes() weighs against
 * the dash pattern. Where an argument breaks several rules, the order of the checks decides which
 * exception the caller sees.
 */
#include "document/PSDrawingCheck.h"

#include "core/Exception.h"
#include "core/NumberFormat.h"
#include "drawing/ColorSpace.h"
#include "drawing/LinearGradientBrush.h"
#include "drawing/PatternBrush.h"
#include "drawing/RadialGradientBrush.h"
#include "drawing/SolidColorBrush.h"
#include "drawing/SpotColor.h"
#include "paint/PSSpotColorName.h"

#include <cmath>
#include <initializer_list>

namespace Drawing::PS {

namespace {

constexpr const char* paintNumbers = "a gradient or pattern";

// The interpreter inverts the paint's matrix; one without inverse fails there.
void requireInvertible(const Matrix& m)
{
    // Goes first so that a NaN or an oversized entry is reported as such and never reaches the
    // inversion.
    PSDrawingCheck::requirePaintRange(m, paintNumbers);
    // The copy is inverted because the argument is const, and the result is thrown away: the check
    // relies on invert() throwing for a singular matrix.
    Matrix inverse(m);
    inverse.invert();
}

// The brush is of the class its kind says; the writers cast by kind.
template <class Kind>
const Kind& requireClassOf(const Brush& brush)
{
    // A mismatch gives null here, so it ends in an exception instead of a reference to the wrong
    // class.
    const Kind* typed = Core::objectAs<Kind>(brush);
    if (!typed)
        Core::raise(Core::InvalidArgumentException("a brush whose class does not match its kind"), __FILE__, __LINE__);
    return *typed;
}

// Covers what linear and radial gradients share; the caller checks the geometry of its own kind
// afterwards. An empty list of stops passes.
void requireWritableGradient(const GradientBrush& gradient)
{
    requireInvertible(gradient.getMatrix());
    for (const StopPoint& stop : gradient.getStopPoints()) {
        PSDrawingCheck::requireFinite({stop.offset}, paintNumbers);
        if (!stop.color)
            Core::throwNullPointer("a gradient stop without colour");
    }
}

} // namespace

void PSDrawingCheck::requireFinite(std::initializer_list<float> values, const char* what)
{
    for (const float value : values)
        Core::NumberFormat::requireFinite(value, what);
}

// Unpacks the six entries so that the list overload does the testing and raises the error.
void PSDrawingCheck::requireFinite(const Matrix& m, const char* what)
{
    requireFinite({m.getScaleX(), m.getShearY(), m.getShearX(), m.getScaleY(), m.getTranslateX(), m.getTranslateY()},
                  what);
}

void PSDrawingCheck::requirePaintRange(std::initializer_list<float> values, const char* what)
{
    // Must come before the comparison below: a NaN compares false with everything, so it would
    // slip through the magnitude test.
    requireFinite(values, what);
    for (const float value : values) {
        // The limit itself is allowed: 1000000 passes, while 1000001 and -1000001 are refused.
        if (std::fabs(value) > largestPaintMagnitude)
            Core::raise(Core::InvalidArgumentException(Core::String("a number beyond 1e6 in ") + Core::String(what)),
                        __FILE__, __LINE__);
    }
}

void PSDrawingCheck::requirePaintRange(const Matrix& m, const char* what)
{
    requirePaintRange(
        {m.getScaleX(), m.getShearY(), m.getShearX(), m.getScaleY(), m.getTranslateX(), m.getTranslateY()}, what);
}

void PSDrawingCheck::requireFinitePath(const Path& path, const char* what)
{
    for (int i = 0; i < path.getCommandCount(); ++i) {
        const PathCommand& c = path.getCommandAt(i);
        // Only the points that reach the page script count; a close and unknown kinds use none.
        bool finite = true;
        // A curve is tested on all six coordinates. Any other first command is tested on x and y
        // whatever its type, because outlineLength() also takes the path's start from it. A close
        // further on passes even with NaN in its fields.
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

// Estimates the count as periods along the outline times entries in the array, gaps included.
// Dashes {3, 2} along 1000 units have a period of 5, so 200 periods times 2 entries give 400 and
// pass; {0.5, 0.5} along 1000000 give 2000000 and are refused.
void PSDrawingCheck::requireBoundedDashes(const Stroke& stroke, double length)
{
    const Core::Vector<float>& dashes = stroke.getDashArray();
    // Summed as a double so that large float entries cannot overflow the total.
    double period = 0;
    for (const float dash : dashes)
        period += dash;
    // An empty array or one of zeros ends here, which also keeps the division below from dividing
    // by zero.
    if (period == 0)
        return;
    if (length / period * static_cast<double>(dashes.size()) > mostDashes)
        Core::raise(Core::InvalidArgumentException("a dashed stroke of more than a million dashes"), __FILE__,
                    __LINE__);
}

// Walks the commands with a current point and the start of the current figure. A move to (0,0),
// lines to (3,0) and (3,4) and a close give 3 + 4 + 5 = 12.
double PSDrawingCheck::outlineLength(const Path& path)
{
    double length = 0;
    double startX = 0;
    double startY = 0;
    double x = 0;
    double y = 0;
    // Doubles: the distance between two finite floats can overflow a float, but its square
    // stays far inside a double's range, so the plain root is exact enough without hypot's care.
    const auto to = [&](double toX, double toY) {
        length += std::sqrt((toX - x) * (toX - x) + (toY - y) * (toY - y));
        x = toX;
        y = toY;
    };
    for (int i = 0; i < path.getCommandCount(); ++i) {
        const PathCommand& c = path.getCommandAt(i);
        // The first command sets the start whatever its type, so no leg from the origin is counted
        // by mistake. A later move adds no length for the jump between figures.
        if (c.type == PathCommand::MoveTo || i == 0) {
            startX = x = c.x;
            startY = y = c.y;
        } else if (c.type == PathCommand::LineTo) {
            to(c.x, c.y);
        } else if (c.type == PathCommand::CurveTo) {
            // A Bézier curve is never longer than its control polygon, so the three legs can only
            // overstate it. From (0,0) over (0,3) and (4,3) to (4,0) they add 3 + 4 + 3 = 10.
            to(c.x1, c.y1);
            to(c.x2, c.y2);
            to(c.x, c.y);
        } else if (c.type == PathCommand::Close) {
            // This also puts the current point back at the start, so a line that follows the close
            // is measured from there.
            to(startX, startY);
        }
    }
    return length;
}

void PSDrawingCheck::requireWritablePaint(const Brush* brush)
{
    // Every primitive asks: solid colours, by far the most common paint, leave at once. The kind
    // and its class are checked here once; the writers go by the kind.
    if (!brush)
        return;
    switch (brush->getBrushType()) {
    case BrushTypeSolid: {
        const SmartPtr<Color>& color = requireClassOf<SolidColorBrush>(*brush).getColor();
        // Only a separation colour carries a name that must be writable. A brush without a colour
        // passes, and the kind tested here is what the cast below relies on.
        if (color && color->getColorSpaceKind() == ColorSpaceSeparation)
            PSSpotColorName::requireWritable(static_cast<const SpotColor&>(*color).getColorName());
        return;
    }
    // Passes without any look at the brush's class or numbers.
    case BrushTypeOther:
        return;
    case BrushTypePattern: {
        const auto& pattern = requireClassOf<PatternBrush>(*brush);
        requireInvertible(pattern.getMatrix());
        requirePaintRange({pattern.x, pattern.y}, paintNumbers);
        return;
    }
    case BrushTypeLinearGradient: {
        const auto& linear = requireClassOf<LinearGradientBrush>(*brush);
        // Matrix and stops are checked before the end points, so their errors are reported first.
        requireWritableGradient(linear);
        requirePaintRange({linear.x1, linear.y1, linear.x2, linear.y2}, paintNumbers);
        return;
    }
    case BrushTypeRadialGradient: {
        const auto& radial = requireClassOf<RadialGradientBrush>(*brush);
        requireWritableGradient(radial);
        requirePaintRange({radial.cx, radial.cy, radial.a, radial.b}, paintNumbers);
        // NaN is already ruled out by the range check above; here it would compare false and pass.
        // A radius of 0 is accepted.
        if (radial.a < 0 || radial.b < 0)
            Core::raise(Core::InvalidArgumentException("a negative gradient radius"), __FILE__, __LINE__);
        return;
    }
    default:
        Core::raise(Core::UnreacheableCodeException("a brush of an unknown kind"), __FILE__, __LINE__);
    }
}

void PSDrawingCheck::requireWritableStroke(const Stroke& stroke)
{
    // The bounds tests here and for the join assume that the enum values are contiguous, with the
    // named constants as lowest and highest. A new value outside them is refused until the bounds
    // change.
    const int cap = stroke.getDashCap();
    if (cap < LineCapFlat || cap > LineCapTriangle)
        Core::raise(Core::UnreacheableCodeException("a line cap outside 0 to 3"), __FILE__, __LINE__);
    const int join = stroke.getLineJoin();
    if (join < LineJoinMiter || join > LineJoinBevel)
        Core::raise(Core::UnreacheableCodeException("a line join outside 0 to 2"), __FILE__, __LINE__);
}

} // namespace Drawing::PS
