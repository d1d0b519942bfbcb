// Tests the picture a frame presents in the real main window: the posed box lies wholly inside the view
// volume, consecutive frames are identical, and the background and each visible face have the colours
// that OpenGL's lighting equation gives for the scene's light, material and pose.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "Forms.h"
#include "Unit1.h"
#include "main_window.h"
#include "scene_math.h"

namespace {

using namespace scenetest;
using Colour = std::array<float, 3>;

int createdWidth = 0, createdHeight = 0;

class ShownWindowEnvironment : public MainWindowEnvironment {
public:
    void SetUp() override {
        MainWindowEnvironment::SetUp();
        createdWidth = Form1->Width();
        createdHeight = Form1->Height();
        ASSERT_TRUE(ShowAndWait()) << "the window did not become viewable";
    }
};

struct SizeCase {
    const char *name;
    int width, height;
};

std::vector<SizeCase> Sizes() {
    return {{"as created", createdWidth, createdHeight}, {"square", 400, 400}, {"twice as wide", 600, 300}};
}

::testing::AssertionResult ResizedTo(const SizeCase &size) {
    if (ResizeOuter(size.width, size.height)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "asked for " << size.width << "x" << size.height << ", the form reports "
                                         << Form1->Width() << "x" << Form1->Height();
}

// "(a, b, ...)" with three decimals, for failure messages.
std::string Tuple(std::initializer_list<double> values) {
    std::string text = "(";
    for (double v : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%.3f", v);
        text += (text.size() > 1 ? ", " : "") + std::string(number);
    }
    return text + ")";
}

std::array<std::array<int, 3>, 8> CornerSigns() {
    std::array<std::array<int, 3>, 8> signs{};
    for (int i = 0; i < 8; ++i) signs[i] = {i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1};
    return signs;
}

Vec3 WindowCorner(const std::array<int, 3> &signs, int width, int height) {
    return ToWindow(Transform(Multiply(ExpectedProjection(), ExpectedPose()), BoxCorner(signs)), width, height);
}

// Feedback mode reports every vertex OpenGL rasterises, in window coordinates and after clipping: a cut
// polygon would bring vertices that are not corners of the box.
TEST(Picture, PosedBoxLiesInsideTheViewVolume) {
    for (const SizeCase &size : Sizes()) {
        SCOPED_TRACE(::testing::Message() << size.name << " " << size.width << "x" << size.height);
        ASSERT_TRUE(ResizedTo(size));
        const Mat4 toClip = Multiply(ExpectedProjection(), ExpectedPose());
        std::vector<Vec3> corners;
        for (const auto &signs : CornerSigns()) {
            const Vec4 clip = Transform(toClip, BoxCorner(signs));
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_LT(std::abs(clip[axis]), clip[3])
                    << "corner (" << signs[0] << "," << signs[1] << "," << signs[2] << ") clip axis " << axis;
            corners.push_back(ToWindow(clip, size.width, size.height));
        }

        std::vector<GLfloat> buffer(4096);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        Form1->DrawScene();
        const GLint used = glRenderMode(GL_RENDER);
        ASSERT_GT(used, 0) << "feedback buffer empty or overflowed";

        std::vector<bool> seen(corners.size(), false);
        for (GLint i = 0; i < used;) {
            const GLenum token = static_cast<GLenum>(buffer[static_cast<size_t>(i++)]);
            ASSERT_EQ(token, static_cast<GLenum>(GL_POLYGON_TOKEN)) << "at feedback value " << i - 1;
            const int count = static_cast<int>(buffer[static_cast<size_t>(i++)]);
            for (int k = 0; k < count; ++k, i += 3) {
                const GLfloat *v = &buffer[static_cast<size_t>(i)];
                size_t nearest = 0;
                double nearestDistance = 1e9;
                for (size_t c = 0; c < corners.size(); ++c) {
                    const double d = std::hypot(v[0] - corners[c][0], v[1] - corners[c][1]);
                    if (d < nearestDistance) nearestDistance = d, nearest = c;
                }
                const bool isCorner = nearestDistance < 0.01 && std::abs(v[2] - corners[nearest][2]) < 1e-4;
                if (isCorner) seen[nearest] = true;
                EXPECT_TRUE(isCorner) << "vertex (x, y, depth) " << Tuple({v[0], v[1], v[2]})
                                      << " is no corner; nearest corner "
                                      << Tuple({corners[nearest][0], corners[nearest][1], corners[nearest][2]});
            }
        }
        for (size_t c = 0; c < corners.size(); ++c)
            EXPECT_TRUE(seen[c]) << "corner at " << Tuple({corners[c][0], corners[c][1]}) << " never drawn";
    }
}

TEST(Picture, ConsecutiveFramesAreIdentical) {
    ASSERT_TRUE(ResizeOuter(createdWidth, createdHeight));
    Form1->DrawScene();
    const Picture first = CaptureWindow();
    Form1->DrawScene();
    const Picture second = CaptureWindow();
    ASSERT_EQ(first.rgb.size(), static_cast<size_t>(createdWidth * createdHeight));
    ASSERT_EQ(second.rgb.size(), first.rgb.size());
    ASSERT_TRUE(std::any_of(first.rgb.begin(), first.rgb.end(), [](const Colour &c) { return c != Colour{}; }))
        << "the frame is blank";
    const auto differs = std::mismatch(first.rgb.begin(), first.rgb.end(), second.rgb.begin());
    if (differs.first != first.rgb.end()) {
        const long index = differs.first - first.rgb.begin();
        const Colour a = *differs.first, b = *differs.second;
        ADD_FAILURE() << "frames differ first at (" << index % createdWidth << ", " << index / createdWidth
                      << "): " << Tuple({a[0], a[1], a[2]}) << " then " << Tuple({b[0], b[1], b[2]});
    }
}

// Face of the box: the axis it is perpendicular to, its side, and its provoking vertex. Flat shading gives
// each quad the colour of its last vertex: vertex 2i+2 of the strip's quad i, vertex 4i of quad i.
struct Face {
    const char *name;
    int axis, side;
    std::array<int, 3> lastVertex;
};
const Face kFaces[] = {
    {"x = -hx", 0, -1, {-1, 1, 1}},  {"y = +hy", 1, 1, {1, 1, 1}},  {"x = +hx", 0, 1, {1, -1, 1}},
    {"y = -hy", 1, -1, {-1, -1, 1}}, {"z = +hz", 2, 1, {1, -1, 1}}, {"z = -hz", 2, -1, {1, -1, -1}},
};

// The face's corners in order around it.
std::array<std::array<int, 3>, 4> FaceCorners(const Face &face) {
    const int b = (face.axis + 1) % 3, c = (face.axis + 2) % 3;
    std::array<std::array<int, 3>, 4> corners{};
    const int around[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        corners[k][face.axis] = face.side;
        corners[k][b] = around[k][0];
        corners[k][c] = around[k][1];
    }
    return corners;
}

// Signed distances from a point to the four edges of a convex quad: all positive (or all negative) inside.
std::array<double, 4> EdgeDistances(const std::array<Vec3, 4> &quad, double x, double y) {
    std::array<double, 4> d{};
    for (int k = 0; k < 4; ++k) {
        const Vec3 &p = quad[k], &q = quad[(k + 1) % 4];
        const double ex = q[0] - p[0], ey = q[1] - p[1];
        d[k] = (ex * (y - p[1]) - ey * (x - p[0])) / std::hypot(ex, ey);
    }
    return d;
}

// OpenGL's lighting for the scene: material ambient and diffuse = the box colour (colour material),
// global ambient 0.2, light 0 white diffuse with no ambient, specular or attenuation, a spot cut-off of
// 180, one-sided. The normal is the initial (0,0,1) for every face, turned by the pose like the vertices.
Colour LitColour(const std::array<int, 3> &vertexSigns) {
    const Mat4 pose = ExpectedPose();
    const Vec4 v = Transform(pose, BoxCorner(vertexSigns));
    const Vec4 n = Transform(pose, {0, 0, 1, 0});
    Vec3 l = {3 - v[0], 3 - v[1], 3 - v[2]};
    const double length = std::hypot(l[0], l[1], l[2]);
    const double diffuse = std::max(0.0, (n[0] * l[0] + n[1] * l[1] + n[2] * l[2]) / length);
    const float material[3] = {0.6f, 0.7f, 0.9f};
    Colour colour{};
    for (int i = 0; i < 3; ++i) colour[i] = static_cast<float>(std::min(1.0, material[i] * (0.2 + diffuse)));
    return colour;
}

::testing::AssertionResult ProbeColour(const Picture &picture, int x, int y, const Colour &expected,
                                       const Colour &tolerance) {
    const Colour &observed = picture.At(x, y);
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(observed[i] - expected[i]) <= tolerance[i]))
            return ::testing::AssertionFailure()
                   << "probe at (" << x << ", " << y
                   << ")\n  expected: " << Tuple({expected[0], expected[1], expected[2]})
                   << "\n  observed: " << Tuple({observed[0], observed[1], observed[2]})
                   << "\n  tolerance: " << Tuple({tolerance[0], tolerance[1], tolerance[2]});
    return ::testing::AssertionSuccess();
}

