// The viewport and the two matrix stacks: glViewport, glMatrixMode, glLoadIdentity, glPushMatrix,
// glPopMatrix, glOrtho, glRotatef and GLU's gluLookAt.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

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

void normalize(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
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

// f = the unit vector from eye to centre, s = f x up (made unit), u = s x f; the rotation whose rows are
// s, u and -f, followed by a translation by -eye.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ) {
    trace("gluLookAt",
          {arg("eyeX", eyeX), arg("eyeY", eyeY), arg("eyeZ", eyeZ), arg("centerX", centerX), arg("centerY", centerY),
           arg("centerZ", centerZ), arg("upX", upX), arg("upY", upY), arg("upZ", upZ)});
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    float f[3] = {static_cast<float>(centerX - eyeX), static_cast<float>(centerY - eyeY),
                  static_cast<float>(centerZ - eyeZ)};
    float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    normalize(f);
    float s[3], u[3];
    cross(f, up, s);
    normalize(s);
    cross(s, f, u);
    Matrix m = Matrix::identity();
    for (int i = 0; i < 3; ++i) {
        m.m[i * 4 + 0] = s[i];
        m.m[i * 4 + 1] = u[i];
        m.m[i * 4 + 2] = -f[i];
    }
    multiplyCurrent(c, m);
    Matrix &top = c->currentStack().back();
    top = translated(top, static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}
