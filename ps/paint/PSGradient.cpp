/*
 * Holds an axial or radial gradient in a normal form and writes it as a PostScript shading
 * pattern. The constructor brings the stops into one device colour space, into the range 0 to 1
 * and into offset order, and the other methods rely on that. A gradient can then be compared by
 * its content key, sampled at a position, or written as functions and a pattern procedure.
 * assignName has to run before writeShading, because the names of the procedure and its functions
 * are built from the assigned name.
 */
#include "paint/PSGradient.h"

#include "core/Exception.h"
#include "core/Utilities.h"
#include "drawing/CMYKColor.h"
#include "drawing/ColorSpace.h"
#include "drawing/GrayScaleColor.h"
#include "drawing/LinearGradientBrush.h"
#include "drawing/RGBColor.h"
#include "drawing/RadialGradientBrush.h"
#include "paint/PSColorWriter.h"
#include "syntax/PSLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Drawing::PS {

namespace {

// No two gradients of the process share a name.
struct GradientNames;

// These are the three kinds PSColorWriter::colorToArray can write; for others it returns empty
// text, which would leave a function without its colours.
bool isDeviceSpace(int kind)
{
    return kind == ColorSpaceCMYK || kind == ColorSpaceRGB || kind == ColorSpaceGray;
}

// Components of a colour of the gradient's space, as the shading functions write them.
std::array<double, 4> componentsOf(const Color& color)
{
    // Places beyond the kind's own components are 0, so colours of one kind can be interpolated
    // over all four places alike.
    switch (color.getColorSpaceKind()) {
    case ColorSpaceCMYK: {
        const auto& cmyk = static_cast<const CMYKColor&>(color);
        return {cmyk.getC(), cmyk.getM(), cmyk.getY(), cmyk.getK()};
    }
    case ColorSpaceRGB: {
        const auto& rgb = static_cast<const RGBColor&>(color);
        return {PSColorWriter::componentValue(rgb.getR()), PSColorWriter::componentValue(rgb.getG()),
                PSColorWriter::componentValue(rgb.getB()), 0};
    }
    case ColorSpaceGray:
        return {PSColorWriter::componentValue(static_cast<const GrayScaleColor&>(color).getG()), 0, 0, 0};
    default:
        Core::raise(Core::UnreacheableCodeException("a gradient colour outside the device spaces"), __FILE__, __LINE__);
    }
}

// The shortest text that reads back as the same value, and a separator: equal texts mean equal
// numbers.
template <class Number>
void appendExact(std::string& key, Number value)
{
    // The longest text of an int, float or double takes fewer than 32 characters, so the
    // conversion cannot run out of room and its error code is not tested.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    key.append(buffer, result.ptr).push_back(' ');
}

} // namespace

PSGradient::PSGradient(ShadingType shadingType, std::array<float, 4> geometry, const Core::Vector<StopPoint>& stops,
                       const Matrix& matrix)
    : shadingType(shadingType), geometry(geometry), stops(stops), matrix(matrix)
{
    if (shadingType != Axial && shadingType != Radial)
        Core::raise(Core::UnreacheableCodeException("a shading type other than axial or radial"), __FILE__, __LINE__);
    // The numbers, radii, matrix and stop colours were checked before the primitive that uses
    // the gradient wrote anything (PSDrawingCheck::requireWritablePaint).
    if (this->stops.empty())
        Core::raise(Core::InvalidArgumentException("a gradient needs at least one stop"), __FILE__, __LINE__);
    // The parameter hides the member of the same name, so the constructor says this->stops
    // wherever it means the stored copy that it changes.
    const int firstKind = this->stops.front().color->getColorSpaceKind();
    const bool oneKind = std::all_of(this->stops.begin(), this->stops.end(), [&](const StopPoint& stop) {
        return stop.color->getColorSpaceKind() == firstKind;
    });
    // One shading has one colour space: mixed kinds and spot colours meet in RGB.
    const bool convert = !oneKind || !isDeviceSpace(firstKind);
    // An RGB stop beside a CMYK stop turns both into RGB; two spot colours are of one kind but
    // still become RGB, since that kind is no device space.
    colorSpaceType = convert ? static_cast<int>(ColorSpaceRGB) : firstKind;
    for (StopPoint& stop : this->stops) {
        // Clamping comes before sorting: stops given at -0.2 and then -0.5 both become 0 and keep
        // their given order, where sorting first would swap them.
        stop.offset = std::clamp(stop.offset, 0.0f, 1.0f);
        if (convert)
            stop.color = stop.color->toRGB();
    }
    // Stops with equal offsets must keep their given order, because that order decides which
    // colour lies on which side of a sharp edge.
    std::stable_sort(this->stops.begin(), this->stops.end(),
                     [](const StopPoint& a, const StopPoint& b) { return a.offset < b.offset; });
}

