// The arithmetic of our OpenGL 1.1 layer (platform/web/gl) on the CPU, without any OpenGL: lighting,
// primitive assembly with its provoking vertices and rounding, the normal matrix, glRotate, glOrtho and
// gluLookAt, each against values worked out by hand from OpenGL 1.1's equations and written here as numbers.
#include <gtest/gtest.h>

#include <vector>

#include "lighting.h"
#include "matrix.h"
#include "primitives.h"

namespace {

using namespace fixedgl;

// Single-precision rounding of values worked in decimals.
constexpr float tolerance = 1e-6f;

void expectMatrix(const float (&actual)[16], const std::vector<float> &expected) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[static_cast<size_t>(i)], tolerance) << "entry " << i;
}

// colour = ambient_m * 0.2 (the light model's ambient) + max(n . L, 0) * diffuse_m (white diffuse light),
// clamped, with L the unit vector from the vertex to the light. The material is (0.5, 0.25, 1) ambient and
// diffuse, as colour material makes it.
struct LightingCase {
    const char *what;
    float light[4], vertex[4], normal[3];
    float colour[4];
};

constexpr LightingCase lightingCases[] = {
    // n . L = 1: 1.2 m, blue clamped from 1.2 to 1.
    {"light along the normal", {0, 0, 10, 1}, {0, 0, 0, 1}, {0, 0, 1}, {0.6f, 0.3f, 1, 1}},
    // L = (3, 4, 0) / 5, n . L = 0.6: 0.8 m.
    {"light at an angle, 5 away", {3, 4, 0, 1}, {0, 0, 0, 1}, {1, 0, 0}, {0.4f, 0.2f, 0.8f, 1}},
    // n . L = -0.6, so no diffuse light: 0.2 m.
    {"light behind the face", {3, 4, 0, 1}, {0, 0, 0, 1}, {-1, 0, 0}, {0.1f, 0.05f, 0.2f, 1}},
    // Light (1, 0, 5), vertex (1, 0, 0): L = (0, 0, 1), n . L = 0.8: 1.0 m.
    {"positions with w = 2", {2, 0, 10, 2}, {2, 0, 0, 2}, {0.6f, 0, 0.8f}, {0.5f, 0.25f, 1, 1}},
};

TEST(Lighting, FollowsTheLightingEquation) {
    for (const LightingCase &c : lightingCases) {
        SCOPED_TRACE(c.what);
        Light light;
        light.enabled = true;
        std::copy(c.light, c.light + 4, light.position);
        Material material;
        const float colour[4] = {0.5f, 0.25f, 1, 1};
        std::copy(colour, colour + 4, material.ambient);
        std::copy(colour, colour + 4, material.diffuse);
        float lit[4];
        litColour(light, material, c.vertex, c.normal, lit);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(lit[i], c.colour[i], tolerance) << "channel " << i;
    }
}

TEST(ColourBuffer, RoundsToTheNearestOf256Values) {
    // 0.354902089 * 255 = 90.5000327 and 0.3549 * 255 = 90.4995: either side of the 90/91 tie.
    EXPECT_EQ(toColourBuffer(0.354902089f), 91 / 255.0f);
    EXPECT_EQ(toColourBuffer(0.3549f), 90 / 255.0f);
    EXPECT_EQ(toColourBuffer(0), 0.0f);
    EXPECT_EQ(toColourBuffer(1), 1.0f);
    EXPECT_EQ(toColourBuffer(216 / 255.0f), 216 / 255.0f);
}

// Vertex i at x = i, its red (10 i + 3) / 255, an exact 8-bit value that names it.
std::vector<ColouredVertex> numberedVertices(int count) {
    std::vector<ColouredVertex> vertices;
    for (int i = 0; i < count; ++i)
        vertices.push_back({{static_cast<float>(i), 0, 0, 1}, {static_cast<float>(10 * i + 3) / 255, 0, 1, 1}});
    return vertices;
}

struct AssemblyCase {
    const char *what;
    GLenum primitive;
    int vertices;
    std::vector<int> corners;  // the vertex of each triangle corner, in order
    std::vector<int> colours;  // the vertex whose colour each quad's six corners take
};

const AssemblyCase assemblyCases[] = {
    // Quads 1-4 and 5-8 (from 1), coloured by vertices 4 and 8; the ninth is left over.
    {"quads", GL_QUADS, 9, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, {3, 7}},
    // Quad i: vertices 2i-1, 2i, 2i+2, 2i+1 around it (from 1), coloured by vertex 2i+2; the seventh is
    // left over.
    {"quad strip", GL_QUAD_STRIP, 7, {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}, {3, 5}},
    {"quad strip of three vertices", GL_QUAD_STRIP, 3, {}, {}},
};

TEST(PrimitiveAssembly, CutsQuadsIntoTrianglesColouredByTheirProvokingVertex) {
    for (const AssemblyCase &c : assemblyCases) {
        SCOPED_TRACE(c.what);
        std::vector<ColouredVertex> triangles;
        appendFlatTriangles(c.primitive, numberedVertices(c.vertices), triangles);
        ASSERT_EQ(triangles.size(), c.corners.size());
        for (size_t i = 0; i < triangles.size(); ++i) {
            EXPECT_EQ(triangles[i].position[0], static_cast<float>(c.corners[i])) << "corner " << i;
            const int provoking = c.colours[i / 6];
            EXPECT_EQ(triangles[i].colour[0], static_cast<float>(10 * provoking + 3) / 255) << "corner " << i;
        }
    }
}

