// State queries, for tests: the values GL/gl.h lists.
#include <GL/gl.h>

#include <algorithm>

#include "context.h"
#include "diagnostics.h"

using namespace fixedgl;

// GL_FALSE can mean switched off, no usable context or an unsupported cap; only the last is
// reported here.
GLboolean glIsEnabled(GLenum cap) {
    const Context *c = currentOutsideBeginEnd();
    if (!c) return GL_FALSE;
    switch (cap) {
    case GL_COLOR_MATERIAL: return c->colourMaterial;
    case GL_DEPTH_TEST: return c->depthTest;
    case GL_LIGHTING: return c->lighting;
    case GL_LIGHT0: return c->light0.enabled;
    default: reportUnsupported("glIsEnabled", {cap}); return GL_FALSE;
    }
}

// The caller's array must have room for what pname writes: one value, two for the polygon mode,
// four for the viewport. Without a context or with an unsupported pname it is left untouched.
void glGetIntegerv(GLenum pname, GLint *params) {
    const Context *c = currentOutsideBeginEnd();
    if (!c) return;
    switch (pname) {
    case GL_SHADE_MODEL: params[0] = static_cast<GLint>(c->shadeModel); break;
    // One value each for front and back, constant because glPolygonMode accepts no other mode.
    case GL_POLYGON_MODE: params[0] = params[1] = GL_FILL; break;
    case GL_MATRIX_MODE: params[0] = static_cast<GLint>(c->matrixMode); break;
    case GL_VIEWPORT: std::copy_n(c->viewport, 4, params); break;
    default: reportUnsupported("glGetIntegerv", {pname});
    }
}

void glGetFloatv(GLenum pname, GLfloat *params) {
    const Context *c = currentOutsideBeginEnd();
    if (!c) return;
    switch (pname) {
    // The top of the stack, copied in column-major order as it is stored.
    case GL_MODELVIEW_MATRIX: std::copy_n(c->modelView.back().m, 16, params); break;
    case GL_PROJECTION_MATRIX: std::copy_n(c->projection.back().m, 16, params); break;
    // Not clamped, unlike the clear colour: after glColor3f(2, 0, 0) red reads back as 2, whereas
    // glClearColor stores a red of 2 as 1.
    case GL_CURRENT_COLOR: std::copy_n(c->currentColour, 4, params); break;
    case GL_COLOR_CLEAR_VALUE: std::copy_n(c->clearColour, 4, params); break;
    default: reportUnsupported("glGetFloatv", {pname});
    }
}

// Gives back eye coordinates, as glLightfv stored them: a position (0, 0, 1, 1) set under a
// translation by (0, 0, -5) reads back as (0, 0, -4, 1).
void glGetLightfv(GLenum light, GLenum pname, GLfloat *params) {
    const Context *c = currentOutsideBeginEnd();
    if (!c) return;
    if (light == GL_LIGHT0 && pname == GL_POSITION)
        std::copy_n(c->light0.position, 4, params);
    else if (light == GL_LIGHT0 && pname == GL_SPOT_DIRECTION)
        std::copy_n(c->light0.spotDirection, 3, params);
    else
        reportUnsupported("glGetLightfv", {light, pname});
}