SmartPtr<PSGradient> PSGradient::fromBrush(const Brush& brush)
{
    const auto* gradient = dynamic_cast<const GradientBrush*>(&brush);
    if (!gradient)
        Core::raise(Core::UnreacheableCodeException("a gradient brush kind on a brush that is no gradient"), __FILE__,
                    __LINE__);
    // The constructor raises on an empty stop list, so a brush without stops yields null here and
    // the caller has to handle it.
    if (gradient->getStopPoints().empty())
        return nullptr;
    if (const auto* linear = dynamic_cast<const LinearGradientBrush*>(gradient))
        return Core::make<PSGradient>(Axial, std::array<float, 4>{linear->x1, linear->y1, linear->x2, linear->y2},
                                      linear->getStopPoints(), linear->getMatrix());
    if (const auto* radial = dynamic_cast<const RadialGradientBrush*>(gradient))
        return Core::make<PSGradient>(Radial, std::array<float, 4>{radial->cx, radial->cy, radial->a, radial->b},
                                      radial->getStopPoints(), radial->getMatrix());
    Core::raise(Core::UnreacheableCodeException("a gradient brush that is neither linear nor radial"), __FILE__,
                __LINE__);
}

void PSGradient::assignName()
{
    // The counter belongs to the process, not to a document, so the number in a name depends on
    // how many gradients were named before it.
    PSLine line;
    line.text("shader_").integer(Core::Threading::processCounter<GradientNames>().increment());
    name = Core::String(line.view());
}

// The key describes the stops as the constructor left them and leaves out the name, so gradients
// that differ only in name share a key. Two RGB stops give 20 numbers: two for type and space,
// four for geometry, six for the matrix and four for each stop.
std::string PSGradient::getContentKey() const
{
    std::string key;
    appendExact(key, static_cast<int>(shadingType));
    appendExact(key, colorSpaceType);
    for (const float value : geometry)
        appendExact(key, value);
    // The matrix is part of the key although the shading text does not contain it: gradients with
    // equal shadings but different matrices stay distinct.
    for (const float value : {matrix.getScaleX(), matrix.getShearY(), matrix.getShearX(), matrix.getScaleY(),
                              matrix.getTranslateX(), matrix.getTranslateY()})
        appendExact(key, value);
    const int components = getComponentCount();
    for (size_t i = 0; i < stops.size(); ++i) {
        appendExact(key, stops[i].offset);
        const std::array<double, 4> colour = getStopComponents(i);
        for (int c = 0; c < components; ++c)
            appendExact(key, colour[static_cast<size_t>(c)]);
    }
    return key;
}

std::array<double, 4> PSGradient::getGeometry() const
{
    // Equal radii mean a gradient that starts at the centre, the same rule as in getCoords; the
    // two have to change together. A centre of 50, 60 with both radii 40 gives 50, 60, 0, 40 here
    // and [50 60 0 50 60 40] there.
    if (shadingType == Radial && geometry[2] == geometry[3])
        return {geometry[0], geometry[1], 0, geometry[3]};
    return {geometry[0], geometry[1], geometry[2], geometry[3]};
}

Core::String PSGradient::getCoords() const
{
    PSLine line;
    line.character('[');
    if (shadingType == Axial) {
        line.shortest(geometry[0]).character(' ').shortest(geometry[1]).character(' ');
        line.shortest(geometry[2]).character(' ').shortest(geometry[3]);
    } else {
        // Two equal circles around one centre would leave no space for the colours to run through,
        // so the inner one shrinks to the centre point.
        const float innerRadius = geometry[2] == geometry[3] ? 0.0f : geometry[2];
        line.shortest(geometry[0]).character(' ').shortest(geometry[1]).character(' ').shortest(innerRadius);
        line.character(' ').shortest(geometry[0]).character(' ').shortest(geometry[1]).character(' ');
        line.shortest(geometry[3]);
    }
    line.character(']');
    return Core::String(line.view());
}

int PSGradient::getComponentCount() const noexcept
{
    return componentCountOfKind(colorSpaceType);
}

