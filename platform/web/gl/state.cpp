// Clearing, the switches, light 0's placement, and the shading and polygon modes.
#include <GL/gl.h>

#include <algorithm>

#include "context.h"
#include "diagnostics.h"
#include "trace.h"

using namespace fixedgl;

namespace {

void setCapability(const char *call, GLenum cap, bool on) {
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    switch (cap) {
    case GL_COLOR_MATERIAL:
        // Switching colour material on takes the current colour into the material at once.
        if (on && !c->colourMaterial) {
            std::copy_n(c->currentColour, 4, c->material.ambient);
            std::copy_n(c->currentColour, 4, c->material.diffuse);
        }
        c->colourMaterial = on;
        break;
    case GL_DEPTH_TEST: c->depthTest = on; break;
    case GL_LIGHTING: c->lighting = on; break;
    case GL_LIGHT0: c->light0.enabled = on; break;
    default: reportUnsupported(call, {cap});
    }
}

}  // namespace

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    trace("glClearColor", {arg("red", red), arg("green", green), arg("blue", blue), arg("alpha", alpha)});
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    const GLfloat colour[4] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i) c->clearColour[i] = std::clamp(colour[i], 0.0f, 1.0f);
}

void glClear(GLbitfield mask) {
    trace("glClear", {clearMaskArg("mask", mask)});
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    // The buffers the layer has are cleared; a bit for another (stencil, accumulation) is reported.
    const GLbitfield others = mask & ~static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (others) reportUnsupported("glClear", {others}, nullptr, "the other buffers are cleared");
    if (c->es && mask != others) c->es->clear(mask & GL_COLOR_BUFFER_BIT, mask & GL_DEPTH_BUFFER_BIT, c->clearColour);
}

void glEnable(GLenum cap) {
    trace("glEnable", {enumArg("cap", cap)});
    setCapability("glEnable", cap, true);
}

void glDisable(GLenum cap) {
    trace("glDisable", {enumArg("cap", cap)});
    setCapability("glDisable", cap, false);
}

// The position is carried to eye space by the model-view matrix of this moment, the spot direction by its
// upper-left 3x3.
void glLightfv(GLenum light, GLenum pname, const GLfloat *params) {
    trace("glLightfv",
          {enumArg("light", light), enumArg("pname", pname), arrayArg("params", params, pname == GL_POSITION ? 4 : 3)});
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    if (light == GL_LIGHT0 && pname == GL_POSITION)
        transform(c->modelView.back(), params, c->light0.position);
    else if (light == GL_LIGHT0 && pname == GL_SPOT_DIRECTION)
        transformDirection(c->modelView.back(), params, c->light0.spotDirection);
    else
        reportUnsupported("glLightfv", {light, pname});
}

void glShadeModel(GLenum mode) {
    trace("glShadeModel", {enumArg("mode", mode)});
    Context *c = currentOutsideBeginEnd();
    if (!c) return;
    if (mode == GL_FLAT || mode == GL_SMOOTH)
        c->shadeModel = mode;
    else
        reportUnsupported("glShadeModel", {mode});
}

// Polygons are always filled on both faces, OpenGL's initial mode: asking for that changes nothing.
void glPolygonMode(GLenum face, GLenum mode) {
    trace("glPolygonMode", {enumArg("face", face), enumArg("mode", mode)});
    if (!currentOutsideBeginEnd()) return;
    if (face != GL_FRONT_AND_BACK || mode != GL_FILL) reportUnsupported("glPolygonMode", {face, mode});
}
