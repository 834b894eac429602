#pragma once

#include "core/Object.h"
#include "core/SmartPtr.h"
#include "core/String.h"
#include "drawing/Brush.h"
#include "drawing/PathCommand.h"

namespace Drawing {

class Matrix;

// A sequence of path commands, shared by reference, with the rule that decides its inside when
// it clips.
class Path : public Core::Object {
public:
    // The rule by which the path clips (IOutputContext::setClip): FillModeNonZero, the default,
    // or FillModeEvenOdd, under which a part enclosed twice (the middle of a five-pointed star
    // traced in one stroke, a hole traced in the outline's direction) lies outside. Filling a
    // path goes by its brush's fill mode instead. Other values raise InvalidArgumentException.
    FillMode getFillMode() const noexcept { return fillMode; }
    void setFillMode(FillMode mode);

    int getCommandCount() const noexcept { return static_cast<int>(commands.size()); }
    // Raises InvalidArgumentException for an index outside 0 .. getCommandCount() - 1.
    const PathCommand& getCommandAt(int index) const;
    bool isEmpty() const noexcept { return commands.empty(); }

    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void curveTo(float x1, float y1, float x2, float y2, float x, float y);
    void close();
    void addCommand(const PathCommand& command);

    // An independent copy, fill mode included: changing either path leaves the other as it was.
    SmartPtr<Path> clone() const;
    // Maps every point that the commands use through `matrix`, in place.
    void transform(const Matrix& matrix);

private:
    Core::Vector<PathCommand> commands;
    FillMode fillMode = FillModeNonZero;
};

} // namespace Drawing
