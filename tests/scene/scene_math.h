// The view, pose and box the program should produce, worked out here from the published formulas of
// glOrtho, gluLookAt and glRotate rather than asked of OpenGL. Matrices are column-major, like OpenGL's.
#pragma once

#include <array>
#include <cmath>

namespace scenetest {

using Mat4 = std::array<double, 16>;
using Vec4 = std::array<double, 4>;
using Vec3 = std::array<double, 3>;

inline Mat4 Multiply(const Mat4 &a, const Mat4 &b) {
    Mat4 m{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) m[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
    return m;
}

inline Vec4 Transform(const Mat4 &m, const Vec4 &v) {
    Vec4 r{};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) r[row] += m[k * 4 + row] * v[k];
    return r;
}

constexpr Mat4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// glOrtho(-5, 5, -5, 5, 2, 12): diagonal 2/(r-l), 2/(t-b), -2/(f-n); translation -(f+n)/(f-n) in z.
constexpr Mat4 kOrtho = {0.2, 0, 0, 0, 0, 0.2, 0, 0, 0, 0, -0.2, 0, 0, 0, -1.4, 1};

// gluLookAt(eye (0,0,5), centre (0,0,0), up (0,1,0)): f = (0,0,-1), s = f x up = (1,0,0), u = s x f =
// (0,1,0), so the rotation rows s, u, -f are the identity, followed by a translation by -eye.
constexpr Mat4 kLookAt = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};

inline Mat4 ExpectedProjection() { return Multiply(kOrtho, kLookAt); }

inline double Radians(double degrees) { return degrees * 3.14159265358979323846 / 180; }

inline Mat4 RotationX(double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

inline Mat4 RotationY(double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

inline Mat4 RotationZ(double degrees) {
    const double c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The box's pose: turned 20 degrees about x, then 25 about y, then 10 about z, in fixed scene axes.
inline Mat4 ExpectedPose() { return Multiply(RotationZ(10), Multiply(RotationY(25), RotationX(20))); }

// The box the frame draws, with its half extents computed in single precision.
constexpr float kBoxExtents[3] = {5, 1.2f, 3.5f};
inline Vec3 BoxHalfExtents() { return {kBoxExtents[0] / 2, kBoxExtents[1] / 2, kBoxExtents[2] / 2}; }

// The corner whose coordinates have the given signs (+1 or -1 per axis).
inline Vec4 BoxCorner(const std::array<int, 3> &signs) {
    const Vec3 h = BoxHalfExtents();
    return {signs[0] * h[0], signs[1] * h[1], signs[2] * h[2], 1};
}

// Window coordinates (x, y in pixels from the bottom-left, depth in [0, 1]) of a clip-space point for a
// viewport at the origin of the given size and the default depth range.
inline Vec3 ToWindow(const Vec4 &clip, int width, int height) {
    return {(clip[0] / clip[3] + 1) * width / 2, (clip[1] / clip[3] + 1) * height / 2, (clip[2] / clip[3] + 1) / 2};
}

}  // namespace scenetest
