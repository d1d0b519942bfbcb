// Draws the real program's frames offscreen and writes them, with the OpenGL state they leave, to a folder:
//   scene_frames FOLDER [--unsupported-calls]
// The main window is built as the program builds it (its FormCreate sets up the context and the render
// state); each size is given to the window, which calls FormResize, and each frame is drawn by a tick of
// Timer1. Built once over our OpenGL 1.1 layer and once over Mesa's OpenGL (offscreen.h).
// --unsupported-calls first makes calls the layer does not implement (for the layer's build only).
#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "Forms.h"
#include "Unit1.h"
#include "cases.h"
#include "offscreen.h"

using namespace gllayertest;

// The layer's plain build counts every C++ allocation of the process (the sanitizer's build keeps its own
// operator new, which checks each one).
#if defined(OFFSCREEN_FIXEDGL) && !defined(__SANITIZE_ADDRESS__)
#define SCENE_FRAMES_COUNTS_ALLOCATIONS 1
std::atomic<long> allocations{0};

void *operator new(std::size_t size) {
    ++allocations;
    if (void *memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void *memory) noexcept { std::free(memory); }
void operator delete(void *memory, std::size_t) noexcept { std::free(memory); }
#endif

namespace {

// PAM, rows from the top.
bool writePicture(const std::string &path, int width, int height) {
    const auto pixels = offscreen::readPixels(width, height);
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", width, height);
    for (int y = height - 1; y >= 0; --y)
        std::fwrite(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width) * 4], 4, static_cast<size_t>(width),
                    file);
    return std::fclose(file) == 0;
}

// The state written after the frames: what is asked, how, and how many values come back.
struct Query {
    const char *name;
    enum { getInteger, getFloat, getLight, isEnabled } kind;
    GLenum what;
    int count;
};

constexpr Query sceneState[] = {
    {"shade-model", Query::getInteger, GL_SHADE_MODEL, 1},
    {"polygon-mode", Query::getInteger, GL_POLYGON_MODE, 2},
    {"matrix-mode", Query::getInteger, GL_MATRIX_MODE, 1},
    {"viewport", Query::getInteger, GL_VIEWPORT, 4},
    {"colour-material", Query::isEnabled, GL_COLOR_MATERIAL, 1},
    {"depth-test", Query::isEnabled, GL_DEPTH_TEST, 1},
    {"lighting", Query::isEnabled, GL_LIGHTING, 1},
    {"light0", Query::isEnabled, GL_LIGHT0, 1},
    {"modelview-matrix", Query::getFloat, GL_MODELVIEW_MATRIX, 16},
    {"projection-matrix", Query::getFloat, GL_PROJECTION_MATRIX, 16},
    {"current-colour", Query::getFloat, GL_CURRENT_COLOR, 4},
    {"clear-colour", Query::getFloat, GL_COLOR_CLEAR_VALUE, 4},
};

constexpr Query lightState[] = {
    {"light0-position", Query::getLight, GL_POSITION, 4},
    {"light0-spot-direction", Query::getLight, GL_SPOT_DIRECTION, 3},
};

// One line per query: its name after the prefix, then its values.
template <size_t N>
void writeState(FILE *file, const char *prefix, const Query (&queries)[N]) {
    for (const Query *q = queries; q != queries + N; ++q) {
        GLint integers[16] = {};
        GLfloat floats[16] = {};
        switch (q->kind) {
        case Query::getInteger: glGetIntegerv(q->what, integers); break;
        case Query::isEnabled: integers[0] = glIsEnabled(q->what); break;
        case Query::getFloat: glGetFloatv(q->what, floats); break;
        case Query::getLight: glGetLightfv(GL_LIGHT0, q->what, floats); break;
        }
        const bool isInteger = q->kind == Query::getInteger || q->kind == Query::isEnabled;
        std::fprintf(file, "%s%s", prefix, q->name);
        for (int i = 0; i < q->count; ++i)
            std::fprintf(file, " %.9g", isInteger ? static_cast<double>(integers[i]) : static_cast<double>(floats[i]));
        std::fputc('\n', file);
    }
}

// Values OpenGL 1.1 has and the layer does not implement.
constexpr GLenum triangles = 0x0004, diffuse = 0x1201, cullFace = 0x0B44, texture = 0x1702, line = 0x1B01;
constexpr GLbitfield stencilBit = 0x0400;

// A quad across the middle of the view, in front of the box's far half.
void quadAcrossTheView() {
    glBegin(GL_QUADS);
    glVertex3f(-4, -4, 0);
    glVertex3f(4, -4, 0);
    glVertex3f(4, 4, 0);
    glVertex3f(-4, 4, 0);
    glEnd();
}

