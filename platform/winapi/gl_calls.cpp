/*
 * Defines the gl and glu functions the program calls as forwarders through one table of pointers,
 * which starts out aimed at the OpenGL 1.1 layer. loadSystemOpenGL looks the same functions up in
 * the system's libraries and keeps them aside; useSystemOpenGL then switches the whole table to
 * them. Two macro lists generate the declarations, pointers, lookups and forwarders, so a new call
 * is added in one place. The table is shared by all threads and read without a lock, so switch it
 * before drawing starts.
 */
#include "gl_calls.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "library_loader.h"

// Each call the program's code makes: its name, its parameters, the arguments that pass them on.
// clang-format off
#define BOXVIEW_PROGRAM_GL_CALLS(X)                                                                            \
    X(glBegin, (GLenum mode), (mode))                                                                         \
    X(glClear, (GLbitfield mask), (mask))                                                                     \
    X(glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha)) \
    X(glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue))                              \
    X(glEnable, (GLenum cap), (cap))                                                                          \
    X(glEnd, (), ())                                                                                          \
    X(glLightfv, (GLenum light, GLenum pname, const GLfloat *params), (light, pname, params))                 \
    X(glLoadIdentity, (), ())                                                                                 \
    X(glMatrixMode, (GLenum mode), (mode))                                                                    \
    X(glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar), \
      (left, right, bottom, top, zNear, zFar))                                                                \
    X(glPolygonMode, (GLenum face, GLenum mode), (face, mode))                                                \
    X(glPopMatrix, (), ())                                                                                    \
    X(glPushMatrix, (), ())                                                                                   \
    X(glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))                          \
    X(glShadeModel, (GLenum mode), (mode))                                                                    \
    X(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                               \
    X(glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
// Kept apart from the list above because these are looked up in a different library, libGLU.so.1.
#define BOXVIEW_PROGRAM_GLU_CALLS(X)                                                                           \
    X(gluLookAt, (GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,            \
                  GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ),                                \
      (eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ))
// clang-format on

// The layer's entry points: the same functions, named fixedgl_<name> natively (its GL/gl.h), which cannot
// be included next to the system's.
#define BOXVIEW_DECLARE_LAYER_CALL(name, parameters, arguments) extern "C" decltype(::name) fixedgl_##name;
// decltype copies each signature from the system's header. With C linkage the linker matches by
// name alone, so it would not notice a layer function whose parameters differ.
BOXVIEW_PROGRAM_GL_CALLS(BOXVIEW_DECLARE_LAYER_CALL)
BOXVIEW_PROGRAM_GLU_CALLS(BOXVIEW_DECLARE_LAYER_CALL)
#undef BOXVIEW_DECLARE_LAYER_CALL

namespace glcalls {
namespace {

// The default initialiser is the address of the layer's function, so a Calls has no empty pointers
// even before anything is loaded.
#define BOXVIEW_CALL_POINTER(name, parameters, arguments) decltype(&::name) name = fixedgl_##name;
struct Calls {
    BOXVIEW_PROGRAM_GL_CALLS(BOXVIEW_CALL_POINTER)
    BOXVIEW_PROGRAM_GLU_CALLS(BOXVIEW_CALL_POINTER)
};
#undef BOXVIEW_CALL_POINTER

// The forwarders read calls; system holds the libraries' functions only once systemLoaded is true.
Calls calls, system;
bool systemLoaded = false;

}  // namespace

// Lookups go into a local table that is stored only when both libraries have supplied everything.
// If libOpenGL is complete but libGLU lacks gluLookAt, system stays as it was, and a later call
// tries again from the start.
bool loadSystemOpenGL(std::string &why) {
    if (systemLoaded) return true;
    Calls found;
#define BOXVIEW_FIND_CALL(name, parameters, arguments) &&library.find(found.name, #name)
    {
        loader::Library library("libOpenGL.so.0", loader::Scope::global);
        // Each list entry appends "&& library.find(...)" to the condition, so the search stops at
        // the first function not found.
        if (!(library.opened() BOXVIEW_PROGRAM_GL_CALLS(BOXVIEW_FIND_CALL))) {
            why = library.failure();
            return false;
        }
    }
    {
        loader::Library library("libGLU.so.1", loader::Scope::global);
        if (!(library.opened() BOXVIEW_PROGRAM_GLU_CALLS(BOXVIEW_FIND_CALL))) {
            why = library.failure();
            return false;
        }
    }
#undef BOXVIEW_FIND_CALL
    system = found;
    systemLoaded = true;
    return true;
}

void useSystemOpenGL() {
    // Without a successful load this changes nothing, and the calls keep going to the layer.
    if (systemLoaded) calls = system;
}

}  // namespace glcalls

// The functions the program's code calls.
#define BOXVIEW_DEFINE_CALL(name, parameters, arguments) \
    extern "C" void name parameters { glcalls::calls.name arguments; }
// For glClear this gives a function that runs glcalls::calls.glClear(mask). The pointer is read at
// each call, so a switch takes effect from the next one. The macro fixes the return type as void,
// so a call that returns a value does not fit these lists.
BOXVIEW_PROGRAM_GL_CALLS(BOXVIEW_DEFINE_CALL)
BOXVIEW_PROGRAM_GLU_CALLS(BOXVIEW_DEFINE_CALL)
#undef BOXVIEW_DEFINE_CALL
