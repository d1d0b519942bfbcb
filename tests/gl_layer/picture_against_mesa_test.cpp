// Draws the real program's scene through our OpenGL 1.1 layer on Mesa's OpenGL ES 2.0 and through Mesa's
// own OpenGL (scene_frames, built once for each), at several window sizes, and compares what they draw and
// the state they leave. Both draw on llvmpipe, on the same kind of pbuffer.
//   picture_against_mesa_test LAYER_SCENE_FRAMES MESA_SCENE_FRAMES
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cases.h"
#include "scene_math.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that scene_frames
// runs with this process's environment.
extern char **environ;

namespace {

using namespace gllayertest;
namespace fs = std::filesystem;

// Both draw on llvmpipe. The layer forms the model-view-projection matrix and lights each vertex with the
// single-precision operations of OpenGL's definitions, as Mesa's fixed-function vertex processing does,
// and flat shading makes each face one colour: face pixels must be equal. Edge pixels (next to a pixel of
// another colour in Mesa's picture) may differ entirely, up to edgeAllowance per picture: a pixel centre
// on an edge, to within the last bit of the vertex positions, is decided by the rasteriser's tie-break, and
// Mesa may form the same product in another order. Measured on Mesa 22.3 (Debian 12): no pixel differs.
constexpr int edgeAllowance = 16;

// Set by main before the tests run, because Renderings::SetUp starts both programs from them.
std::string layerProgram, mesaProgram;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top

    // Gives the first of the pixel's four bytes, without a range check. In a picture 426 wide,
    // pixel (2, 1) starts at byte (426 + 2) * 4 = 1712.
    const std::uint8_t *at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

::testing::AssertionResult readPicture(const fs::path &path, Picture &picture) {
    std::ifstream file(path, std::ios::binary);
    std::string word;
    int depth = 0, maxval = 0;
    // Takes the header fields in any order and skips words it does not know, such as the magic
    // number. A file that cannot be opened ends the loop at once and is refused below, as depth is
    // still 0.
    while (file >> word && word != "ENDHDR") {
        if (word == "WIDTH") file >> picture.width;
        if (word == "HEIGHT") file >> picture.height;
        if (word == "DEPTH") file >> depth;
        if (word == "MAXVAL") file >> maxval;
    }
    // Reading words leaves the newline after ENDHDR in the stream. Without this step it would
    // become the first pixel byte and shift all the others by one.
    file.get();
    if (depth != 4 || maxval != 255 || picture.width <= 0 || picture.height <= 0)
        return ::testing::AssertionFailure() << path << " is no RGBA picture";
    picture.rgba.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
    file.read(reinterpret_cast<char *>(picture.rgba.data()), static_cast<std::streamsize>(picture.rgba.size()));
    // A read that gets fewer bytes than asked sets the stream's fail state, which is how a
    // truncated picture shows.
    if (!file) return ::testing::AssertionFailure() << path << " is cut short";
    return ::testing::AssertionSuccess();
}

using State = std::map<std::string, std::vector<double>>;

// Each line is a name followed by its numbers. A name that occurs again gets the new numbers
// appended, and a name without numbers leaves no entry. A file that cannot be opened gives an
// empty map.
State readState(const fs::path &path) {
    State state;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        double value;
        while (words >> value) state[name].push_back(value);
    }
    return state;
}