TEST(PrimitiveAssembly, RoundsTheFlatColour) {
    std::vector<ColouredVertex> vertices = numberedVertices(4), triangles;
    vertices[3].colour[0] = 0.354902089f;
    vertices[3].colour[1] = 0.3549f;
    appendFlatTriangles(GL_QUADS, vertices, triangles);
    ASSERT_EQ(triangles.size(), 6u);
    for (const ColouredVertex &v : triangles) {
        EXPECT_EQ(v.colour[0], 91 / 255.0f);
        EXPECT_EQ(v.colour[1], 90 / 255.0f);
    }
}

TEST(NormalMatrix, IsTheInverseTransposeOfTheUpper3x3) {
    // A scale by (2, 4, 0.5), then a translation (which normals ignore): diag(0.5, 0.25, 2).
    Matrix scale = Matrix::identity();
    scale.m[0] = 2, scale.m[5] = 4, scale.m[10] = 0.5f, scale.m[12] = 7, scale.m[13] = 8, scale.m[14] = 9;
    const Matrix3 scaled = normalMatrix(scale);
    const float expectedScaled[9] = {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 2};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(scaled.m[i], expectedScaled[i]) << "entry " << i;

    // The shear (x, y, z) -> (x + y, y, z): its inverse takes x - y, so the inverse transpose has -1 in
    // row 1, column 0. The plane x = 0 goes to x = y, whose normal is (1, -1, 0); the shear itself would
    // leave (1, 0, 0).
    Matrix shear = Matrix::identity();
    shear.m[4] = 1;  // row 0, column 1
    const Matrix3 sheared = normalMatrix(shear);
    const float expectedSheared[9] = {1, -1, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(sheared.m[i], expectedSheared[i]) << "entry " << i;
    const float normal[3] = {1, 0, 0};
    float turned[3];
    transform(sheared, normal, turned);
    EXPECT_EQ(turned[0], 1);
    EXPECT_EQ(turned[1], -1);
    EXPECT_EQ(turned[2], 0);

    Matrix flat = Matrix::identity();
    flat.m[10] = 0;
    for (float value : normalMatrix(flat).m) EXPECT_EQ(value, 0) << "a singular matrix gives zeros";
}

TEST(Rotation, TakesTheSineAndCosineOfTheFloatRadians) {
    // 90 degrees is 1.57079637050628662 as a float, 4.37113900e-8 beyond pi / 2: its cosine is
    // -4.37113883e-8 (in double precision, of pi / 2 itself, it would be 6.1e-17).
    const Matrix r = rotation(90, 0, 0, 1);
    expectMatrix(r.m, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_FLOAT_EQ(r.m[0], -4.37113883e-8f);
    EXPECT_FLOAT_EQ(r.m[5], -4.37113883e-8f);
}

TEST(Rotation, AboutAnyAxisOfAnyLength) {
    // 120 degrees about (1, 1, 1): x x^T (1 - c) = 0.5 everywhere, c = -0.5 on the diagonal, s [x]x =
    // +-0.5 off it: x goes to y, y to z, z to x.
    expectMatrix(rotation(120, 1, 1, 1).m, {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1});
    // 30 degrees about (0, -2, 0) is -30 about y: cos 0.8660254, sin -0.5.
    expectMatrix(rotation(30, 0, -2, 0).m, {0.8660254f, 0, 0.5f, 0, 0, 1, 0, 0, -0.5f, 0, 0.8660254f, 0, 0, 0, 0, 1});
}

TEST(Ortho, MapsTheBoxToTheCube) {
    // 2 / (r - l), 2 / (t - b), -2 / (f - n); -(r + l) / (r - l), -(t + b) / (t - b), -(f + n) / (f - n).
    expectMatrix(ortho(0, 4, -1, 3, 1, 5).m, {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.5f, 0, -1, -0.5f, -1.5f, 1});
    expectMatrix(ortho(-5, 5, -5, 5, 2, 12).m, {0.2f, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, -0.2f, 0, 0, 0, -1.4f, 1});
}

TEST(LookAt, TurnsAndMovesTheEyeToTheOrigin) {
    // Eye (5, 0, 0) looking at the origin, up y: f = (-1, 0, 0), s = f x up = (0, 0, -1), u = s x f =
    // (0, 1, 0); rows s, u, -f, then -f . (-eye) = -5 in z.
    const double eye[3] = {5, 0, 0}, centre[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    expectMatrix(lookAt(Matrix::identity(), eye, centre, up).m, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -5, 1});
    // The program's view onto its glOrtho: the eye (0, 0, 5) on z moves z by -5, which the ortho's z row
    // maps to -0.2 * -5 - 1.4 = -0.4.
    const double programEye[3] = {0, 0, 5};
    expectMatrix(lookAt(ortho(-5, 5, -5, 5, 2, 12), programEye, centre, up).m,
                 {0.2f, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, -0.2f, 0, 0, 0, -0.4f, 1});
}

}  // namespace
