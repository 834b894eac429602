#include "paint/PSGradientBands.h"

#include "drawing/ColorSpace.h"
#include "paint/PSGradient.h"
#include "syntax/PSLine.h"
#include "syntax/PSSyntax.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace Drawing::PS {

namespace {

// Names of the local dictionaries below start with "g" and a capital, so that none of them hides
// an operator or a prolog procedure that the same procedure calls.
constexpr std::string_view procedures =
    "% llx lly urx ury matrix -> minx miny maxx maxy: bounds of the box's corners mapped by matrix\n"
    "/gradExtent {\n"
    "10 dict begin\n"
    "/gM exch def /gY1 exch def /gX1 exch def /gY0 exch def /gX0 exch def\n"
    "/gL 1e30 def /gR -1e30 def /gD 1e30 def /gU -1e30 def\n"
    "gX0 gY0 gX1 gY0 gX0 gY1 gX1 gY1\n"
    "4 {\n"
    "gM transform\n"
    "dup gD lt { dup /gD exch def } if dup gU gt { dup /gU exch def } if pop\n"
    "dup gL lt { dup /gL exch def } if dup gR gt { dup /gR exch def } if pop\n"
    "} repeat\n"
    "gL gD gR gU\n"
    "end\n"
    "} bind def\n"
    "% inverse paintproc -> pattern: one cell over the clip's bounds, taken into pattern space by\n"
    "% inverse; paintproc (pattern -> -) paints it\n"
    "/gradPattern {\n"
    "10 dict begin\n"
    "/gP exch def\n"
    "gsave clippath { pathbbox } stopped { 0 0 0 0 } if grestore 4 index gradExtent\n"
    "/gU exch def /gR exch def /gD exch def /gL exch def /gI exch def\n"
    "% a clip of no area (or a flattening transform) paints nothing: makepattern refuses an empty BBox,\n"
    "% and one far below a device pixel (a one-unit cell under a tiny scale), so the empty cell is 16\n"
    "% device pixels wide, taken into pattern space by inverse\n"
    "gR gL sub 0 gt gU gD sub 0 gt and not { /gL 0 def /gD 0 def /gP { pop } def\n"
    "/gR { 16 0 idtransform gI dtransform } stopped { pop pop 1 0 } if dup mul exch dup mul add sqrt def\n"
    "/gU gR def } if\n"
    "<< /PatternType 1 /PaintType 1 /TilingType 1\n"
    "/BBox [gL gD gR gU]\n"
    "/XStep gR gL sub dup 0 le { pop 1 } if\n"
    "/YStep gU gD sub dup 0 le { pop 1 } if\n"
    "/PaintProc /gP load\n"
    ">>\n"
    "end\n"
    "} bind def\n"
    "% box inverse axis bands -> -: axis maps the space where the gradient runs along x from 0 to 1\n"
    "% into pattern space, inverse back; in bands, t0 t1 gB fills t0..t1 across all of box (only\n"
    "% bands that reach into the box: one painted at its edge would show in the edge's pixels)\n"
    "/gradAxial {\n"
    "10 dict begin\n"
    "/gBands exch def /gAxis exch def\n"
    "exch aload pop 5 -1 roll gradExtent\n"
    "/gS1 exch def /gT1 exch def /gS0 exch def /gT0 exch def\n"
    "gAxis concat\n"
    "/gB { 2 copy gT0 gt exch gT1 lt and { 1 index sub gS0 exch gS1 gS0 sub rect fill } { pop pop } ifelse } def\n"
    "gBands\n"
    "end\n"
    "} bind def\n"
    "% box cx cy bands -> -: in bands, gF fills all of box and r0 r1 gA the ring between two\n"
    "% circles around (cx, cy)\n"
    "/gradRadial {\n"
    "10 dict begin\n"
    "/gBands exch def /gCy exch def /gCx exch def\n"
    "aload pop /gY1 exch def /gX1 exch def /gY0 exch def /gX0 exch def\n"
    "/gF { gX0 gY0 gX1 gX0 sub gY1 gY0 sub rect fill } def\n"
    "/gA { newpath gCx gCy 3 -1 roll 0 360 arc closepath gCx gCy 3 -1 roll 0 360 arc closepath eofill } def\n"
    "gBands\n"
    "end\n"
    "} bind def\n";

// At most 8000 bands of at most 8 elements each go into one procedure: an interpreter's arrays,
// procedures included, hold at most 65,535 elements.
constexpr size_t bandsPerProcedure = 8000;
// A band changes each colour component by at most 1/256 of its range.
constexpr double stepsPerUnit = 256;

struct Band {
    double t0;
    double t1;
    std::array<double, 4> color;
};

// Bands over the stops' span: every pair of neighbouring stops is cut into as many bands as its
// largest colour change needs; pairs at the same offset paint nothing between them.
std::vector<Band> bandsOf(const PSGradient& gradient)
{
    const Core::Vector<StopPoint> stops = gradient.getStopPoints();
    std::vector<Band> bands;
    for (size_t i = 1; i < stops.size(); ++i) {
        const double from = stops[i - 1].offset;
        const double length = stops[i].offset - from;
        if (length <= 0)
            continue;
        const std::array<double, 4> a = gradient.getStopComponents(i - 1);
        const std::array<double, 4> b = gradient.getStopComponents(i);
        double change = 0;
        for (size_t c = 0; c < a.size(); ++c)
            change = std::max(change, std::fabs(b[c] - a[c]));
        const int steps =
            std::clamp(static_cast<int>(std::ceil(change * stepsPerUnit)), 1, static_cast<int>(stepsPerUnit));
        for (int k = 0; k < steps; ++k) {
            Band band{from + length * k / steps, from + length * (k + 1) / steps, {}};
            const double fraction = (k + 0.5) / steps;
            for (size_t c = 0; c < a.size(); ++c)
                band.color[c] = a[c] + (b[c] - a[c]) * fraction;
            bands.push_back(band);
        }
    }
    return bands;
}

// Geometry in single precision: finer than any device, and short.
PSLine& number(PSLine& line, double value)
{
    return line.shortest(static_cast<float>(value));
}

void appendColor(PSLine& line, const PSGradient& gradient, const std::array<double, 4>& color)
{
    const int count = gradient.getComponentCount();
    for (int c = 0; c < count; ++c)
        line.fixed3(color[static_cast<size_t>(c)]).character(' ');
    switch (gradient.getColorSpaceType()) {
    case ColorSpaceCMYK:
        line.text("cmyk ");
        break;
    case ColorSpaceGray:
        line.text("g ");
        break;
    default:
        line.text("rg ");
        break;
    }
}

// Geometry worked out in double precision, written in single precision like every number here.
Matrix roundedMatrix(const MatrixElements& m)
{
    return Matrix(static_cast<float>(m[0]), static_cast<float>(m[1]), static_cast<float>(m[2]),
                  static_cast<float>(m[3]), static_cast<float>(m[4]), static_cast<float>(m[5]));
}

// The band lines, each band written by `appendBand`; long runs are split into procedures that
// are run one after the other.
template <class AppendBand>
void appendBands(PSLine& line, const std::vector<Band>& bands, const AppendBand& appendBand)
{
    const bool split = bands.size() > bandsPerProcedure;
    for (size_t i = 0; i < bands.size(); ++i) {
        if (split && i % bandsPerProcedure == 0)
            line.text("{\n");
        appendBand(bands[i]);
        if (split && (i + 1 == bands.size() || (i + 1) % bandsPerProcedure == 0))
            line.text("} exec\n");
    }
}

void appendAxialPaint(PSLine& line, const PSGradient& gradient)
{
    const std::array<double, 4> g = gradient.getGeometry();
    const double dx = g[2] - g[0];
    const double dy = g[3] - g[1];
    // An axis of no length paints nothing, as a level-3 shading does.
    if (dx * dx + dy * dy == 0 || !std::isfinite(dx * dx + dy * dy)) {
        line.text("{pop}");
        return;
    }
    // Inverted before rounding: the axis's own elements need not be floats.
    const MatrixElements axis{dx, dy, -dy, dx, g[0], g[1]};
    const Core::Vector<StopPoint> stops = gradient.getStopPoints();
    line.text("{/BBox get ");
    PSSyntax::appendMatrix(line, roundedMatrix(invertedElements(axis)));
    line.character(' ');
    PSSyntax::appendMatrix(line, roundedMatrix(axis));
    line.text(" {\n");
    appendColor(line, gradient, gradient.getStopComponents(0));
    line.text("gT0 ");
    number(line, stops.front().offset).text(" gB\n");
    appendBands(line, bandsOf(gradient), [&](const Band& band) {
        appendColor(line, gradient, band.color);
        number(line, band.t0).character(' ');
        number(line, band.t1).text(" gB\n");
    });
    appendColor(line, gradient, gradient.getStopComponents(stops.size() - 1));
    number(line, stops.back().offset).text(" gT1 gB\n");
    line.text("} gradAxial}");
}

// Painted from the outside in: the box in the colour beyond the larger circle, the rings, then
// the disc inside the smaller circle.
void appendRadialPaint(PSLine& line, const PSGradient& gradient)
{
    const std::array<double, 4> g = gradient.getGeometry();
    const double r0 = g[2];
    const double r1 = g[3];
    const auto radius = [&](double t) { return r0 + t * (r1 - r0); };
    const Core::Vector<StopPoint> stops = gradient.getStopPoints();
    const size_t last = stops.size() - 1;
    const bool growing = r1 >= r0;
    line.text("{/BBox get ");
    number(line, g[0]).character(' ');
    number(line, g[1]).text(" {\n");
    appendColor(line, gradient, gradient.getStopComponents(growing ? last : 0));
    line.text("gF\n");
    // Rings from the outside in: a pixel that two rings touch shows the inner one, so the centre
    // keeps its own colour.
    std::vector<Band> bands = bandsOf(gradient);
    if (growing)
        std::reverse(bands.begin(), bands.end());
    appendBands(line, bands, [&](const Band& band) {
        appendColor(line, gradient, band.color);
        number(line, radius(band.t0)).character(' ');
        number(line, radius(band.t1)).text(" gA\n");
    });
    appendColor(line, gradient, gradient.getStopComponents(growing ? 0 : last));
    line.text("0 ");
    number(line, radius(growing ? stops.front().offset : stops.back().offset)).text(" gA\n");
    line.text("} gradRadial}");
}

} // namespace

void PSGradientBands::writeProcedures(Core::IO::Stream& stream)
{
    stream.writeBytes(reinterpret_cast<const uint8_t*>(procedures.data()), procedures.size());
}

void PSGradientBands::writeGradient(Core::IO::Stream& stream, const PSGradient& gradient)
{
    // PSGradient has checked that the matrix has an inverse.
    Matrix inverse = gradient.getMatrix();
    inverse.invert();
    PSLine line;
    line.character('/').text(gradient.getName().toUTF8()).text("\n{");
    PSSyntax::appendMatrix(line, inverse);
    line.character(' ');
    if (gradient.getShadingType() == PSGradient::Axial)
        appendAxialPaint(line, gradient);
    else
        appendRadialPaint(line, gradient);
    line.text(" gradPattern} def\n");
    line.writeTo(stream);
}

} // namespace Drawing::PS
