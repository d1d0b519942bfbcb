// Immediate mode: quads and quad strips, lit per vertex, flat or smooth.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "context.h"
#include "diagnostics.h"
#include "trace.h"

using namespace fixedgl;

namespace {

// glNormal is not part of this OpenGL: the current normal keeps its initial value.
constexpr GLfloat currentNormal[3] = {0, 0, 1};

// A quad's corners in order around it, and the vertex whose colour flat shading gives it.
struct Quad {
    int corners[4];
    int provoking;
};

// OpenGL's quads: vertices 4i+1 to 4i+4 (counting from 1), coloured by the last. A quad strip's quad i:
// vertices 2i-1, 2i, 2i+2, 2i+1 around it, coloured by vertex 2i+2. Left-over vertices draw nothing.
std::vector<Quad> quadsOf(GLenum primitive, int count) {
    std::vector<Quad> quads;
    if (primitive == GL_QUADS) {
        for (int i = 0; i + 3 < count; i += 4) quads.push_back({{i, i + 1, i + 2, i + 3}, i + 3});
    } else {
        for (int i = 0; i + 3 < count; i += 2) quads.push_back({{i, i + 1, i + 3, i + 2}, i + 3});
    }
    return quads;
}

// A colour channel as the colour buffer holds it: the canvas (and the program's pixel format) has 8 bits a
// channel, and OpenGL converts a colour to it by rounding c * 255 to the nearest integer. Rounded here, a
// flat face's colour is an exact 8-bit value before it reaches ES, so neither the interpolation of three
// equal colours nor a medium-precision fragment shader can move it to the neighbouring value.
float toColourBuffer(float channel) { return static_cast<float>(std::lround(channel * 255)) / 255; }

}  // namespace

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    trace("glColor3f", {arg("red", red), arg("green", green), arg("blue", blue)});
    Context *c = current();
    if (!c) return;
    const GLfloat colour[4] = {red, green, blue, 1};
    std::copy(colour, colour + 4, c->currentColour);
    // Colour material on: ambient and diffuse of both faces follow the current colour.
    if (c->colourMaterial) {
        std::copy(colour, colour + 4, c->material.ambient);
        std::copy(colour, colour + 4, c->material.diffuse);
    }
}

void glBegin(GLenum mode) {
    trace("glBegin", {enumArg("mode", mode)});
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    c->insideBeginEnd = true;
    c->primitive = mode;
    c->drawsPrimitive = mode == GL_QUADS || mode == GL_QUAD_STRIP;
    if (!c->drawsPrimitive) reportUnsupported("glBegin", {mode});
    c->vertices.clear();
    transform(normalMatrix(c->modelView.back()), currentNormal, c->eyeNormal);
}

// Each vertex is lit when it is given, with the current colour (and material) of that moment.
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    trace("glVertex3f", {arg("x", x), arg("y", y), arg("z", z)});
    Context *c = current();
    if (!c || !c->insideBeginEnd || !c->drawsPrimitive) return;
    ColouredVertex vertex{{x, y, z, 1}, {}};
    if (c->lighting) {
        GLfloat eyePosition[4];
        transform(c->modelView.back(), vertex.position, eyePosition);
        litColour(c->light0, c->material, eyePosition, c->eyeNormal, vertex.colour);
    } else {
        for (int i = 0; i < 4; ++i) vertex.colour[i] = std::clamp(c->currentColour[i], 0.0f, 1.0f);
    }
    c->vertices.push_back(vertex);
}

// Each quad is rasterised as two triangles that share its first vertex.
void glEnd() {
    trace("glEnd");
    Context *c = current();
    if (!c || !c->insideBeginEnd) return;
    c->insideBeginEnd = false;
    if (!c->drawsPrimitive || !c->es) return;
    std::vector<ColouredVertex> triangles;
    for (const Quad &quad : quadsOf(c->primitive, static_cast<int>(c->vertices.size()))) {
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            ColouredVertex vertex = c->vertices[static_cast<size_t>(quad.corners[corner])];
            if (c->shadeModel == GL_FLAT) {
                const float *provoking = c->vertices[static_cast<size_t>(quad.provoking)].colour;
                for (int i = 0; i < 4; ++i) vertex.colour[i] = toColourBuffer(provoking[i]);
            }
            triangles.push_back(vertex);
        }
    }
    const Matrix modelViewProjection = multiply(c->projection.back(), c->modelView.back());
    c->es->drawTriangles(modelViewProjection.m, triangles, c->depthTest);
}
