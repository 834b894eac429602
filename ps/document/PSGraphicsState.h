#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"
#include "drawing/Brush.h"
#include "drawing/Font.h"
#include "drawing/Geometry.h"
#include "drawing/Matrix.h"
#include "drawing/Path.h"
#include "drawing/Stroke.h"

namespace Drawing::PS {

// Two paths are equal when their fill modes are and their commands match one by one, exactly.
bool pathsEqual(const SmartPtr<Path>& a, const SmartPtr<Path>& b);
bool pathListsEqual(const Core::Vector<SmartPtr<Path>>& a, const Core::Vector<SmartPtr<Path>>& b);
// True for an axis-parallel rectangle traced as a move, four lines that return to the start and a
// close; `rect` then holds its corner with the smallest coordinates and its extent.
bool isAxisRectangle(const Path& path, RectF& rect);

// What the caller last set: transform (with the page flip), clip, stroke, fill, font and the page
// size. What of it the page script already holds is PSContentState's to know.
class PSGraphicsState : public Core::Object {
public:
    explicit PSGraphicsState(SizeF pageSize);

    void setTransform(const Matrix& matrix) noexcept { transform = matrix; }
    void setPageSize(SizeF size) noexcept { pageSize = size; }
    void setStroke(SmartPtr<Stroke> value) { stroke = std::move(value); }
    void setFill(SmartPtr<Brush> value) { fill = std::move(value); }
    void setFont(SmartPtr<Font> value) { font = std::move(value); }
    void setClip(const Core::Vector<SmartPtr<Path>>& paths) { clip = paths; }

    bool hasStroke() const noexcept { return stroke != nullptr; }
    bool hasFill() const noexcept { return fill != nullptr; }
    // The clip is the page's own rectangle and nothing else.
    bool clipIsPageRectangle() const;
    // Page space has its origin top left with y growing downwards; PostScript's is bottom left.
    // This maps the one onto the other.
    Matrix pageFlip() const noexcept { return Matrix(1, 0, 0, -1, 0, pageSize.height); }

    const Matrix& getTransform() const noexcept { return transform; }
    const Core::Vector<SmartPtr<Path>>& getClip() const noexcept { return clip; }
    const SmartPtr<Stroke>& getStroke() const noexcept { return stroke; }
    const SmartPtr<Brush>& getFill() const noexcept { return fill; }
    const SmartPtr<Font>& getFont() const noexcept { return font; }
    const SizeF& getPageSize() const noexcept { return pageSize; }

private:
    Matrix transform;
    Core::Vector<SmartPtr<Path>> clip;
    SmartPtr<Stroke> stroke;
    SmartPtr<Brush> fill;
    SmartPtr<Font> font;
    SizeF pageSize;
};

} // namespace Drawing::PS
