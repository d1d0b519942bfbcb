// Immediate mode: flat-shaded quads and quad strips, lit per vertex by light 0.
#include <GL/gl.h>

#include <algorithm>

#include "context.h"
#include "diagnostics.h"
#include "primitives.h"
#include "trace.h"

using namespace fixedgl;

namespace {

// glNormal is not part of this OpenGL: the current normal keeps its initial value.
constexpr GLfloat currentNormal[3] = {0, 0, 1};

// The layer draws what the program draws: flat shading, lighting on, light 0 on and positional. Drawing in
// any other state (OpenGL's initial state among them) is reported: what it lacks, or null.
const char *unsupportedDrawingState(const Context &c) {
    if (c.shadeModel != GL_FLAT) return "with smooth shading";
    if (!c.lighting) return "with lighting off";
    if (!c.light0.enabled) return "with light 0 off";
    if (c.light0.position[3] == 0) return "with a directional light 0";
    return nullptr;
}

}  // namespace

// Between glBegin and glEnd the program never gives a colour: there the call is reported and ignored.
void glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    trace("glColor3f", {arg("red", red), arg("green", green), arg("blue", blue)});
    Context *c = current();
    if (!c) return;
    if (c->insideBeginEnd) {
        reportUnsupported("glColor3f", {}, "between glBegin and glEnd");
        return;
    }
    const GLfloat colour[4] = {red, green, blue, 1};
    std::copy(colour, colour + 4, c->currentColour);
    // Colour material on: ambient and diffuse of both faces follow the current colour.
    if (c->colourMaterial) {
        std::copy(colour, colour + 4, c->material.ambient);
        std::copy(colour, colour + 4, c->material.diffuse);
    }
}

// The state a primitive is drawn in is the state at glBegin: no call between it and glEnd can change it.
void glBegin(GLenum mode) {
    trace("glBegin", {enumArg("mode", mode)});
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    c->insideBeginEnd = true;
    c->primitive = mode;
    c->drawsPrimitive = false;
    if (mode != GL_QUADS && mode != GL_QUAD_STRIP)
        reportUnsupported("glBegin", {mode});
    else if (const char *state = unsupportedDrawingState(*c))
        reportUnsupported("glBegin", {mode}, state);
    else
        c->drawsPrimitive = true;
    c->vertices.clear();
    transform(normalMatrix(c->modelView.back()), currentNormal, c->eyeNormal);
}

// Each vertex is lit when it is given, with the material of that moment.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    trace("glVertex3f", {arg("x", x), arg("y", y), arg("z", z)});
    Context *c = current();
    if (!c || !c->insideBeginEnd || !c->drawsPrimitive) return;
    ColouredVertex vertex{{x, y, z, 1}, {}};
    GLfloat eyePosition[4];
    transform(c->modelView.back(), vertex.position, eyePosition);
    litColour(c->light0, c->material, eyePosition, c->eyeNormal, vertex.colour);
    c->vertices.push_back(vertex);
}

void glEnd() {
    trace("glEnd");
    Context *c = current();
    if (!c || !c->insideBeginEnd) return;
    c->insideBeginEnd = false;
    if (!c->drawsPrimitive || !c->es) return;
    c->triangles.clear();
    appendFlatTriangles(c->primitive, c->vertices, c->triangles);
    const Matrix modelViewProjection = multiply(c->projection.back(), c->modelView.back());
    c->es->drawTriangles(modelViewProjection.m, c->triangles, c->depthTest);
}
