// Clearing, the switches, light 0's placement, and the shading and polygon modes.
#include <GL/gl.h>

#include <algorithm>

#include "context.h"
#include "diagnostics.h"
#include "trace.h"

using namespace fixedgl;

namespace {

void SetCapability(const char *call, GLenum cap, bool on) {
    Context *c = CurrentOutsideBeginEnd();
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
    default: ReportUnsupported(call, {cap});
    }
}

}  // namespace

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    Trace("glClearColor", {Arg("red", red), Arg("green", green), Arg("blue", blue), Arg("alpha", alpha)});
    Context *c = CurrentOutsideBeginEnd();
    if (!c) return;
    const GLfloat colour[4] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i) c->clearColour[i] = std::clamp(colour[i], 0.0f, 1.0f);
}

void glClear(GLbitfield mask) {
    Trace("glClear", {ClearMaskArg("mask", mask)});
    Context *c = CurrentOutsideBeginEnd();
    if (!c) return;
    if (mask & ~static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)) {
        ReportUnsupported("glClear", {mask});
        return;
    }
    if (c->es) c->es->Clear(mask & GL_COLOR_BUFFER_BIT, mask & GL_DEPTH_BUFFER_BIT, c->clearColour);
}

void glEnable(GLenum cap) {
    Trace("glEnable", {EnumArg("cap", cap)});
    SetCapability("glEnable", cap, true);
}

void glDisable(GLenum cap) {
    Trace("glDisable", {EnumArg("cap", cap)});
    SetCapability("glDisable", cap, false);
}

// The position is carried to eye space by the model-view matrix of this moment, the spot direction by its
// upper-left 3x3.
void glLightfv(GLenum light, GLenum pname, const GLfloat *params) {
    Trace("glLightfv", {EnumArg("light", light), EnumArg("pname", pname),
                        ArrayArg("params", params, pname == GL_POSITION ? 4 : 3)});
    Context *c = CurrentOutsideBeginEnd();
    if (!c) return;
    if (light == GL_LIGHT0 && pname == GL_POSITION)
        Transform(c->modelView.back(), params, c->light0.position);
    else if (light == GL_LIGHT0 && pname == GL_SPOT_DIRECTION)
        TransformDirection(c->modelView.back(), params, c->light0.spotDirection);
    else
        ReportUnsupported("glLightfv", {light, pname});
}

void glShadeModel(GLenum mode) {
    Trace("glShadeModel", {EnumArg("mode", mode)});
    Context *c = CurrentOutsideBeginEnd();
    if (!c) return;
    if (mode == GL_FLAT || mode == GL_SMOOTH)
        c->shadeModel = mode;
    else
        ReportUnsupported("glShadeModel", {mode});
}

// Polygons are always filled on both faces, OpenGL's initial mode: asking for that changes nothing.
void glPolygonMode(GLenum face, GLenum mode) {
    Trace("glPolygonMode", {EnumArg("face", face), EnumArg("mode", mode)});
    if (!CurrentOutsideBeginEnd()) return;
    if (face != GL_FRONT_AND_BACK || mode != GL_FILL) ReportUnsupported("glPolygonMode", {face, mode});
}