TEST(Picture, BackgroundAndVisibleFacesHaveTheirLitColours) {
    const Colour tolerance = ColourTolerance();
    for (const SizeCase &size : Sizes()) {
        SCOPED_TRACE(::testing::Message() << size.name << " " << size.width << "x" << size.height);
        ASSERT_TRUE(ResizedTo(size));
        Form1->DrawScene();
        const Picture picture = CaptureWindow();
        ASSERT_EQ(picture.width, size.width) << "the window has a frame: its pixels are not the viewport's";
        ASSERT_EQ(picture.height, size.height);

        std::vector<std::array<Vec3, 4>> faceQuads;
        for (const Face &face : kFaces) {
            std::array<Vec3, 4> quad{};
            const auto corners = FaceCorners(face);
            for (int k = 0; k < 4; ++k) quad[k] = WindowCorner(corners[k], size.width, size.height);
            faceQuads.push_back(quad);
        }

        // Background: the window's corners, outside every face.
        const int w = size.width, h = size.height;
        for (const auto &[x, y] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}}) {
            for (const auto &quad : faceQuads) {
                const auto d = EdgeDistances(quad, x + 0.5, y + 0.5);
                const bool inside = std::all_of(d.begin(), d.end(), [](double e) { return e > 0; }) ||
                                    std::all_of(d.begin(), d.end(), [](double e) { return e < 0; });
                ASSERT_FALSE(inside) << "background probe (" << x << ", " << y << ") lies on the box";
            }
            EXPECT_TRUE(ProbeColour(picture, x, y, {0, 0, 0}, tolerance)) << "background";
        }

        // Faces turned towards the viewer (the view looks along -z); with depth testing they hide the rest.
        int probed = 0;
        for (size_t f = 0; f < std::size(kFaces); ++f) {
            const Face &face = kFaces[f];
            Vec4 outward{0, 0, 0, 0};
            outward[face.axis] = face.side;
            if (Transform(ExpectedPose(), outward)[2] <= 0) continue;
            const auto &quad = faceQuads[f];
            double cx = 0, cy = 0;
            for (const Vec3 &p : quad) cx += p[0] / 4, cy += p[1] / 4;
            const int x = static_cast<int>(cx), y = static_cast<int>(cy);
            const auto d = EdgeDistances(quad, x + 0.5, y + 0.5);
            double margin = 1e9;
            for (double e : d) margin = std::min(margin, std::abs(e));
            ASSERT_GE(margin, 3) << "face " << face.name << " is too thin to probe at (" << x << ", " << y << ")";
            EXPECT_TRUE(ProbeColour(picture, x, y, LitColour(face.lastVertex), tolerance)) << "face " << face.name;
            ++probed;
        }
        EXPECT_EQ(probed, 3) << "a posed box shows three faces";
    }
}

}  // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ShownWindowEnvironment);
    return RUN_ALL_TESTS();
}
