// 4x4 matrices in OpenGL's column-major order, in single precision, with the products and transforms the
// layer needs, each written the way OpenGL defines it.
#pragma once

namespace fixedgl {

struct Matrix {
    float m[16];  // m[column * 4 + row]

    static Matrix identity();
};

// a times b: applied to a vector, b acts first.
Matrix multiply(const Matrix &a, const Matrix &b);

// glOrtho's matrix.
Matrix ortho(float left, float right, float bottom, float top, float zNear, float zFar);
// glRotate's matrix: angle in degrees about the axis (x, y, z), which need not be of unit length.
Matrix rotation(float angle, float x, float y, float z);
// M times a translation by (x, y, z).
Matrix translated(const Matrix &m, float x, float y, float z);
// M times gluLookAt's matrix for an eye at eye looking at centre, with up towards up.
Matrix lookAt(const Matrix &m, const double eye[3], const double centre[3], const double up[3]);

// m times the point or vector v (4 components).
void transform(const Matrix &m, const float v[4], float out[4]);
// The upper-left 3x3 of m times v (3 components).
void transformDirection(const Matrix &m, const float v[3], float out[3]);

// The inverse transpose of the upper-left 3x3 of m, which carries normals to eye space; a singular m
// gives zeros.
struct Matrix3 {
    float m[9];  // m[column * 3 + row]
};
Matrix3 normalMatrix(const Matrix &m);
void transform(const Matrix3 &m, const float v[3], float out[3]);

}  // namespace fixedgl
