// The viewport and the two matrix stacks: glViewport, glMatrixMode, glLoadIdentity, glPushMatrix,
// glPopMatrix, glOrtho, glRotatef and GLU's gluLookAt.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "context.h"
#include "diagnostics.h"
#include "trace.h"

using namespace fixedgl;

namespace {

// OpenGL's third matrix stack, which this OpenGL, without textures, does not have.
constexpr GLenum textureMatrixMode = 0x1702;

// The current matrix, if the call may change it and the matrix mode is one the layer has; or null.
Matrix *currentMatrix() {
    Context *c = currentOutsideBeginEnd();
    return c && c->currentStack() ? &c->currentStack()->back() : nullptr;
}

// Multiplies the current matrix by m on the right, as every matrix call of OpenGL does.
void multiplyCurrent(Matrix *top, const Matrix &m) { *top = multiply(*top, m); }

}  // namespace

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    trace("glViewport", {arg("x", x), arg("y", y), arg("width", width), arg("height", height)});
    Context *c = currentOutsideBeginEnd();
    if (!c || width < 0 || height < 0) return;
    if (!c->es) return;
    // ES keeps the viewport within its largest size, as OpenGL does; the layer holds it as ES does.
    const GLint viewport[4] = {x, y, width, height};
    std::copy(viewport, viewport + 4, c->viewport);
    c->es->setViewport(c->viewport);
}

void glMatrixMode(GLenum mode) {
    trace("glMatrixMode", {enumArg("mode", mode)});
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION) {
        c->matrixMode = mode;
    } else if (mode == textureMatrixMode) {
        c->matrixMode = mode;
        reportUnsupported("glMatrixMode", {mode}, nullptr, "matrix calls do nothing until the next glMatrixMode");
    } else {
        reportUnsupported("glMatrixMode", {mode});
    }
}

void glLoadIdentity() {
    trace("glLoadIdentity");
    if (Matrix *top = currentMatrix()) *top = Matrix::identity();
}

// A push onto a full stack and a pop of its last matrix are errors that change nothing.
void glPushMatrix() {
    trace("glPushMatrix");
    Context *c = currentOutsideBeginEnd();
    if (!c || !c->currentStack()) return;
    std::vector<Matrix> &stack = *c->currentStack();
    const size_t depth = c->matrixMode == GL_MODELVIEW ? modelViewStackDepth : projectionStackDepth;
    if (stack.size() < depth) stack.push_back(stack.back());
}

void glPopMatrix() {
    trace("glPopMatrix");
    Context *c = currentOutsideBeginEnd();
    if (!c || !c->currentStack()) return;
    std::vector<Matrix> &stack = *c->currentStack();
    if (stack.size() > 1) stack.pop_back();
}

// The matrix is formed in single precision, like the stacks it goes on.
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
    trace("glOrtho", {arg("left", left), arg("right", right), arg("bottom", bottom), arg("top", top),
                      arg("zNear", zNear), arg("zFar", zFar)});
    Matrix *current = currentMatrix();
    if (!current || left == right || bottom == top || zNear == zFar) return;
    multiplyCurrent(current, ortho(static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom),
                                   static_cast<float>(top), static_cast<float>(zNear), static_cast<float>(zFar)));
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    trace("glRotatef", {arg("angle", angle), arg("x", x), arg("y", y), arg("z", z)});
    if (Matrix *top = currentMatrix()) multiplyCurrent(top, rotation(angle, x, y, z));
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ) {
    trace("gluLookAt",
          {arg("eyeX", eyeX), arg("eyeY", eyeY), arg("eyeZ", eyeZ), arg("centerX", centerX), arg("centerY", centerY),
           arg("centerZ", centerZ), arg("upX", upX), arg("upY", upY), arg("upZ", upZ)});
    Matrix *top = currentMatrix();
    if (!top) return;
    const double eye[3] = {eyeX, eyeY, eyeZ}, centre[3] = {centerX, centerY, centerZ}, up[3] = {upX, upY, upZ};
    *top = lookAt(*top, eye, centre, up);
}
