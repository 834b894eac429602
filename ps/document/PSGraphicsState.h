#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"
#include "drawing/Brush.h"
#include "drawing/Font.h"
#include "drawing/Geometry.h"
#include "drawing/Matrix.h"
#include "drawing/Path.h"
#include "drawing/Stroke.h"

#include <cstdint>

namespace Drawing::PS {

// Bits of PSGraphicsState::changes: state set by the caller that the page script lacks.
enum PSStateChange : uint64_t {
    FillChanged = 1,
    ClipChanged = 4,
    FontChanged = 8,
};

// Two paths are equal when their commands match one by one, exactly.
bool pathsEqual(const SmartPtr<Path>& a, const SmartPtr<Path>& b);
bool pathListsEqual(const Core::Vector<SmartPtr<Path>>& a, const Core::Vector<SmartPtr<Path>>& b);

// What the caller last set (transform, clip, stroke, fill, font), and which of it still has to
// reach the page script. Fill, clip and font are written at page level and stay in force, so an
// unchanged value is not written again.
class PSGraphicsState : public Core::Object {
public:
    explicit PSGraphicsState(SizeF pageSize);

    void setTransform(const Matrix& matrix) noexcept { transform = matrix; }
    void setPageSize(SizeF size) noexcept { pageSize = size; }
    void setStroke(SmartPtr<Stroke> value) { stroke = std::move(value); }
    void setFill(SmartPtr<Brush> value);
    void setFont(SmartPtr<Font> value);
    void setClip(const Core::Vector<SmartPtr<Path>>& paths);
    void setPageClip(SmartPtr<Path> page);

    // A new page: nothing is written yet.
    void resetWrittenState();
    // A fill, font or clip that the caller set on an earlier page and that is still in force is
    // marked changed, so every page writes its own state and stands alone.
    void markCarriedState();
    // The solid colour that the page script holds at page level (null: the interpreter's own).
    void setWrittenFill(SmartPtr<Brush> brush) { writtenFill = std::move(brush); }

    bool hasStroke() const noexcept { return stroke != nullptr; }
    bool hasFill() const noexcept { return fill != nullptr; }
    bool isFillChanged() const noexcept { return (changes & FillChanged) != 0; }
    bool isClipChanged() const noexcept { return (changes & ClipChanged) != 0; }
    bool isFontChanged() const noexcept { return (changes & FontChanged) != 0; }
    void clearChanges(uint64_t bits) noexcept { changes &= ~bits; }

    const Matrix& getTransform() const noexcept { return transform; }
    const Core::Vector<SmartPtr<Path>>& getClip() const noexcept { return clip; }
    const SmartPtr<Stroke>& getStroke() const noexcept { return stroke; }
    const SmartPtr<Brush>& getFill() const noexcept { return fill; }
    const SmartPtr<Font>& getFont() const noexcept { return font; }
    const SizeF& getPageSize() const noexcept { return pageSize; }
    const SmartPtr<Brush>& getLastFill() const noexcept { return lastFill; }
    const SmartPtr<Brush>& getWrittenFill() const noexcept { return writtenFill; }

private:
    bool clipIsPageRectangle() const;

    Matrix transform;
    Core::Vector<SmartPtr<Path>> clip;
    SmartPtr<Stroke> stroke;
    SmartPtr<Brush> fill;
    SmartPtr<Font> font;
    SizeF pageSize;
    uint64_t changes = 0;
    SmartPtr<Brush> lastFill;
    Core::Vector<SmartPtr<Path>> lastClip;
    SmartPtr<Font> lastFont;
    SmartPtr<Brush> writtenFill;
    bool fillSetByCaller = false;
};

} // namespace Drawing::PS
