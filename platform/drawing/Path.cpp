/*
 * Builds and edits a list of path commands. The drawing methods each append one record through
 * addCommand without checking that a moveTo came first, and transform later rewrites the
 * coordinates of those records in place.
 */
#include "drawing/Path.h"

#include "core/Exception.h"
#include "drawing/Matrix.h"

namespace Drawing {

const PathCommand& Path::getCommandAt(int index) const
{
    // Negative indexes are refused here, before the cast to size_t would turn them into huge ones.
    // On an empty path every index is refused.
    if (index < 0 || index >= getCommandCount())
        Core::raise(Core::InvalidArgumentException("path command index out of range"), __FILE__, __LINE__);
    return commands[static_cast<size_t>(index)];
}

void Path::setFillMode(FillMode mode)
{
    // The check comes before the assignment, so a refused value leaves the previous mode in force.
    if (mode != FillModeNonZero && mode != FillModeEvenOdd)
        Core::raise(Core::InvalidArgumentException("a path's fill mode is non-zero or even-odd"), __FILE__, __LINE__);
    fillMode = mode;
}

void Path::moveTo(float x, float y)
{
    addCommand(PathCommand{.type = PathCommand::MoveTo, .x = x, .y = y});
}

void Path::lineTo(float x, float y)
{
    addCommand(PathCommand{.type = PathCommand::LineTo, .x = x, .y = y});
}

void Path::curveTo(float x1, float y1, float x2, float y2, float x, float y)
{
    // The end point goes into x and y, as for the other commands, and the control points into x1
    // to y2; transform relies on this layout.
    addCommand(PathCommand{.type = PathCommand::CurveTo, .x = x, .y = y, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2});
}

void Path::close()
{
    addCommand(PathCommand{.type = PathCommand::Close});
}

void Path::addCommand(const PathCommand& command)
{
    // Most paths are a few commands: room for them at once rather than a regrowth at 1, 2 and 4.
    if (commands.capacity() == 0)
        commands.reserve(8);
    // Appending may move the storage, so a reference obtained from getCommandAt should not be kept
    // across it.
    commands.push_back(command);
}

SmartPtr<Path> Path::clone() const
{
    return Core::make<Path>(*this);
}

void Path::transform(const Matrix& matrix)
{
    // Only the points a command uses move, so unused fields stay zero as they were made.
    for (PathCommand& command : commands) {
        if (command.type == PathCommand::Close)
            continue;
        matrix.transformPoint(command.x, command.y);
        // Any type other than MoveTo, LineTo and Close is treated as having two control points, so
        // a new command type without them needs its own case here.
        if (command.type != PathCommand::MoveTo && command.type != PathCommand::LineTo) {
            matrix.transformPoint(command.x1, command.y1);
            matrix.transformPoint(command.x2, command.y2);
        }
    }
}

} // namespace Drawing