// Beyond the outer stops the end colours continue, as the constant first and last functions of the
// written shading do.
std::array<double, 4> PSGradient::colorAt(double t) const
{
    if (t <= stops.front().offset)
        return componentsOf(*stops.front().color);
    if (t >= stops.back().offset)
        return componentsOf(*stops.back().color);
    // The two returns above leave t strictly between the first and last offsets, so a later stop
    // exists and has one before it. The divisor is positive because from.offset <= t <
    // next->offset. With stops at 0.2 and 0.6, t = 0.3 gives a fraction of 0.25.
    const auto next = std::find_if(stops.begin(), stops.end(), [t](const StopPoint& stop) { return stop.offset > t; });
    const StopPoint& from = *(next - 1);
    const double fraction = (t - from.offset) / (next->offset - from.offset);
    const std::array<double, 4> a = componentsOf(*from.color);
    const std::array<double, 4> b = componentsOf(*next->color);
    std::array<double, 4> result{};
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = a[i] + (b[i] - a[i]) * fraction;
    return result;
}

std::array<double, 4> PSGradient::getStopComponents(size_t index) const
{
    return componentsOf(*stops.at(index).color);
}

Core::String PSGradient::functionName(int index) const
{
    PSLine line;
    line.text(name.toUTF8()).text("_Function").integer(index);
    return Core::String(line.view());
}

// Function 0 is constant at the first colour, function i (0 < i < N) runs from stop i-1's colour
// to stop i's, function N is constant at the last colour; the stitching function's bounds are
// the stop offsets. Each gradient's functions carry its own name, so that several gradients of
// one document do not see each other's colours.
void PSGradient::writeShading(Core::IO::Stream& stream) const
{
    // Starting with the first colour as its own predecessor makes function 0 constant; the call
    // after the loop does the same for the last colour.
    SmartPtr<Color> previous = stops.front().color;
    for (size_t i = 0; i < stops.size(); ++i) {
        writeFunctionType2(stream, static_cast<int>(i), previous, stops[i].color);
        previous = stops[i].color;
    }
    writeFunctionType2(stream, static_cast<int>(stops.size()), previous, previous);
    PSLine line;
    // The braces make the pattern a procedure, so its function names are looked up when it runs,
    // not when it is defined.
    line.character('/').text(name.toUTF8()).text("\n{");
    line.writeTo(stream);
    writeGradientFill(stream);
    PSLine end;
    end.text("} def\n");
    end.writeTo(stream);
}

void PSGradient::writeFunctionType2(Core::IO::Stream& stream, int index, const SmartPtr<Color>& c0,
                                    const SmartPtr<Color>& c1) const
{
    const std::string function = functionName(index).toUTF8();
    PSLine line;
    // The dictionary is defined under its name first and then opened, so that the definitions up
    // to end land inside it.
    line.character('/').text(function).text(" 7 dict def ").text(function);
    line.text(" begin\n/FunctionType 2 def\n/Domain [0 1] def\n");
    line.text("/C0 ").text(PSColorWriter::colorToArray(c0).toUTF8());
    line.text(" def\n/C1 ").text(PSColorWriter::colorToArray(c1).toUTF8());
    // An exponent of 1 makes the colour run linearly from C0 to C1, which is the interpolation
    // colorAt computes.
    line.text(" def\n/N 1 def\nend\n");
    line.writeTo(stream);
}

void PSGradient::writeGradientFill(Core::IO::Stream& stream) const
{
    const char* colorSpace = colorSpaceType == ColorSpaceCMYK   ? "/DeviceCMYK"
                             : colorSpaceType == ColorSpaceGray ? "/DeviceGray"
                                                                : "/DeviceRGB";
    PSLine line;
    // The enumerator's value goes out as it is, so ShadingType has to keep PostScript's numbers, 2
    // for axial and 3 for radial.
    line.text("<<\n/PatternType 2\n/Shading <<\n/ShadingType ").integer(shadingType);
    line.text("\n/Extend [true true]\n/ColorSpace ").text(colorSpace);
    line.text("\n/Coords ").text(getCoords().toUTF8()).character('\n');
    line.text("/Function <<\n/FunctionType 3\n\t/Functions [");
    // A stitching function of k parts needs k - 1 bounds and k pairs in Encode. Stops at 0.2 and
    // 0.8 give three functions, the bounds 0.2 and 0.8, and three pairs of 0 1, so both loops over
    // functions run one step past the stop count.
    for (size_t i = 0; i <= stops.size(); ++i)
        line.text(functionName(static_cast<int>(i)).toUTF8()).character(' ');
    line.text("]\n/Domain [0 1]\n/Bounds [");
    for (const StopPoint& stop : stops)
        line.shortest(stop.offset).character(' ');
    line.text("]\n/Encode [");
    for (size_t i = 0; i <= stops.size(); ++i)
        line.text("0 1 ");
    line.text("]\n>>\n>>\n>>\n");
    line.writeTo(stream);
}

} // namespace Drawing::PS
