// Draws the real program's frames offscreen and writes them, with the OpenGL state they leave, to a folder:
//   scene_frames FOLDER [--unsupported-calls]
// The main window is built as the program builds it (its FormCreate sets up the context and the render
// state); each size is given to the window, which calls FormResize, and each frame is drawn by a tick of
// Timer1. Built once over our OpenGL 1.1 layer and once over Mesa's OpenGL (offscreen.h).
// --unsupported-calls first makes calls the layer does not implement (for the layer's build only).
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Forms.h"
#include "Unit1.h"
#include "cases.h"
#include "offscreen.h"

using namespace gllayertest;

namespace {

// PAM, rows from the top.
bool WritePicture(const std::string &path, int width, int height) {
    const auto pixels = offscreen::ReadPixels(width, height);
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", width, height);
    for (int y = height - 1; y >= 0; --y)
        std::fwrite(&pixels[static_cast<size_t>(y) * static_cast<size_t>(width) * 4], 4, static_cast<size_t>(width), file);
    return std::fclose(file) == 0;
}

template <typename T>
void WriteValues(FILE *file, const char *name, const T *values, int count) {
    std::fprintf(file, "%s", name);
    for (int i = 0; i < count; ++i) std::fprintf(file, " %.9g", static_cast<double>(values[i]));
    std::fputc('\n', file);
}

void WriteState(FILE *file) {
    GLint integers[4] = {};
    glGetIntegerv(GL_SHADE_MODEL, integers);
    WriteValues(file, "shade-model", integers, 1);
    glGetIntegerv(GL_POLYGON_MODE, integers);
    WriteValues(file, "polygon-mode", integers, 2);
    glGetIntegerv(GL_MATRIX_MODE, integers);
    WriteValues(file, "matrix-mode", integers, 1);
    glGetIntegerv(GL_VIEWPORT, integers);
    WriteValues(file, "viewport", integers, 4);
    const struct {
        const char *name;
        GLenum cap;
    } caps[] = {{"colour-material", GL_COLOR_MATERIAL}, {"depth-test", GL_DEPTH_TEST},
                {"lighting", GL_LIGHTING}, {"light0", GL_LIGHT0}};
    for (const auto &cap : caps) {
        const int on = glIsEnabled(cap.cap);
        WriteValues(file, cap.name, &on, 1);
    }
    GLfloat floats[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, floats);
    WriteValues(file, "modelview-matrix", floats, 16);
    glGetFloatv(GL_PROJECTION_MATRIX, floats);
    WriteValues(file, "projection-matrix", floats, 16);
    glGetFloatv(GL_CURRENT_COLOR, floats);
    WriteValues(file, "current-colour", floats, 4);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, floats);
    WriteValues(file, "clear-colour", floats, 4);
    glGetLightfv(GL_LIGHT0, GL_POSITION, floats);
    WriteValues(file, "light0-position", floats, 4);
    glGetLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, floats);
    WriteValues(file, "light0-spot-direction", floats, 3);
}

// Values OpenGL 1.1 has and the layer does not implement.
constexpr GLenum kTriangles = 0x0004, kDiffuse = 0x1201, kCullFace = 0x0B44, kTexture = 0x1702, kLine = 0x1B01;

void MakeUnsupportedCalls() {
    glEnable(kCullFace);
    glEnable(kCullFace);
    glBegin(kTriangles);
    glVertex3f(-5, -5, 0);
    glVertex3f(5, -5, 0);
    glVertex3f(0, 5, 0);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, kLine);
    glMatrixMode(kTexture);
    glMatrixMode(GL_MODELVIEW);
    const GLfloat red[] = {1, 0, 0, 1};
    glLightfv(GL_LIGHT0, kDiffuse, red);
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
    if (argc == 3) MakeUnsupportedCalls();

    bool written = true;
    for (const WindowSize &size : kWindowSizes) {
        offscreen::ResizeWindow(Form1, size.width, size.height);
        Form1->Timer1->Tick();
        written &= WritePicture(folder + "/" + PictureName(size) + ".pam", size.width, size.height);
    }
    FILE *state = std::fopen((folder + "/state.txt").c_str(), "w");
    if (!state) return 1;
    WriteState(state);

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
    const WindowSize first = kWindowSizes[0];
    offscreen::ResizeWindow(Form1, first.width, first.height);
    Form1->Timer1->Tick();
    written &= WritePicture(folder + "/" + kPosedLightPicture + ".pam", first.width, first.height);
    std::fprintf(state, "posed-");
    GLfloat floats[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, floats);
    WriteValues(state, "light0-position", floats, 4);
    std::fprintf(state, "posed-");
    glGetLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, floats);
    WriteValues(state, "light0-spot-direction", floats, 3);
    written &= std::fclose(state) == 0;

    Form1->Close();
    delete Form1;
    Form1 = nullptr;
    return written ? 0 : 1;
}
