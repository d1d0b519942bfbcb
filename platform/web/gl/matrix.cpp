#include "matrix.h"

#include <cmath>

namespace fixedgl {

Matrix Matrix::identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

Matrix multiply(const Matrix &a, const Matrix &b) {
    // Needs no initial values, since the loops write all 16 entries. As a separate result it also
    // leaves a and b intact while they are still being read.
    Matrix p;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            p.m[column * 4 + row] = a.m[0 * 4 + row] * b.m[column * 4 + 0] + a.m[1 * 4 + row] * b.m[column * 4 + 1] +
                                    a.m[2 * 4 + row] * b.m[column * 4 + 2] + a.m[3 * 4 + row] * b.m[column * 4 + 3];
    return p;
}

// Maps each range onto -1 to 1 by a scale and an offset: left 0 and right 4 give m[0] = 0.5 and
// m[12] = -1, so x = 0 lands on -1 and x = 4 on 1. The two bounds of a pair must differ, as their
// difference is the divisor.
Matrix ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix o = Matrix::identity();
    o.m[0] = 2 / (right - left);
    o.m[5] = 2 / (top - bottom);
    // Negative because the eye looks down -z: with zNear 1 and zFar 3, m[10] is -1 and m[14] is
    // -2, so z = -1 goes to -1 and z = -3 to 1.
    o.m[10] = -2 / (zFar - zNear);
    o.m[12] = -(right + left) / (right - left);
    o.m[13] = -(top + bottom) / (top - bottom);
    o.m[14] = -(zFar + zNear) / (zFar - zNear);
    return o;
}

// x x^T (1 - c) + c I + s [x]x for the unit axis x. About a coordinate axis the matrix is built from the
// sine and cosine alone, so its other entries are exactly 0 and 1. The angle becomes radians in double
// precision and is rounded to a float, whose single-precision sine and cosine are taken, as Mesa does.
Matrix rotation(float angle, float x, float y, float z) {
    const float radians = static_cast<float>(angle * 3.14159265358979323846 / 180);
    const float s = std::sin(radians), c = std::cos(radians);
    Matrix r = Matrix::identity();
    auto at = [&r](int row, int column) -> float & { return r.m[column * 4 + row]; };
    if (y == 0 && z == 0 && x != 0) {
        const float sx = x > 0 ? s : -s;
        at(1, 1) = c, at(2, 2) = c, at(1, 2) = -sx, at(2, 1) = sx;
        return r;
    }
    if (x == 0 && z == 0 && y != 0) {
        const float sy = y > 0 ? s : -s;
        at(0, 0) = c, at(2, 2) = c, at(0, 2) = sy, at(2, 0) = -sy;
        return r;
    }
    if (x == 0 && y == 0 && z != 0) {
        const float sz = z > 0 ? s : -s;
        at(0, 0) = c, at(1, 1) = c, at(0, 1) = -sz, at(1, 0) = sz;
        return r;
    }
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0) return r;
    x /= length, y /= length, z /= length;
    const float oneMinusC = 1 - c;
    at(0, 0) = x * x * oneMinusC + c, at(0, 1) = x * y * oneMinusC - z * s, at(0, 2) = x * z * oneMinusC + y * s;
    at(1, 0) = y * x * oneMinusC + z * s, at(1, 1) = y * y * oneMinusC + c, at(1, 2) = y * z * oneMinusC - x * s;
    at(2, 0) = x * z * oneMinusC - y * s, at(2, 1) = y * z * oneMinusC + x * s, at(2, 2) = z * z * oneMinusC + c;
    return r;
}

// Equals multiply(m, translation), but only the last column can change, so the other three are
// copied.
Matrix translated(const Matrix &m, float x, float y, float z) {
    Matrix t = m;
    for (int row = 0; row < 4; ++row)
        t.m[12 + row] = m.m[row] * x + m.m[4 + row] * y + m.m[8 + row] * z + m.m[12 + row];
    return t;
}

namespace {

void normalize(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

// f = the unit vector from eye to centre, s = f x up (made unit), u = s x f; the rotation whose rows are
// s, u and -f, followed by a translation by -eye, each multiplied onto m in turn as GLU does.
Matrix lookAt(const Matrix &m, const double eye[3], const double centre[3], const double up[3]) {
    float f[3], upward[3];
    for (int i = 0; i < 3; ++i) {
        f[i] = static_cast<float>(centre[i] - eye[i]);
        upward[i] = static_cast<float>(up[i]);
    }
    normalize(f);
    float s[3], u[3];
    cross(f, upward, s);
    normalize(s);
    cross(s, f, u);
    Matrix rows = Matrix::identity();
    for (int i = 0; i < 3; ++i) {
        rows.m[i * 4 + 0] = s[i];
        rows.m[i * 4 + 1] = u[i];
        rows.m[i * 4 + 2] = -f[i];
    }
    return translated(multiply(m, rows), static_cast<float>(-eye[0]), static_cast<float>(-eye[1]),
                      static_cast<float>(-eye[2]));
}

// out must not overlap v: each row reads all of v after earlier rows have been written.
void transform(const Matrix &m, const float v[4], float out[4]) {
    for (int row = 0; row < 4; ++row)
        out[row] = m.m[row] * v[0] + m.m[4 + row] * v[1] + m.m[8 + row] * v[2] + m.m[12 + row] * v[3];
}

// Leaves out the fourth column, so a translation in m does not move a direction. Here too out must
// be separate from v.
void transformDirection(const Matrix &m, const float v[3], float out[3]) {
    for (int row = 0; row < 3; ++row) out[row] = m.m[row] * v[0] + m.m[4 + row] * v[1] + m.m[8 + row] * v[2];
}

// The inverse is the adjugate over the determinant, so its transpose is the cofactor matrix over it.
Matrix3 normalMatrix(const Matrix &m) {
    auto a = [&m](int row, int column) { return m.m[column * 4 + row]; };
    Matrix3 cofactors;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Cyclic indices build the alternating cofactor sign into the order of the factors:
            // row 0, column 1 gives a(1,2) a(2,0) - a(1,0) a(2,2), already negated.
            const int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (column + 1) % 3, c1 = (column + 2) % 3;
            cofactors.m[column * 3 + row] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
        }
    // Expansion along row 0, whose cofactors lie at 0, 3 and 6 in column-major order.
    const float determinant = a(0, 0) * cofactors.m[0] + a(0, 1) * cofactors.m[3] + a(0, 2) * cofactors.m[6];
    Matrix3 normal{};
    // With zeros the eye normal becomes zero, so litColour finds no diffuse light and leaves the
    // ambient part.
    if (determinant == 0) return normal;
    for (int i = 0; i < 9; ++i) normal.m[i] = cofactors.m[i] / determinant;
    return normal;
}

void transform(const Matrix3 &m, const float v[3], float out[3]) {
    for (int row = 0; row < 3; ++row) out[row] = m.m[row] * v[0] + m.m[3 + row] * v[1] + m.m[6 + row] * v[2];
}

}  // namespace fixedgl
