#pragma once

#include "drawing/Brush.h"
#include "drawing/IOutputContext.h"
#include "drawing/Matrix.h"

namespace Drawing {

// Paints with a tile: a cell drawn through its own output context (made by
// IOutputContext::createPatternOutputContext), repeated from the tile offset (x, y) in the space
// given by the matrix.
class PatternBrush : public Brush {
public:
    // A null cell raises InvalidArgumentException.
    explicit PatternBrush(SmartPtr<IOutputContext> cell);

    int getBrushType() const override { return BrushTypePattern; }
    SmartPtr<Brush> clone() const override;
    // The cell paints its own colours, which only its context can convert; these give a copy.
    SmartPtr<Brush> convertToGrayscale() const override;
    SmartPtr<Brush> convertToRGB() const override;
    SmartPtr<Brush> convertToCMYK() const override;

    IOutputContext* getPatternRenderContext() const noexcept { return cell.get(); }
    const Matrix& getMatrix() const noexcept { return matrix; }
    void setMatrix(const Matrix& value) noexcept { matrix = value; }
    void setTileOffset(float offsetX, float offsetY) noexcept
    {
        x = offsetX;
        y = offsetY;
    }

    float x = 0;
    float y = 0;

protected:
    // Alike only when drawn from the very same cell.
    bool paintsLike(const Brush& other) const override;

private:
    SmartPtr<IOutputContext> cell;
    Matrix matrix;
};

} // namespace Drawing
