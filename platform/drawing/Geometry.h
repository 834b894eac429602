/*
 * Plain float value types for sizes, rectangles and points, zero when default-constructed and
 * compared field by field.
 */
#pragma once

namespace Drawing {

// Width and height in points.
struct SizeF {
    float width = 0;
    float height = 0;

    SizeF() = default;
    SizeF(float width, float height) : width(width), height(height) {}

    float getWidth() const noexcept { return width; }
    float getHeight() const noexcept { return height; }

    friend bool operator==(const SizeF&, const SizeF&) = default;
};

// Axis-aligned rectangle: top-left corner and extent.
struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    RectF() = default;
    // Takes an extent, not a second corner: (10, 20, 30, 40) reaches to x 40 and y 60.
    RectF(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

    float getX() const noexcept { return x; }
    float getY() const noexcept { return y; }
    float getWidth() const noexcept { return width; }
    float getHeight() const noexcept { return height; }

    // Exact comparison without tolerance: a rectangle with a NaN field is unequal even to itself.
    friend bool operator==(const RectF&, const RectF&) = default;
};

// PointF below is an alias of this type, so functions cannot be overloaded on the two names.
struct XPointF {
    float x = 0;
    float y = 0;

    XPointF() = default;
    XPointF(float x, float y) : x(x), y(y) {}

    friend bool operator==(const XPointF&, const XPointF&) = default;
};

// A point in user space, in points.
using PointF = XPointF;

} // namespace Drawing
