// GLU as this program uses it, for the browser: gluLookAt, from our OpenGL 1.1 layer (GL/gl.h tells how its
// names are kept apart from the system's when it is built natively).
#pragma once

#include <GL/gl.h>

#ifndef __EMSCRIPTEN__
#define gluLookAt fixedgl_gluLookAt
#endif

#ifdef __cplusplus
extern "C" {
#endif

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ);

#ifdef __cplusplus
}  // extern "C"
#endif
