// Our OpenGL 1.1 fixed-function layer over OpenGL ES 2.0: what the platform that owns the ES context
// (WebGL in the browser, EGL natively) calls to give the program an OpenGL 1.1 context on it.
//
// How the layer works:
//   - The GL 1.1 state (matrix stacks, light 0, material, colours, enables) lives in a Context, on the CPU,
//     in single precision like the matrix stacks and vertex processing of GL implementations.
//   - glBegin/glEnd collect vertices; each glVertex3f is lit when it is given (the lighting equation for
//     one light, one-sided, evaluated on the CPU from the eye-space position and the normal), and glEnd
//     cuts the quads into triangles and hands them, with their colours and the model-view-projection
//     matrix, to one trivial ES 2.0 program that only transforms and colours.
//   - Flat shading gives each quad the colour of OpenGL's provoking vertex for it, copied to all its
//     triangle vertices, so nothing depends on the ES provoking-vertex convention.
//   - The ES 2.0 entry points are loaded by name through the platform's get-proc-address function, never
//     linked by name: the layer's own entry points can then carry the GL names (glClear, glViewport, ...)
//     without colliding with the ES functions of the same names underneath (GL/gl.h).
//   - A call or value the program never uses is not implemented: it is reported once on stderr and
//     otherwise does nothing.
#pragma once

namespace fixedgl {

using Proc = void (*)();
// Returns the named OpenGL ES 2.0 function of the current ES context, or null (eglGetProcAddress's type).
using ProcLoader = Proc (*)(const char *name);

struct Context;

// A new OpenGL 1.1 context whose ES 2.0 calls will be loaded through load. Touches no ES state yet.
// The ES context should have a depth buffer and no multisampling (WebGL: depth true, antialias false), as
// the program's pixel format has a depth buffer and no multisample buffer: with it, every edge blends.
Context *createContext(ProcLoader load);

// Makes context the one the GL calls work on; null makes none current, and the calls then do nothing.
// The ES context must be current on this thread. The first time, the layer loads what it needs from ES
// and takes its viewport, as OpenGL sets a context's viewport to its window when it is first made current;
// a failure then is reported and leaves the context drawing nothing.
void makeCurrent(Context *context);

// Frees the context's state; its ES objects go with the ES context.
void deleteContext(Context *context);

// The ES context under context was lost and is back (WebGL's webglcontextrestored), and is current on this
// thread: every ES object the layer had made in it is gone. The layer builds its program and buffer again
// and sends ES the state it keeps (the viewport; the rest follows with the next calls), so the program's
// next frame draws as before. While the context is lost the layer's ES calls do nothing, which ES allows.
// Nothing happens for a context never made current.
void restoreContext(Context *context);

// Hands every call made at the layer's entry points, as one line in apitrace's dump form, to the sink
// (null: none, the default); for tests of the program's call stream.
using TraceSink = void (*)(const char *line);
void setTraceSink(TraceSink sink);

}  // namespace fixedgl
