// Tests that one DrawBox call sends exactly: flat shading, filled faces, a quad strip of the ten side
// vertices and quads of the eight end vertices, in order, with nothing else between glBegin and glEnd,
// for the program's extents and for zero extents. The test traces itself with apitrace: run with
// --draw-boxes, it opens the real main window and draws each row of the table between markers.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Unit1.h"
#include "main_window.h"

namespace {

using Extents = std::array<float, 3>;

const std::vector<Extents> kExtentsTable = {
    {5, 1.2f, 3.5f},  // the program's box
    {0, 0, 0},        // degenerate: every corner at the origin
    {2, 0, 7},        // one zero extent: a flat box
};

// A marker the program never sends, so the dump can be cut into one piece per DrawBox call.
void Mark(int row) { glPassThrough(static_cast<GLfloat>(row)); }

int DrawBoxes() {
    scenetest::MainWindowEnvironment window;
    window.SetUp();
    for (size_t row = 0; row < kExtentsTable.size(); ++row) {
        Mark(static_cast<int>(row));
        Form1->DrawBox(kExtentsTable[row][0], kExtentsTable[row][1], kExtentsTable[row][2]);
    }
    Mark(static_cast<int>(kExtentsTable.size()));
    window.TearDown();
    return 0;
}

// One call as `apitrace dump` prints it, without its number.
struct ExpectedCall {
    std::string text;  // the whole line, unless it is a vertex
    bool isVertex = false;
    std::array<float, 3> vertex{};
};

ExpectedCall Line(const char *text) { return {text}; }

ExpectedCall Vertex(const std::array<int, 3> &signs, const Extents &extents) {
    ExpectedCall call;
    call.isVertex = true;
    for (int axis = 0; axis < 3; ++axis) {
        const float half = extents[axis] / 2;
        call.vertex[axis] = signs[axis] < 0 ? -half : half;
    }
    char text[128];
    std::snprintf(text, sizeof text, "glVertex3f(x = %.7g, y = %.7g, z = %.7g)", call.vertex[0], call.vertex[1],
                  call.vertex[2]);
    call.text = text;
    return call;
}

std::vector<ExpectedCall> ExpectedDrawBox(const Extents &e) {
    std::vector<ExpectedCall> calls = {Line("glShadeModel(mode = GL_FLAT)"),
                                       Line("glPolygonMode(face = GL_FRONT_AND_BACK, mode = GL_FILL)"),
                                       Line("glBegin(mode = GL_QUAD_STRIP)")};
    // Edges parallel to z: faces x = -hx, y = +hy, x = +hx, y = -hy, then the first edge again.
    const std::array<int, 3> strip[] = {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1},   {1, 1, -1},
                                        {1, 1, 1},    {1, -1, -1}, {1, -1, 1},  {-1, -1, -1}, {-1, -1, 1}};
    for (const auto &signs : strip) calls.push_back(Vertex(signs, e));
    calls.push_back(Line("glEnd()"));
    calls.push_back(Line("glBegin(mode = GL_QUADS)"));
    // The end faces z = +hz then z = -hz, both with corners in the same (x, y) order.
    for (int z : {1, -1})
        for (const auto &xy : {std::array<int, 2>{-1, -1}, {-1, 1}, {1, 1}, {1, -1}})
            calls.push_back(Vertex({xy[0], xy[1], z}, e));
    calls.push_back(Line("glEnd()"));
    return calls;
}

// NOTE: apitrace prints floats with 7 significant digits; these extents' coordinates print exactly, so
// the printed value read back must equal the single-precision coordinate.
bool Matches(const ExpectedCall &expected, const std::string &line) {
    if (!expected.isVertex) return line == expected.text;
    std::array<float, 3> v{};
    char tail = 0;
    if (std::sscanf(line.c_str(), "glVertex3f(x = %f, y = %f, z = %f%c", &v[0], &v[1], &v[2], &tail) != 4 ||
        tail != ')')
        return false;
    return v == expected.vertex;
}

std::string Describe(const Extents &e) {
    char text[96];
    std::snprintf(text, sizeof text, "DrawBox(%g, %g, %g)", e[0], e[1], e[2]);
    return text;
}

std::string SelfPath() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DrawBoxCalls : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/draw-box-calls.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        work_ = dir;
    }
    void TearDown() override { std::filesystem::remove_all(work_); }

    // Traces this program drawing the table's boxes; returns the dumped calls, one per line.
    std::vector<std::string> TraceCalls() {
        const std::string trace = work_ + "/boxes.trace", dump = work_ + "/dump.txt";
        const std::string log = work_ + "/log.txt";
        const std::string command = "apitrace trace --output='" + trace + "' '" + SelfPath() + "' --draw-boxes >'" +
                                    log + "' 2>&1 && apitrace dump --color=never" + " --call-nos=no '" + trace +
                                    "' >'" + dump + "' 2>>'" + log + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << command << "\n" << ReadFile(log);
        std::vector<std::string> lines;
        std::istringstream calls(ReadFile(dump));
        for (std::string line; std::getline(calls, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }

    std::string work_;
};

TEST_F(DrawBoxCalls, EachCallSendsTheStripThenTheQuadsAndNothingElse) {
    const std::vector<std::string> lines = TraceCalls();
    const auto markerAt = [&](size_t row) {
        char marker[64];
        std::snprintf(marker, sizeof marker, "glPassThrough(token = %zu)", row);
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == marker) return i;
        return lines.size();
    };
    for (size_t row = 0; row < kExtentsTable.size(); ++row) {
        const Extents &e = kExtentsTable[row];
        SCOPED_TRACE(Describe(e));
        const size_t begin = markerAt(row), end = markerAt(row + 1);
        ASSERT_LT(end, lines.size()) << "markers around the call are missing from the trace";
        const std::vector<std::string> sent(lines.begin() + static_cast<long>(begin) + 1,
                                            lines.begin() + static_cast<long>(end));
        const std::vector<ExpectedCall> expected = ExpectedDrawBox(e);
        for (size_t i = 0; i < std::max(sent.size(), expected.size()); ++i) {
            const std::string observed = i < sent.size() ? sent[i] : "(no call)";
            const std::string wanted = i < expected.size() ? expected[i].text : "(no call)";
            EXPECT_TRUE(i < expected.size() && i < sent.size() && Matches(expected[i], observed))
                << "call " << i + 1 << " of the DrawBox call\n  expected: " << wanted << "\n  observed: " << observed;
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::string(argv[1]) == "--draw-boxes") return DrawBoxes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
