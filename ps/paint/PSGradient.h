#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"
#include "core/Stream.h"
#include "core/String.h"
#include "drawing/GradientBrush.h"
#include "drawing/Matrix.h"

#include <array>
#include <string>

namespace Drawing::PS {

// A gradient fill registered by a document: its shading is written once in the resource section
// under a process-wide unique name and selected by that name on the page.
//
// The stops are kept in the form the shading functions need: sorted by offset (stable), offsets
// clamped to 0..1, and every colour in one device space: the stops' own space when they share
// one, RGB otherwise (a spot colour through its substitute).
class PSGradient : public Core::Object {
public:
    enum ShadingType : int {
        Axial = 2,
        Radial = 3,
    };

    // `geometry` is x1 y1 x2 y2 (axial; the last two entries unused) or cx cy r0 r1 (radial);
    // `matrix` maps gradient space to the space the gradient is used in. Values that cannot be
    // written (non-finite numbers, a negative radius, a matrix without inverse, a stop without
    // colour) raise before anything is made.
    PSGradient(ShadingType shadingType, std::array<float, 4> geometry, const Core::Vector<StopPoint>& stops,
               const Matrix& matrix);

    // The gradient of a linear or radial brush; null for a brush without stops, which paints
    // nothing.
    static SmartPtr<PSGradient> fromBrush(const Brush& brush);

    const Core::String& getName() const noexcept { return name; }
    // Takes the next value of the process-wide gradient counter: "shader_1" is the first.
    void assignName();
    int getShadingType() const noexcept { return shadingType; }
    Core::Vector<StopPoint> getStopPoints() const { return stops; }
    const Matrix& getMatrix() const noexcept { return matrix; }
    // The device space of every stop colour: ColorSpaceCMYK, ColorSpaceRGB or ColorSpaceGray.
    int getColorSpaceType() const noexcept { return colorSpaceType; }
    // The shading's /Coords text. Radial circles of equal radius r become the circles 0 and r:
    // the stop offsets then act through the function bounds alone.
    Core::String getCoords() const;
    // Everything the gradient's procedure is made of, at either language level, but its name:
    // gradients of equal keys paint alike and share one resource.
    std::string getContentKey() const;
    // x1 y1 x2 y2, or cx cy r0 r1 with the rule above applied.
    std::array<double, 4> getGeometry() const;

    // The colour at position `t` along the gradient, as the shading's stitched function gives
    // it: the first stop's colour up to its offset, the last one's from its offset on, linear in
    // between. One entry per component of the colour space (up to four).
    std::array<double, 4> colorAt(double t) const;
    // The colour of stop `index` (in sorted order), in the same form.
    std::array<double, 4> getStopComponents(size_t index) const;
    int getComponentCount() const noexcept;

    // The shading's function dictionaries and its pattern procedure, for language level 3.
    void writeShading(Core::IO::Stream& stream) const;

private:
    // Function dictionary `index`, from c0 at 0 to c1 at 1, defined under functionName(index).
    void writeFunctionType2(Core::IO::Stream& stream, int index, const SmartPtr<Color>& c0,
                            const SmartPtr<Color>& c1) const;
    // The shading pattern dictionary, on the operand stack when the procedure runs.
    void writeGradientFill(Core::IO::Stream& stream) const;
    Core::String functionName(int index) const;

    Core::String name;
    ShadingType shadingType;
    std::array<float, 4> geometry;
    Core::Vector<StopPoint> stops;
    Matrix matrix;
    int colorSpaceType = 0;
};

} // namespace Drawing::PS
