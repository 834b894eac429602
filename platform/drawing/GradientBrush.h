#pragma once

#include "core/String.h"
#include "drawing/Brush.h"
#include "drawing/Color.h"
#include "drawing/Matrix.h"

namespace Drawing {

// A colour at a position along a gradient, 0 at its start and 1 at its end.
struct StopPoint {
    float offset = 0;
    SmartPtr<Color> color;
};

// Base of the linear and radial gradients: colour stops and the transform from gradient space
// to user space. Stops are kept as given, in the given order; output devices check them.
class GradientBrush : public Brush {
public:
    SmartPtr<Brush> convertToGrayscale() const override;
    SmartPtr<Brush> convertToRGB() const override;
    SmartPtr<Brush> convertToCMYK() const override;

    const Matrix& getMatrix() const noexcept { return matrix; }
    void setMatrix(const Matrix& value) noexcept { matrix = value; }
    const Core::Vector<StopPoint>& getStopPoints() const noexcept { return stopPoints; }

protected:
    explicit GradientBrush(Core::Vector<StopPoint> stops) : stopPoints(std::move(stops)) {}

    // Stops and matrix; the subclass adds its geometry.
    bool paintsLike(const Brush& other) const override;

private:
    SmartPtr<Brush> convertedTo(int colorSpaceType) const;

    Matrix matrix;
    Core::Vector<StopPoint> stopPoints;
};

} // namespace Drawing
