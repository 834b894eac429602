/*
 * Affine transform arithmetic on float elements, worked out in double and rounded when stored.
 * Translate, scale and rotate each build an elementary matrix and prepend it through multiply,
 * which leaves the combining to product. Inversion checks the determinant first, then uses
 * invertedElements.
 */
#include "drawing/Matrix.h"

#include "core/Exception.h"
#include "drawing/Util.h"

#include <cmath>

namespace Drawing {

namespace {

// Row-vector product: a point goes through `first`, then through `second`. Computed in double
// so that chains of small steps do not drift.
Matrix product(const Matrix& first, const Matrix& second)
{
    const double a11 = first.getScaleX(), a12 = first.getShearY();
    const double a21 = first.getShearX(), a22 = first.getScaleY();
    const double ax = first.getTranslateX(), ay = first.getTranslateY();
    const double b11 = second.getScaleX(), b12 = second.getShearY();
    const double b21 = second.getShearX(), b22 = second.getScaleY();
    const double bx = second.getTranslateX(), by = second.getTranslateY();
    // Order matters: scaling by 2 and then translating by (10, 0) keeps a translation of 10, while
    // the reverse order gives 10 * 2 = 20.
    return Matrix(static_cast<float>(a11 * b11 + a12 * b21), static_cast<float>(a11 * b12 + a12 * b22),
                  static_cast<float>(a21 * b11 + a22 * b21), static_cast<float>(a21 * b12 + a22 * b22),
                  static_cast<float>(ax * b11 + ay * b21 + bx), static_cast<float>(ax * b12 + ay * b22 + by));
}

} // namespace

void Matrix::multiply(const Matrix& other, int order)
{
    switch (order) {
    // product returns a new matrix, so the receiver is read in full before it is overwritten, even
    // when `other` is the receiver itself.
    case MatrixOrderAppend:
        *this = product(*this, other);
        return;
    case MatrixOrderPrepend:
        *this = product(other, *this);
        return;
    default:
        Core::raise(Core::InvalidArgumentException("unknown matrix order"), __FILE__, __LINE__);
    }
}

void Matrix::translate(float offsetX, float offsetY)
{
    // Prepending measures the offset in the matrix's own units: on a matrix that scales by 2, an
    // offset of 10 moves the result by 20.
    multiply(Matrix(1, 0, 0, 1, offsetX, offsetY), MatrixOrderPrepend);
}

void Matrix::scale(float scaleX, float scaleY)
{
    multiply(Matrix(scaleX, 0, 0, scaleY, 0, 0), MatrixOrderPrepend);
}

void Matrix::rotate(float degrees)
{
    const Util::SineCosine angle = Util::sineCosine(degrees);
    const auto sine = static_cast<float>(angle.sine);
    const auto cosine = static_cast<float>(angle.cosine);
    // With sine 1 and cosine 0, a quarter turn, (1, 0) goes to (0, 1).
    multiply(Matrix(cosine, sine, -sine, cosine, 0, 0), MatrixOrderPrepend);
}

bool Matrix::isInvertible() const noexcept
{
    // Float products do not underflow in double: scales of 1e-30 give 1e-60, which would be 0 in
    // float. The finite test also turns away NaN, which compares unequal to 0.
    const double determinant = static_cast<double>(m11) * m22 - static_cast<double>(m12) * m21;
    return determinant != 0 && std::isfinite(determinant);
}

MatrixElements invertedElements(const MatrixElements& m) noexcept
{
    const auto [a, b, c, d, e, f] = m;
    const double determinant = a * d - b * c;
    // For [2 0 0 4 10 20] the determinant is 8 and the inverse is [0.5 0 0 0.25 -5 -5], which
    // takes (10, 20) back to (0, 0).
    return {d / determinant,
            -b / determinant,
            -c / determinant,
            a / determinant,
            (c * f - d * e) / determinant,
            (b * e - a * f) / determinant};
}

void Matrix::invert()
{
    // Checked before anything is assigned, so a refused matrix keeps its elements.
    if (!isInvertible())
        Core::raise(Core::InvalidArgumentException("matrix cannot be inverted"), __FILE__, __LINE__);
    const MatrixElements inverse = invertedElements({m11, m12, m21, m22, dx, dy});
    *this = Matrix(static_cast<float>(inverse[0]), static_cast<float>(inverse[1]), static_cast<float>(inverse[2]),
                   static_cast<float>(inverse[3]), static_cast<float>(inverse[4]), static_cast<float>(inverse[5]));
}

void Matrix::transformPoint(float& x, float& y) const noexcept
{
    // Both inputs are copied first because x is overwritten before y is computed from the old x.
    const double px = x, py = y;
    x = static_cast<float>(m11 * px + m21 * py + dx);
    y = static_cast<float>(m12 * px + m22 * py + dy);
}

bool Matrix::isIdentity() const noexcept
{
    // Exact comparison without tolerance: a tiny leftover from rounding makes the matrix count as
    // not identity.
    return *this == Matrix();
}

} // namespace Drawing
