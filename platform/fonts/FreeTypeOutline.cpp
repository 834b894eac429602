/*
 * Reads a glyph's outline from FreeType and rebuilds it as a Path in font units.
 * FT_Outline_Decompose walks the contours and calls the four callbacks below, which share one
 * OutlineSink through the user pointer. Each callback appends to the path and records its end
 * point, because FreeType passes only the new points of a segment. A contour is closed when the
 * next begins, and the last one after the walk.
 */
#include "fonts/FreeTypeOutline.h"

#include "core/Exception.h"

#include FT_OUTLINE_H

#include <mutex>
#include <string>

namespace Drawing::Fonts {

namespace {

// Where the decomposition stands: the path it fills and the last point, which a quadratic
// segment needs to be raised to a cubic one.
struct OutlineSink {
    Path* path = nullptr;
    FT_Vector last{0, 0};
    // True once a first contour has begun; it keeps moveTo from closing a path that has none.
    bool contourOpen = false;
};

OutlineSink& sinkOf(void* user)
{
    return *static_cast<OutlineSink*>(user);
}

float coordinate(FT_Pos value)
{
    return static_cast<float>(value);
}

int moveTo(const FT_Vector* to, void* user)
{
    OutlineSink& sink = sinkOf(user);
    // FreeType reports where a contour starts but not where it ends, so a new start closes the one
    // before.
    if (sink.contourOpen)
        sink.path->close();
    sink.path->moveTo(coordinate(to->x), coordinate(to->y));
    sink.last = *to;
    sink.contourOpen = true;
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    OutlineSink& sink = sinkOf(user);
    sink.path->lineTo(coordinate(to->x), coordinate(to->y));
    sink.last = *to;
    return 0;
}

// The cubic with the same curve as the quadratic: control points two thirds of the way from
// each end point towards the quadratic's control point.
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    OutlineSink& sink = sinkOf(user);
    const float cx = coordinate(control->x);
    const float cy = coordinate(control->y);
    const float x0 = coordinate(sink.last.x);
    const float y0 = coordinate(sink.last.y);
    const float x3 = coordinate(to->x);
    const float y3 = coordinate(to->y);
    // On one axis, a curve from 0 to 60 with control 30 gets the control points 0 + 2 * 30 / 3 =
    // 20 and 60 + 2 * -30 / 3 = 40.
    sink.path->curveTo(x0 + 2 * (cx - x0) / 3, y0 + 2 * (cy - y0) / 3, x3 + 2 * (cx - x3) / 3, y3 + 2 * (cy - y3) / 3,
                       x3, y3);
    sink.last = *to;
    return 0;
}

int cubicTo(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user)
{
    OutlineSink& sink = sinkOf(user);
    sink.path->curveTo(coordinate(first->x), coordinate(first->y), coordinate(second->x), coordinate(second->y),
                       coordinate(to->x), coordinate(to->y));
    sink.last = *to;
    return 0;
}

} // namespace

SmartPtr<Path> glyphOutlineOf(const FreeTypeFace& face, int glyph)
{
    const std::lock_guard lock(face.guard());
    FT_Face ft = face.get();
    if (glyph < 0 || glyph >= ft->num_glyphs)
        Core::raise(Core::InvalidArgumentException(Core::String("no glyph " + std::to_string(glyph) + " in a font of "
                                                                + std::to_string(ft->num_glyphs) + " glyphs")),
                    __FILE__, __LINE__);
    SmartPtr<Path> path(new Path);
    // The glyph is loaded into the face's single glyph slot, which the next load overwrites, so
    // the guard must be held until the outline has been walked.
    if (FT_Load_Glyph(ft, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0
        || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return path;
    // The two zeros are FreeType's shift and delta: coordinates reach the callbacks unchanged. A
    // callback returning nonzero would stop the walk.
    static const FT_Outline_Funcs functions = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
    OutlineSink sink;
    sink.path = path.get();
    if (FT_Outline_Decompose(&ft->glyph->outline, &functions, &sink) != 0)
        Core::raise(Core::InvalidArgumentException(
                        Core::String("the outline of glyph " + std::to_string(glyph) + " is damaged")),
                    __FILE__, __LINE__);
    if (sink.contourOpen)
        path->close();
    return path;
}

} // namespace Drawing::Fonts
