// The page's OpenGL binding: WebGL 1 on the canvas, with our OpenGL 1.1 layer (platform/web/gl) over it.
//
// The canvas has one pixel format: opaque RGB of 8 bits a channel, double-buffered (the browser shows the
// drawing buffer when the program returns to it), with the depth buffer WebGL gives and no stencil. A
// page without WebGL (switched off, or no driver) has none, and ChoosePixelFormat finds nothing. The
// context has no alpha (the picture's clear alpha is 0, and the page behind would show through) and no
// multisampling (the pixel format has none).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <string>
#include <vector>

#include "fixedgl.h"
#include "report.h"
#include "web.h"

// clang-format off
// The depth bits of a WebGL context with the canvas's attributes, tried on a canvas of its own; -1 without
// WebGL.
EM_JS(int, boxview_page_webgl_depth_bits, (), {
    const context = document.createElement('canvas').getContext('webgl',
        {alpha: false, depth: true, stencil: false, antialias: false});
    if (!context) return -1;
    return context.getParameter(context.DEPTH_BITS);
});

// Gives the context's resources back to the browser now (the canvas sees webglcontextlost), rather than
// whenever the garbage collector finds the context unused.
EM_JS(void, boxview_page_lose_webgl, (int handle), {
    const context = GL.contexts[handle];
    const lose = context && context.GLctx.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
});
// A lost context comes back only if the page prevents the loss's default (the browser then fires
// webglcontextrestored when it can); until then WebGL's calls do nothing and the frames draw nothing. The
// restore is queued for the loop, whose next pass rebuilds the layer's objects before the next tick.
EM_JS(void, boxview_page_watch_webgl, (), {
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('webglcontextlost', (event) => event.preventDefault());
    canvas.addEventListener('webglcontextrestored', () => Module.boxviewQueue(3));
});

// A test's page defines boxviewGLTrace (an array, or anything with a push method) before the program
// starts, to receive the call stream: the OpenGL 1.1 calls at the layer's entry points, and this binding's
// own calls (named "webgl:...").
EM_JS(int, boxview_page_wants_trace, (), {
    return typeof boxviewGLTrace === 'object' && boxviewGLTrace !== null;
});

EM_JS(void, boxview_page_trace, (const char *line), {
    boxviewGLTrace.push(UTF8ToString(line));
});
// clang-format on

namespace web {
namespace {

constexpr int canvasFormat = 1;

bool tracing() {
    static const bool wanted = boxview_page_wants_trace() != 0;
    return wanted;
}

void trace(const std::string &line) {
    if (tracing()) boxview_page_trace(line.c_str());
}

struct Context {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl;
    fixedgl::Context *gl;
};

Context *liveContext = nullptr;  // the canvas has one WebGL context at a time

fixedgl::Proc loadWebGL(const char *name) {
    return reinterpret_cast<fixedgl::Proc>(emscripten_webgl1_get_proc_address(name));
}

const platform::FormatSet &windowFormats(HWND, bool) {
    static platform::CandidateList formats;
    static bool read = false;
    if (!read) {
        read = true;
        const int depthBits = boxview_page_webgl_depth_bits();
        if (depthBits >= 0)
            formats.add({canvasFormat, true, true, true, 24, 0, depthBits, 0, 0});
        else
            platform::reportError("WebGL", "no pixel formats: the page gives no WebGL context");
    }
    return formats;
}

bool prepareWindow(HWND, int format, std::string &why) {
    if (format == canvasFormat) return true;
    why = "the canvas has pixel format " + std::to_string(canvasFormat) + " only";
    return false;
}

void *createContext(HWND, int, std::string &why) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.preserveDrawingBuffer = false;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = emscripten_webgl_create_context("#canvas", &attributes);
    if (webgl <= 0) {
        why = "the canvas gives no WebGL context";
        return nullptr;
    }
    trace("webgl:createContext(canvas = #canvas) = " + std::to_string(webgl));
    if (tracing()) fixedgl::setTraceSink(boxview_page_trace);
    static bool watching = false;
    if (!watching) {
        watching = true;
        listenToPage();
        boxview_page_watch_webgl();
    }
    liveContext = new Context{webgl, fixedgl::createContext(loadWebGL)};
    return liveContext;
}

void destroyContext(void *native) {
    auto *context = static_cast<Context *>(native);
    trace("webgl:destroyContext(context = " + std::to_string(context->webgl) + ")");
    fixedgl::deleteContext(context->gl);
    boxview_page_lose_webgl(context->webgl);
    emscripten_webgl_destroy_context(context->webgl);
    if (liveContext == context) liveContext = nullptr;
    delete context;
}

bool makeCurrent(HWND, void *native, std::string &why) {
    auto *context = static_cast<Context *>(native);
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl = context ? context->webgl : 0;
    const bool made = emscripten_webgl_make_context_current(webgl) == EMSCRIPTEN_RESULT_SUCCESS;
    trace("webgl:makeCurrent(context = " + std::to_string(webgl) + ") = " + (made ? "true" : "false"));
    if (!made) {
        why = "WebGL refuses it";
        return false;
    }
    fixedgl::makeCurrent(context ? context->gl : nullptr);
    return true;
}

// The browser shows the drawing buffer once the program returns to it.
bool swapBuffers(HWND, std::string &) {
    trace("webgl:swapBuffers(canvas = #canvas)");
    return true;
}

}  // namespace

// The layer rebuilds on its own context, made current for it if another (or none) is.
void contextRestored() {
    if (!liveContext) return;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE current = emscripten_webgl_get_current_context();
    if (current != liveContext->webgl) emscripten_webgl_make_context_current(liveContext->webgl);
    fixedgl::restoreContext(liveContext->gl);
    if (current != liveContext->webgl) emscripten_webgl_make_context_current(current);
}

const backend::GLSystem webgl = {
    "WebGL", windowFormats, prepareWindow, createContext, destroyContext, makeCurrent, swapBuffers,
};

}  // namespace web