// Before the first frame, after the program's render state is set (the shade model still OpenGL's initial
// GL_SMOOTH). A colour given between glBegin and glEnd must leave the current colour as it was.
void makeUnsupportedCalls() {
    glEnable(cullFace);
    glEnable(cullFace);
    glBegin(triangles);
    glVertex3f(-5, -5, 0);
    glVertex3f(5, -5, 0);
    glVertex3f(0, 5, 0);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, line);
    // Matrix calls under the texture matrix mode must leave the model-view stack as it is.
    glMatrixMode(texture);
    glRotatef(30, 0, 0, 1);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    const GLfloat red[] = {1, 0, 0, 1};
    glLightfv(GL_LIGHT0, diffuse, red);
    GLfloat before[4], after[4];
    glGetFloatv(GL_CURRENT_COLOR, before);
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glVertex3f(-4, -4, 0);
    glEnd();
    glGetFloatv(GL_CURRENT_COLOR, after);
    if (!std::equal(before, before + 4, after)) std::fprintf(stderr, "scene_frames: glColor3f changed the colour\n");
}

// After the first frame, before its picture is read, which they must leave as it is: draws in states the
// layer does not draw in, each state set back after.
void drawInUnsupportedStates() {
    glShadeModel(GL_SMOOTH);
    quadAcrossTheView();
    glShadeModel(GL_FLAT);
    for (GLenum cap : {GL_LIGHTING, GL_LIGHT0}) {
        glDisable(cap);
        quadAcrossTheView();
        glEnable(cap);
    }
    GLfloat position[4];  // in eye coordinates, which the identity model-view matrix keeps
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    const GLfloat direction[] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    quadAcrossTheView();
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--unsupported-calls") != 0) || argc > 3) {
        std::fprintf(stderr, "usage: scene_frames FOLDER [--unsupported-calls]\n");
        return 2;
    }
    const std::string folder = argv[1];

    Application->Initialize();
    Application->CreateForm(Form1);
    if (argc == 3) makeUnsupportedCalls();

    bool written = true;
    for (const WindowSize &size : windowSizes) {
        offscreen::resizeWindow(Form1, size.width, size.height);
        Form1->Timer1->Tick();
        if (argc == 3 && &size == windowSizes) drawInUnsupportedStates();
        written &= writePicture(folder + "/" + pictureName(size) + ".pam", size.width, size.height);
    }
#ifdef SCENE_FRAMES_COUNTS_ALLOCATIONS
    // The last size's frame again, ten times: what each costs once its size is known.
    constexpr int frames = 10;
    const long before = allocations;
    for (int i = 0; i < frames; ++i) Form1->Timer1->Tick();
    const long perFrame = (allocations - before) / frames;
    if (FILE *cost = std::fopen((folder + "/" + frameCostFile).c_str(), "w")) {
        std::fprintf(cost, "allocations-per-frame %ld\n", perFrame);
        written &= std::fclose(cost) == 0;
    }
#endif
    FILE *state = std::fopen((folder + "/state.txt").c_str(), "w");
    if (!state) return 1;
    writeState(state, "", sceneState);
    writeState(state, "", lightState);

    // Light 0 placed again, with the program's values, under a pose: its position and spot direction turn.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glRotatef(40, 0, 0, 1);
    glRotatef(15, 1, 0, 0);
    const GLfloat lightPosition[] = {3, 3, 3, 1};
    const GLfloat spotDirection[] = {-1, -1, -3};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDirection);
    glPopMatrix();
    const WindowSize first = windowSizes[0];
    offscreen::resizeWindow(Form1, first.width, first.height);
    Form1->Timer1->Tick();
    written &= writePicture(folder + "/" + posedLightPicture + ".pam", first.width, first.height);
    writeState(state, "posed-", lightState);
    written &= std::fclose(state) == 0;

    if (argc == 3) {
        // A clear with a bit the layer does not implement still clears the colour and depth buffers.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | stencilBit);
        written &= writePicture(folder + "/" + clearedPicture + ".pam", first.width, first.height);
        // The depth z = -6 is behind every corner of the box: the quad covers the whole view only if the
        // box's depths are gone.
        glBegin(GL_QUADS);
        glVertex3f(-6, -6, -6);
        glVertex3f(6, -6, -6);
        glVertex3f(6, 6, -6);
        glVertex3f(-6, 6, -6);
        glEnd();
        written &= writePicture(folder + "/" + drawnAfterClearPicture + ".pam", first.width, first.height);
    }

    Form1->Close();
    delete Form1;
    Form1 = nullptr;
    return written ? 0 : 1;
}
