// Tests the render state the window's creation sets up, what every frame leaves behind, the view that
// follows the window's outer size, and the state DrawBox leaves, all on the real main window's context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "Forms.h"
#include "Unit1.h"
#include "main_window.h"
#include "scene_math.h"

namespace {

using namespace scenetest;

// OpenGL returns matrices in column-major order, so elements 0 and 5 of the projection are its x
// and y scales.
struct ViewState {
    Mat4 projection{}, modelview{};
    std::array<GLint, 4> viewport{};
    GLint matrixMode = 0;
};

struct LightState {
    std::array<GLfloat, 4> position{};
    std::array<GLfloat, 3> spotDirection{};
};

// Needs the window's rendering context to be current. It only queries, so a test can take
// snapshots between calls without disturbing what it measures.
ViewState ReadView() {
    ViewState s;
    glGetDoublev(GL_PROJECTION_MATRIX, s.projection.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, s.modelview.data());
    glGetIntegerv(GL_VIEWPORT, s.viewport.data());
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    return s;
}

LightState ReadLight() {
    LightState s;
    // OpenGL keeps a light's position and direction already transformed by the model-view matrix
    // current when they were set, so the values read here do not depend on the matrix at the time
    // of reading.
    glGetLightfv(GL_LIGHT0, GL_POSITION, s.position.data());
    glGetLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, s.spotDirection.data());
    return s;
}

// The state right after the window's creation, before any frame or resize.
struct SetUpState {
    ViewState view;
    LightState light;
    int width = 0, height = 0;  // the outer size, as the X server reports it
    std::vector<std::pair<const char *, GLboolean>> capabilities;
};
// Filled once before the first test. Tests later draw frames and resize the window, so the state
// at creation can be checked only from this copy, whatever order they run in.
SetUpState setUp;

class RecordingEnvironment : public MainWindowEnvironment {
public:
    void SetUp() override {
        // The base class goes first: the queries below need the form and its rendering context to
        // exist.
        MainWindowEnvironment::SetUp();
        setUp.view = ReadView();
        setUp.light = ReadLight();
        // The server's own figures, not the form's: FormResize read the form's.
        const OuterSize outer = OuterSizeFromTheServer();
        setUp.width = outer.width;
        setUp.height = outer.height;
        const std::pair<const char *, GLenum> capabilities[] = {{"GL_COLOR_MATERIAL", GL_COLOR_MATERIAL},
                                                                {"GL_DEPTH_TEST", GL_DEPTH_TEST},
                                                                {"GL_LIGHTING", GL_LIGHTING},
                                                                {"GL_LIGHT0", GL_LIGHT0}};
        // Keeping the bare name pointers is sound because they point to string literals, which
        // outlive the local table.
        for (const auto &[name, cap] : capabilities) setUp.capabilities.emplace_back(name, glIsEnabled(cap));
    }
};

template <class Values>
std::string Format(const Values &values) {
    // The stream prints six significant digits, so 1 and 1.000002 both appear as 1 although they
    // differ by more than the default tolerance; the element index in the failure message still
    // tells which one failed.
    std::ostringstream out;
    out << "(";
    for (size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
    out << ")";
    return out.str();
}

::testing::AssertionResult Near(const char *what, const std::vector<double> &expected,
                                const std::vector<double> &observed, double tolerance = 1e-6) {
    // Stops at the first element out of tolerance. The comparison is negated so that a NaN, for
    // which <= is false, counts as a failure. The observed values must be at least as many as the
    // expected ones.
    for (size_t i = 0; i < expected.size(); ++i)
        if (!(std::abs(expected[i] - observed[i]) <= tolerance))
            return ::testing::AssertionFailure() << what << " element " << i << "\n  expected: " << Format(expected)
                                                 << "\n  observed: " << Format(observed);
    return ::testing::AssertionSuccess();
}

template <class A, class B>
::testing::AssertionResult Near(const char *what, const A &expected, const B &observed) {
    // Widening to double lets OpenGL's floats and integers be compared with double expectations.
    // With two vectors of double the non-template overload is preferred, so this call does not
    // recurse.
    return Near(what, std::vector<double>(expected.begin(), expected.end()),
                std::vector<double>(observed.begin(), observed.end()));
}

void ExpectLightInEyeCoordinates(const LightState &light) {
    // The position's w of 1 makes this a positional light. These numbers come back unchanged only
    // if the light was placed under an identity model-view matrix; a posed one would have altered
    // them.
    EXPECT_TRUE(Near("light 0 position", std::array<double, 4>{3, 3, 3, 1}, light.position));
    EXPECT_TRUE(Near("light 0 spot direction", std::array<double, 3>{-1, -1, -3}, light.spotDirection));
}

// The view for a window of the given outer size, with the model-view matrix left current and untouched.
void ExpectView(const ViewState &view, int width, int height) {
    // The expected projection takes no size: only the viewport may vary with the window.
    EXPECT_TRUE(Near("projection", ExpectedProjection(), view.projection));
    EXPECT_TRUE(Near("model-view", kIdentity, view.modelview));
    EXPECT_TRUE(Near("viewport", std::array<int, 4>{0, 0, width, height}, view.viewport));
    EXPECT_EQ(view.matrixMode, GL_MODELVIEW);
}

TEST(SetUp, EnablesTheFourCapabilitiesAndPlacesLight0InEyeCoordinates) {
    for (const auto &[name, enabled] : setUp.capabilities) EXPECT_TRUE(enabled) << name << " is not enabled";
    ExpectLightInEyeCoordinates(setUp.light);
}

TEST(SetUp, FitsTheViewToTheOuterSize) { ExpectView(setUp.view, setUp.width, setUp.height); }

// A frame poses the box inside a push/pop pair and must not move the light with it.
TEST(Frames, LeaveTheModelViewIdentityAndTheLightInPlace) {
    // Repeating the frame shows a transformation that builds up from one frame to the next, such
    // as a pose left on the matrix.
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(::testing::Message() << "after frame " << frame);
        Form1->DrawScene();
        const ViewState view = ReadView();
        EXPECT_TRUE(Near("model-view", kIdentity, view.modelview));
        EXPECT_EQ(view.matrixMode, GL_MODELVIEW);
        ExpectLightInEyeCoordinates(ReadLight());
    }
}

