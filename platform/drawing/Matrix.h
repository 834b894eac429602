#pragma once

#include <array>

namespace Drawing {

// How Matrix::multiply combines the receiver with its argument.
enum MatrixOrder : int {
    // The result maps a point first through the receiver, then through the argument.
    MatrixOrderAppend = 0,
    // The result maps a point first through the argument, then through the receiver.
    MatrixOrderPrepend = 1,
};

// [a b c d e f] in double precision, for geometry that is worked out before it is rounded to a
// Matrix.
using MatrixElements = std::array<double, 6>;

// The inverse of [a b c d e f], in double precision; the caller has checked that the
// determinant a d - b c is neither zero nor infinite.
MatrixElements invertedElements(const MatrixElements& m) noexcept;

// Affine transform in the PostScript element order [m11 m12 m21 m22 dx dy]:
// x' = m11 * x + m21 * y + dx, y' = m12 * x + m22 * y + dy.
class Matrix {
public:
    Matrix() = default;
    Matrix(float m11, float m12, float m21, float m22, float dx, float dy)
        : m11(m11), m12(m12), m21(m21), m22(m22), dx(dx), dy(dy)
    {}

    float getScaleX() const noexcept { return m11; }
    float getShearY() const noexcept { return m12; }
    float getShearX() const noexcept { return m21; }
    float getScaleY() const noexcept { return m22; }
    float getTranslateX() const noexcept { return dx; }
    float getTranslateY() const noexcept { return dy; }

    // `order` is a MatrixOrder value; any other value raises InvalidArgumentException.
    void multiply(const Matrix& other, int order);
    // The three below act first, in the matrix's own space (they prepend).
    void translate(float offsetX, float offsetY);
    void scale(float scaleX, float scaleY);
    // Positive angles turn the +x axis towards +y.
    void rotate(float degrees);
    // Raises InvalidArgumentException when the matrix has no inverse.
    void invert();
    bool isInvertible() const noexcept;

    void transformPoint(float& x, float& y) const noexcept;
    bool isIdentity() const noexcept;

    friend bool operator==(const Matrix&, const Matrix&) = default;

private:
    float m11 = 1;
    float m12 = 0;
    float m21 = 0;
    float m22 = 1;
    float dx = 0;
    float dy = 0;
};

} // namespace Drawing
