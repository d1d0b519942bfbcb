// The viewport and the two matrix stacks: glViewport, glMatrixMode, glLoadIdentity, glPushMatrix,
// glPopMatrix, glOrtho, glRotatef and GLU's gluLookAt.
#include <GL/gl.h>
#include <GL/glu.h>

#include "context.h"
#include "diagnostics.h"
#include "trace.h"

using namespace fixedgl;

namespace {

// Multiplies the current matrix by m on the right, as every matrix call of OpenGL does.
void multiplyCurrent(Context *c, const Matrix &m) {
    Matrix &top = c->currentStack().back();
    top = multiply(top, m);
}

}  // namespace

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    trace("glViewport", {arg("x", x), arg("y", y), arg("width", width), arg("height", height)});
    Context *c = currentOutsideBeginEnd();
    if (!c || width < 0 || height < 0) return;
    if (!c->es) return;
    // ES keeps the viewport within its largest size, as OpenGL does; take it back as ES holds it.
    c->es->setViewport(x, y, width, height);
    c->es->getViewport(c->viewport);
}

void glMatrixMode(GLenum mode) {
    trace("glMatrixMode", {enumArg("mode", mode)});
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION)
        c->matrixMode = mode;
    else
        reportUnsupported("glMatrixMode", {mode});
}

void glLoadIdentity() {
    trace("glLoadIdentity");
    if (Context *c = currentOutsideBeginEnd()) c->currentStack().back() = Matrix::identity();
}

// A push onto a full stack and a pop of its last matrix are errors that change nothing.
void glPushMatrix() {
    trace("glPushMatrix");
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    std::vector<Matrix> &stack = c->currentStack();
    const size_t depth = c->matrixMode == GL_MODELVIEW ? modelViewStackDepth : projectionStackDepth;
    if (stack.size() < depth) stack.push_back(stack.back());
}

void glPopMatrix() {
    trace("glPopMatrix");
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    std::vector<Matrix> &stack = c->currentStack();
    if (stack.size() > 1) stack.pop_back();
}

// The matrix is formed in single precision, like the stacks it goes on.
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
    trace("glOrtho", {arg("left", left), arg("right", right), arg("bottom", bottom), arg("top", top),
                      arg("zNear", zNear), arg("zFar", zFar)});
    Context *c = currentOutsideBeginEnd();
    if (!c || left == right || bottom == top || zNear == zFar) return;
    multiplyCurrent(c, ortho(static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom),
                             static_cast<float>(top), static_cast<float>(zNear), static_cast<float>(zFar)));
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    trace("glRotatef", {arg("angle", angle), arg("x", x), arg("y", y), arg("z", z)});
    if (Context *c = currentOutsideBeginEnd()) multiplyCurrent(c, rotation(angle, x, y, z));
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ) {
    trace("gluLookAt",
          {arg("eyeX", eyeX), arg("eyeY", eyeY), arg("eyeZ", eyeZ), arg("centerX", centerX), arg("centerY", centerY),
           arg("centerZ", centerZ), arg("upX", upX), arg("upY", upY), arg("upZ", upZ)});
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    const double eye[3] = {eyeX, eyeY, eyeZ}, centre[3] = {centerX, centerY, centerZ}, up[3] = {upX, upY, upZ};
    Matrix &top = c->currentStack().back();
    top = lookAt(top, eye, centre, up);
}
