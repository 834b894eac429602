/*
 * Checks the 2D affine matrix: element order, multiplication order, the in-place operations and
 * inversion. Expected results are mostly given as six elements, and two helpers turn a matrix into
 * an array or map a point through it, so that the elements can be checked against what they do to
 * a point. Quarter turns and simple products are compared exactly, other angles and inverses
 * within a tolerance.
 */
#include "drawing/Matrix.h"
#include "core/Exception.h"

#include <gtest/gtest.h>

#include <array>

using Drawing::Matrix;

namespace {

std::array<float, 6> elements(const Matrix& m)
{
    // The shears look swapped but are not: the second element, b, carries x into y and is
    // getShearY(), while the third, c, is getShearX().
    return {m.getScaleX(), m.getShearY(), m.getShearX(), m.getScaleY(), m.getTranslateX(), m.getTranslateY()};
}

struct Point {
    float x;
    float y;
};

Point map(const Matrix& m, Point p)
{
    // transformPoint() writes its result into its arguments; p is a copy, so the caller's point
    // stays as it was.
    m.transformPoint(p.x, p.y);
    return p;
}

} // namespace

TEST(DrawingMatrix, ElementsComeInPostScriptOrder)
{
    const Matrix m(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(elements(m), (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
    // x' = a x + c y + tx, y' = b x + d y + ty
    const Point p = map(m, {10, 100});
    EXPECT_FLOAT_EQ(p.x, 1 * 10 + 3 * 100 + 5);
    EXPECT_FLOAT_EQ(p.y, 2 * 10 + 4 * 100 + 6);
    EXPECT_TRUE(Matrix().isIdentity());
    EXPECT_FALSE(m.isIdentity());
}

TEST(DrawingMatrix, MultiplyOrderDecidesWhichMatrixActsFirst)
{
    struct Case {
        const char* name;
        Matrix receiver;
        Matrix other;
        int order;
        std::array<float, 6> expected;
    };
    const Matrix scale(2, 0, 0, 2, 0, 0);
    const Matrix move(1, 0, 0, 1, 10, 20);
    const Matrix flip(1, 0, 0, -1, 0, 842);
    // The receiver acts first with Append and the argument acts first with Prepend. Moving before
    // scaling also doubles the offset, 10, 20 to 20, 40. With the flip y' = 842 - y, a move of 20
    // made first ends at 842 - 20 = 822, and one made after it at 842 + 20 = 862.
    const Case cases[] = {
        {"scale then move", scale, move, Drawing::MatrixOrderAppend, {2, 0, 0, 2, 10, 20}},
        {"move then scale", scale, move, Drawing::MatrixOrderPrepend, {2, 0, 0, 2, 20, 40}},
        {"identity then page flip", Matrix(), flip, Drawing::MatrixOrderAppend, {1, 0, 0, -1, 0, 842}},
        {"user move then page flip", move, flip, Drawing::MatrixOrderAppend, {1, 0, 0, -1, 10, 822}},
        {"page flip then user move", move, flip, Drawing::MatrixOrderPrepend, {1, 0, 0, -1, 10, 862}},
    };
    for (const Case& c : cases) {
        Matrix result = c.receiver;
        result.multiply(c.other, c.order);
        EXPECT_EQ(elements(result), c.expected) << c.name;

        const Point p{3, 7};
        // A second check that does not rely on the expected elements: mapping a point through the
        // two matrices one after the other must agree with mapping it once through the product.
        const Point first = map(c.order == Drawing::MatrixOrderAppend ? c.receiver : c.other, p);
        const Point expected = map(c.order == Drawing::MatrixOrderAppend ? c.other : c.receiver, first);
        const Point actual = map(result, p);
        EXPECT_FLOAT_EQ(actual.x, expected.x) << c.name;
        EXPECT_FLOAT_EQ(actual.y, expected.y) << c.name;
    }

    Matrix m;
    EXPECT_THROW(m.multiply(scale, 2), Core::InvalidArgumentException);
}

TEST(DrawingMatrix, TranslateScaleAndRotateActInTheMatrixOwnSpace)
{
    struct Case {
        const char* name;
        Matrix start;
        void (*apply)(Matrix&);
        std::array<float, 6> expected;
    };
    // New operations act before what the matrix already does, so a translation of 1, 2 runs
    // through scale and shear and adds 3 and 7 to the old offset 5, 7, giving 8, 14. Scale and
    // rotation leave the offset alone. Quarter turns are compared exactly, so the tiny remainder
    // that a computed cosine of 90 degrees leaves would fail.
    const Case cases[] = {
        {"tile offset on identity", Matrix(), [](Matrix& m) { m.translate(5, 5); }, {1, 0, 0, 1, 5, 5}},
        {"translate through scale and shear",
         Matrix(2, 1, 0.5f, 3, 5, 7),
         [](Matrix& m) { m.translate(1, 2); },
         {2, 1, 0.5f, 3, 1 * 2 + 2 * 0.5f + 5, 1 * 1 + 2 * 3 + 7}},
        {"scale keeps translation", Matrix(1, 0, 0, 1, 5, 7), [](Matrix& m) { m.scale(2, 3); }, {2, 0, 0, 3, 5, 7}},
        {"quarter turn is exact", Matrix(), [](Matrix& m) { m.rotate(90); }, {0, 1, -1, 0, 0, 0}},
        {"half turn backwards is exact", Matrix(), [](Matrix& m) { m.rotate(-180); }, {-1, 0, 0, -1, 0, 0}},
        {"rotate keeps translation", Matrix(1, 0, 0, 1, 5, 7), [](Matrix& m) { m.rotate(270); }, {0, -1, 1, 0, 5, 7}},
    };
    for (const Case& c : cases) {
        Matrix m = c.start;
        c.apply(m);
        EXPECT_EQ(elements(m), c.expected) << c.name;
    }

    Matrix turned;
    turned.rotate(30);
    const Point p = map(turned, {1, 0});
    EXPECT_NEAR(p.x, 0.8660254f, 1e-6f);
    EXPECT_NEAR(p.y, 0.5f, 1e-6f);
}

TEST(DrawingMatrix, InvertUndoesTheTransformAndRefusesSingularMatrices)
{
    Matrix m(2, 1, 0.5f, 3, 5, 7);
    Matrix inverse = m;
    inverse.invert();
    const Point p = map(inverse, map(m, {11, -4}));
    EXPECT_NEAR(p.x, 11, 1e-5f);
    EXPECT_NEAR(p.y, -4, 1e-5f);

    // The determinant is 1 * 4 - 2 * 2 = 0. The matrix must also come through the failed call
    // unchanged, which the comparison after it checks.
    Matrix singular(1, 2, 2, 4, 0, 0);
    EXPECT_THROW(singular.invert(), Core::InvalidArgumentException);
    EXPECT_EQ(singular, Matrix(1, 2, 2, 4, 0, 0));
}

TEST(DrawingMatrix, InvertedElementsKeepDoublePrecision)
{
    // An axis whose elements are no floats: the inverse is taken before any rounding.
    const Drawing::MatrixElements axis{0.1, 1e-9, -1e-9, 0.1, 3.25, -7};
    const Drawing::MatrixElements inverse = Drawing::invertedElements(axis);
    // The sixth inverse element is called iff because "if" is a keyword.
    const auto [a, b, c, d, e, f] = axis;
    const auto [ia, ib, ic, id, ie, iff] = inverse;
    // axis followed by inverse is the identity.
    EXPECT_NEAR(a * ia + b * ic, 1, 1e-15);
    EXPECT_NEAR(a * ib + b * id, 0, 1e-15);
    EXPECT_NEAR(c * ia + d * ic, 0, 1e-15);
    EXPECT_NEAR(c * ib + d * id, 1, 1e-15);
    // The offset sums get a wider tolerance because their terms are larger, about 32.5 and 70, and
    // rounding errors grow with them.
    EXPECT_NEAR(e * ia + f * ic + ie, 0, 1e-12);
    EXPECT_NEAR(e * ib + f * id + iff, 0, 1e-12);
    EXPECT_NE(static_cast<float>(ib), 0.0f) << "a shear of 1e-9 survives";
}
