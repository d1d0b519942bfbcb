// OpenGL 1.1 as this program uses it, for the browser: our own fixed-function layer over OpenGL ES 2.0
// (platform/web/gl). Only the calls and values the program (and its tests' state queries) use are here.
//
// Built for the web, the entry points carry their OpenGL names, since there they are the program's
// OpenGL. Built natively (to test the layer on Mesa next to Mesa's own OpenGL) every name below is
// renamed to fixedgl_<name> by the macros that follow, for the code compiled against this header and for
// the layer's own definitions alike: the layer never defines a symbol that libGL also defines.
#pragma once

#ifndef __EMSCRIPTEN__
#define glBegin fixedgl_glBegin
#define glClear fixedgl_glClear
#define glClearColor fixedgl_glClearColor
#define glColor3f fixedgl_glColor3f
#define glDisable fixedgl_glDisable
#define glEnable fixedgl_glEnable
#define glEnd fixedgl_glEnd
#define glGetFloatv fixedgl_glGetFloatv
#define glGetIntegerv fixedgl_glGetIntegerv
#define glGetLightfv fixedgl_glGetLightfv
#define glIsEnabled fixedgl_glIsEnabled
#define glLightfv fixedgl_glLightfv
#define glLoadIdentity fixedgl_glLoadIdentity
#define glMatrixMode fixedgl_glMatrixMode
#define glOrtho fixedgl_glOrtho
#define glPolygonMode fixedgl_glPolygonMode
#define glPopMatrix fixedgl_glPopMatrix
#define glPushMatrix fixedgl_glPushMatrix
#define glRotatef fixedgl_glRotatef
#define glShadeModel fixedgl_glShadeModel
#define glVertex3f fixedgl_glVertex3f
#define glViewport fixedgl_glViewport
#endif

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef int GLint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;

#define GL_FALSE 0
#define GL_TRUE 1

// glClear
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_COLOR_BUFFER_BIT 0x00004000
// glBegin
#define GL_QUADS 0x0007
#define GL_QUAD_STRIP 0x0008
// glPolygonMode
#define GL_FRONT_AND_BACK 0x0408
#define GL_FILL 0x1B02
// glShadeModel
#define GL_FLAT 0x1D00
#define GL_SMOOTH 0x1D01
// glEnable, glDisable, glIsEnabled
#define GL_LIGHTING 0x0B50
#define GL_COLOR_MATERIAL 0x0B57
#define GL_DEPTH_TEST 0x0B71
#define GL_LIGHT0 0x4000
// glLightfv, glGetLightfv
#define GL_POSITION 0x1203
#define GL_SPOT_DIRECTION 0x1204
// glMatrixMode
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
// glGetIntegerv, glGetFloatv
#define GL_CURRENT_COLOR 0x0B00
#define GL_POLYGON_MODE 0x0B40
#define GL_SHADE_MODEL 0x0B54
#define GL_MATRIX_MODE 0x0BA0
#define GL_VIEWPORT 0x0BA2
#define GL_MODELVIEW_MATRIX 0x0BA6
#define GL_PROJECTION_MATRIX 0x0BA7
#define GL_COLOR_CLEAR_VALUE 0x0C22

#ifdef __cplusplus
extern "C" {
#endif

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void glClear(GLbitfield mask);
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);

void glMatrixMode(GLenum mode);
void glLoadIdentity(void);
void glPushMatrix(void);
void glPopMatrix(void);
void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);

void glEnable(GLenum cap);
void glDisable(GLenum cap);
void glLightfv(GLenum light, GLenum pname, const GLfloat *params);
void glShadeModel(GLenum mode);
void glPolygonMode(GLenum face, GLenum mode);

void glColor3f(GLfloat red, GLfloat green, GLfloat blue);
void glBegin(GLenum mode);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glEnd(void);

// State queries, for tests: only the values listed above.
GLboolean glIsEnabled(GLenum cap);
void glGetIntegerv(GLenum pname, GLint *params);
void glGetFloatv(GLenum pname, GLfloat *params);
void glGetLightfv(GLenum light, GLenum pname, GLfloat *params);

#ifdef __cplusplus
}  // extern "C"
#endif
