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
void MultiplyCurrent(Context *c, const Matrix &m) {
    Matrix &top = c->CurrentStack().back();
    top = Multiply(top, m);
}

void Normalize(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

void Cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    Trace("glViewport", {Arg("x", x), Arg("y", y), Arg("width", width), Arg("height", height)});
    Context *c = CurrentOutsideBeginEnd();
    if (!c || width < 0 || height < 0) return;
    if (!c->es) return;
    // ES keeps the viewport within its largest size, as OpenGL does; take it back as ES holds it.
    c->es->Viewport(x, y, width, height);
    c->es->GetViewport(c->viewport);
}

void glMatrixMode(GLenum mode) {
    Trace("glMatrixMode", {EnumArg("mode", mode)});
    Context *c = CurrentOutsideBeginEnd();
    if (!c) return;
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION)
        c->matrixMode = mode;
    else
        ReportUnsupported("glMatrixMode", {mode});
}

void glLoadIdentity() {
    Trace("glLoadIdentity");
    if (Context *c = CurrentOutsideBeginEnd()) c->CurrentStack().back() = Matrix::Identity();
}

// A push onto a full stack and a pop of its last matrix are errors that change nothing.
void glPushMatrix() {
    Trace("glPushMatrix");
    Context *c = CurrentOutsideBeginEnd();
    if (!c) return;
    std::vector<Matrix> &stack = c->CurrentStack();
    const size_t depth = c->matrixMode == GL_MODELVIEW ? kModelViewStackDepth : kProjectionStackDepth;
    if (stack.size() < depth) stack.push_back(stack.back());
}

void glPopMatrix() {
    Trace("glPopMatrix");
    Context *c = CurrentOutsideBeginEnd();
    if (!c) return;
    std::vector<Matrix> &stack = c->CurrentStack();
    if (stack.size() > 1) stack.pop_back();
}

// The matrix is formed in single precision, like the stacks it goes on.
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
    Trace("glOrtho", {Arg("left", left), Arg("right", right), Arg("bottom", bottom), Arg("top", top),
                      Arg("zNear", zNear), Arg("zFar", zFar)});
    Context *c = CurrentOutsideBeginEnd();
    if (!c || left == right || bottom == top || zNear == zFar) return;
    MultiplyCurrent(c, Ortho(static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom),
                             static_cast<float>(top), static_cast<float>(zNear), static_cast<float>(zFar)));
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    Trace("glRotatef", {Arg("angle", angle), Arg("x", x), Arg("y", y), Arg("z", z)});
    if (Context *c = CurrentOutsideBeginEnd()) MultiplyCurrent(c, Rotation(angle, x, y, z));
}

// f = the unit vector from eye to centre, s = f x up (made unit), u = s x f; the rotation whose rows are
// s, u and -f, followed by a translation by -eye.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    Trace("gluLookAt", {Arg("eyeX", eyeX), Arg("eyeY", eyeY), Arg("eyeZ", eyeZ), Arg("centerX", centerX),
                        Arg("centerY", centerY), Arg("centerZ", centerZ), Arg("upX", upX), Arg("upY", upY),
                        Arg("upZ", upZ)});
    Context *c = CurrentOutsideBeginEnd();
    if (!c) return;
    float f[3] = {static_cast<float>(centerX - eyeX), static_cast<float>(centerY - eyeY),
                  static_cast<float>(centerZ - eyeZ)};
    float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    Normalize(f);
    float s[3], u[3];
    Cross(f, up, s);
    Normalize(s);
    Cross(s, f, u);
    Matrix m = Matrix::Identity();
    for (int i = 0; i < 3; ++i) {
        m.m[i * 4 + 0] = s[i];
        m.m[i * 4 + 1] = u[i];
        m.m[i * 4 + 2] = -f[i];
    }
    MultiplyCurrent(c, m);
    Matrix &top = c->CurrentStack().back();
    top = Translated(top, static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}