// A missing file reads as empty text.
std::string readText(const fs::path &path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One run of a scene_frames build into a folder of its own.
struct Run {
    fs::path folder;
    // Stays -1 if the folder could not be made or the program could not be started, so it cannot
    // be mistaken for a success.
    int status = -1;
    std::string errors;  // its stderr
};

Run renderScene(const std::string &program, bool unsupportedCalls) {
    Run run;
    // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char folder[] = "/tmp/gl-layer-XXXXXX";
    if (!mkdtemp(folder)) return run;
    run.folder = folder;
    const std::string errorsPath = (run.folder / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> arguments = {program, run.folder.string()};
    if (unsupportedCalls) arguments.push_back("--unsupported-calls");
    std::vector<char *> argv;
    // These pointers go into the strings held by arguments, so that vector must be complete by
    // now: a later push_back could move the strings and leave the pointers dangling.
    for (std::string &a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    // posix_spawn takes a path and does not search PATH. It returns 0 on success and an error
    // number otherwise.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Follows the shell's convention for a program ended by a signal: signal 11 gives 139.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after waitpid, when the child has written all it will write.
    run.errors = readText(errorsPath);
    return run;
}

// Filled once by Renderings before the first test; the tests only read them, so the scene is not
// rendered again for each test.
Run layer, mesa, layerWithUnsupportedCalls;

class Renderings : public ::testing::Environment {
public:
    // A failed assertion here is fatal, so GoogleTest runs none of the tests, while TearDown still
    // removes the folders.
    void SetUp() override {
        layer = renderScene(layerProgram, false);
        mesa = renderScene(mesaProgram, false);
        layerWithUnsupportedCalls = renderScene(layerProgram, true);
        for (const Run *run : {&layer, &mesa, &layerWithUnsupportedCalls})
            ASSERT_EQ(run->status, 0) << "scene_frames in " << run->folder << " failed:\n" << run->errors;
    }
    void TearDown() override {
        for (const Run *run : {&layer, &mesa, &layerWithUnsupportedCalls})
            if (!run->folder.empty()) fs::remove_all(run->folder);
    }
};

// The window sizes in their order, then the posed-light picture: these are the base names of the
// files both builds write.
std::vector<std::string> pictureNames() {
    std::vector<std::string> names;
    for (const WindowSize &size : windowSizes) names.push_back(pictureName(size));
    names.push_back(posedLightPicture);
    return names;
}

// Whether the pixel and its eight neighbours have one colour (the picture's border counts as uniform).
bool uniform(const Picture &p, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Clamping makes a neighbour outside the picture repeat a border pixel: for (0, 0),
            // the neighbour (-1, -1) is (0, 0) itself.
            const int nx = std::clamp(x + dx, 0, p.width - 1), ny = std::clamp(y + dy, 0, p.height - 1);
            if (!std::equal(p.at(x, y), p.at(x, y) + 4, p.at(nx, ny))) return false;
        }
    return true;
}

std::string rgbaText(const std::uint8_t *p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
}

TEST(SceneOnTheLayer, DrawsWhatMesaDraws) {
    EXPECT_EQ(layer.errors, "") << "the layer reported something while drawing the program's scene";
    for (const std::string &name : pictureNames()) {
        SCOPED_TRACE(name);
        Picture ours, theirs;
        ASSERT_TRUE(readPicture(layer.folder / (name + ".pam"), ours));
        ASSERT_TRUE(readPicture(mesa.folder / (name + ".pam"), theirs));
        ASSERT_EQ(ours.width, theirs.width);
        ASSERT_EQ(ours.height, theirs.height);
        int faceDiffering = 0, edgePixels = 0, edgeDiffering = 0;
        std::string firstFaceFault;
        for (int y = 0; y < theirs.height; ++y)
            for (int x = 0; x < theirs.width; ++x) {
                const bool differs = !std::equal(ours.at(x, y), ours.at(x, y) + 4, theirs.at(x, y));
                // Only Mesa's picture decides what is an edge. A wrong colour from the layer
                // therefore cannot turn a face pixel into an edge pixel and come under the
                // allowance.
                if (!uniform(theirs, x, y)) {
                    ++edgePixels;
                    edgeDiffering += differs;
                } else if (differs && faceDiffering++ == 0) {
                    // The counter is raised for each differing face pixel, but its old value is 0
                    // only at the first, so only that one is described.
                    firstFaceFault = "at (" + std::to_string(x) + ", " + std::to_string(y) +
                                     " from the top): " + rgbaText(ours.at(x, y)) + ", Mesa " +
                                     rgbaText(theirs.at(x, y));
                }
            }
        std::printf("%s: face pixels differing %d; edge pixels %d, differing %d\n", name.c_str(), faceDiffering,
                    edgePixels, edgeDiffering);
        EXPECT_EQ(faceDiffering, 0) << "face pixels differ, first " << firstFaceFault;
        EXPECT_LE(edgeDiffering, edgeAllowance) << "edge pixels differ";
    }
}

// The faces turned towards the viewer (the view looks along -z), by the program's pose, and the pixel at
// the centre of each.
struct FacePixel {
    std::string face;
    int x, y;  // from the top
};

std::vector<FacePixel> visibleFaceCentres(const WindowSize &size) {
    using namespace scenetest;
    std::vector<FacePixel> centres;
    const Vec3 half = BoxHalfExtents();
    for (int axis = 0; axis < 3; ++axis)
        for (int side : {-1, 1}) {
            // A fourth component of 0 makes outward a direction, which translation leaves alone;
            // the 1 makes centre a point.
            Vec4 outward{0, 0, 0, 0}, centre{0, 0, 0, 1};
            outward[axis] = side;
            centre[axis] = side * half[axis];
            // The projection is orthographic, so the sign of the turned normal's z alone tells
            // whether a face is seen. With DrawScene's rotations, +x gets -sin 25 = -0.42, +y gets
            // cos 25 * sin 20 = 0.31 and +z gets cos 25 * cos 20 = 0.85, which leaves -x, +y and
            // +z visible.
            if (Transform(ExpectedPose(), outward)[2] <= 0) continue;
            const Vec3 window =
                ToWindow(Transform(Multiply(ExpectedProjection(), ExpectedPose()), centre), size.width, size.height);
            // Window coordinates count rows from the bottom, pictures from the top: in a height of
            // 293, row 100 becomes 293 - 1 - 100 = 192.
            centres.push_back({std::string(side > 0 ? "+" : "-") + "xyz"[axis], static_cast<int>(window[0]),
                               size.height - 1 - static_cast<int>(window[1])});
        }
    return centres;
}

TEST(SceneOnTheLayer, GivesEachVisibleFaceMesasColourAtItsCentre) {
    std::vector<std::pair<std::string, WindowSize>> pictures;
    for (const WindowSize &size : windowSizes) pictures.push_back({pictureName(size), size});
    // This picture is drawn at the first window size, so its face centres are worked out for that
    // size.
    pictures.push_back({posedLightPicture, windowSizes[0]});
    for (const auto &[name, size] : pictures) {
        SCOPED_TRACE(name);
        Picture ours, theirs;
        ASSERT_TRUE(readPicture(layer.folder / (name + ".pam"), ours));
        ASSERT_TRUE(readPicture(mesa.folder / (name + ".pam"), theirs));
        const auto centres = visibleFaceCentres(size);
        ASSERT_EQ(centres.size(), 3u) << "a posed box shows three faces";
        std::vector<std::string> colours;
        for (const FacePixel &c : centres) {
            const std::uint8_t *expected = theirs.at(c.x, c.y), *observed = ours.at(c.x, c.y);
            // The background is cleared to alpha 0 and the box is drawn with alpha 1, so 255 shows
            // that the pixel lies on a face.
            EXPECT_EQ(expected[3], 255) << "Mesa drew no face " << c.face << " at its centre";
            EXPECT_EQ(rgbaText(observed), rgbaText(expected))
                << "face " << c.face << " at (" << c.x << ", " << c.y << ")";
            colours.push_back(rgbaText(expected));
        }
        // std::unique compares neighbours only, so equal colours have to be brought together
        // first. It returns the end when no two are equal.
        std::sort(colours.begin(), colours.end());
        EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end())
            << "Mesa lit two visible faces alike: the picture cannot tell their lighting apart";
    }
}

TEST(SceneOnTheLayer, LeavesTheStateMesaLeaves) {
    const State ours = readState(layer.folder / "state.txt"), theirs = readState(mesa.folder / "state.txt");
    // With nothing read from Mesa's file the loop below would compare nothing and pass.
    ASSERT_FALSE(theirs.empty());
    for (const auto &[name, expected] : theirs) {
        SCOPED_TRACE(name);
        const auto found = ours.find(name);
        ASSERT_NE(found, ours.end()) << "the layer did not report " << name;
        // Must be fatal, as the loop below indexes both lists by Mesa's length.
        ASSERT_EQ(found->second.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(found->second[i], expected[i], 1e-6) << "value " << i;
    }
}

TEST(SceneOnTheLayer, ReportsUnsupportedCallsOnceAndIgnoresThem) {
    const char *prefix = "boxview: OpenGL: ", *suffix = " is not supported by this OpenGL; the call does nothing\n";
    // The whole error output has to match: one line for each call, in this order. A second report
    // of the same call, or a report of anything else, fails the comparison.
    std::string expected;
    for (const char *call : {"glEnable(0x0B44)", "glBegin(0x0004)", "glPolygonMode(0x0408, 0x1B01)",
                             "glMatrixMode(0x1702)", "glLightfv(0x4000, 0x1201)"})
        expected += prefix + std::string(call) + suffix;
    EXPECT_EQ(layerWithUnsupportedCalls.errors, expected);
    for (const std::string &name : pictureNames()) {
        Picture plain, afterUnsupported;
        ASSERT_TRUE(readPicture(layer.folder / (name + ".pam"), plain));
        ASSERT_TRUE(readPicture(layerWithUnsupportedCalls.folder / (name + ".pam"), afterUnsupported));
        EXPECT_TRUE(plain.rgba == afterUnsupported.rgba) << name << " changed after the unsupported calls";
    }
    // Compared as text, without the tolerance used against Mesa, since the same build wrote both
    // files.
    EXPECT_EQ(readText(layer.folder / "state.txt"), readText(layerWithUnsupportedCalls.folder / "state.txt"));
}

}  // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv, so exactly the two program paths
    // should be left.
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_against_mesa_test LAYER_SCENE_FRAMES MESA_SCENE_FRAMES\n");
        return 2;
    }
    layerProgram = argv[1];
    mesaProgram = argv[2];
    ::testing::AddGlobalTestEnvironment(new Renderings);
    // Runs Renderings::SetUp before the first test and TearDown after the last. GoogleTest owns
    // the environment object and deletes it.
    return RUN_ALL_TESTS();
}