struct SizeCase {
    const char *name;
    int width, height;
};

// Pixels per scene unit follow the viewport's proportions: the picture is not corrected for aspect.
TEST(Resize, ViewFollowsTheOuterSizeAndRepeatingItChangesNothing) {
    // The created size comes last, so a completed run leaves the window as it found it.
    const SizeCase sizes[] = {{"square", 400, 400},
                              {"twice as wide", 600, 300},
                              {"twice as tall", 250, 500},
                              {"as created", setUp.width, setUp.height}};
    for (const SizeCase &size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.name << " " << size.width << "x" << size.height);
        ASSERT_TRUE(ResizeOuter(size.width, size.height))
            << "the form still reports " << Form1->Width() << "x" << Form1->Height();
        const ViewState once = ReadView();
        ExpectView(once, size.width, size.height);

        // Normalised device coordinates span 2 units across the viewport, hence the halving. At
        // 600x300 the ratio is 300 * p[0] / (150 * p[5]), which equals 600 / 300 only when both
        // projection scales are equal.
        const double pixelsPerUnitX = once.viewport[2] / 2.0 * once.projection[0];
        const double pixelsPerUnitY = once.viewport[3] / 2.0 * once.projection[5];
        EXPECT_NEAR(pixelsPerUnitX / pixelsPerUnitY, double(size.width) / size.height, 1e-9)
            << "pixels per unit: x " << pixelsPerUnitX << ", y " << pixelsPerUnitY;

        // Calls the handler again at an unchanged size. A handler that multiplied onto the
        // existing projection instead of replacing it would give a different matrix here.
        Form1->FormResize(Form1);
        const ViewState twice = ReadView();
        EXPECT_TRUE(Near("projection after a second resize", once.projection, twice.projection));
        EXPECT_TRUE(Near("model-view after a second resize", once.modelview, twice.modelview));
        EXPECT_TRUE(Near("viewport after a second resize", once.viewport, twice.viewport));
    }
}

TEST(DrawBox, LeavesFlatShadingAndFilledFacesWhateverTheExtents) {
    const std::array<float, 3> extents[] = {{5, 1.2f, 3.5f}, {0, 0, 0}};
    for (const auto &e : extents) {
        SCOPED_TRACE(::testing::Message() << "DrawBox(" << e[0] << ", " << e[1] << ", " << e[2] << ")");
        // Start from values DrawBox must change, with front and back set differently, so that
        // state left over from earlier drawing cannot satisfy the checks.
        glShadeModel(GL_SMOOTH);
        glPolygonMode(GL_FRONT, GL_POINT);
        glPolygonMode(GL_BACK, GL_LINE);
        Form1->DrawBox(e[0], e[1], e[2]);
        GLint shadeModel = 0, polygonMode[2] = {};
        glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
        // Writes two values, the front mode and then the back mode.
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        EXPECT_EQ(shadeModel, GL_FLAT);
        EXPECT_EQ(polygonMode[0], GL_FILL) << "front faces";
        EXPECT_EQ(polygonMode[1], GL_FILL) << "back faces";
        // An OpenGL error stays recorded until it is read, so this also covers the state calls and
        // queries above.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace

// The environment must be registered before the tests run; GoogleTest then owns and deletes it,
// and its inherited TearDown closes the form before main returns.
int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new RecordingEnvironment);
    return RUN_ALL_TESTS();
}
