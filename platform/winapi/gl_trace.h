// The call stream of the OpenGL ES path, for tests of it: with BOXVIEW_GL_TRACE naming a file, each call
// made at our OpenGL 1.1 layer's entry points and each call of the binding under it ("egl:makeCurrent(es =
// 1) = true") is appended to the file as one line, in apitrace's dump form, as the web page hands them to
// its boxviewGLTrace. Without it nothing is formatted.
#pragma once

#include <string>

namespace gltrace {

// Whether a file is named (and could be opened).
bool tracing();
// Hands the layer's calls to the file from now on, when one is named.
void startLayerTrace();
// Writes the binding's call; only while tracing.
void line(const std::string &call);
// A context as the stream names it: 0 for none, else 1, 2, ... in the order they first appear.
std::string handle(const void *context);

}  // namespace gltrace
