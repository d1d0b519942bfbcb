/*
 * Draws lit triangles through ES 2.0 function pointers loaded at run time. create loads them and
 * build makes the shader program, the vertex buffer and the fixed state, so a renderer that comes
 * out of create is ready to draw. After that, clear and drawTriangles compare their values with
 * copies kept from earlier calls and pass on only a change, while upload does the same for
 * vertices against uploaded_. The copies hold only while nothing else changes this ES context's
 * state.
 */
#include "es2_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "report.h"

// Only the ES 2.0 types, values and function types: every function is called through a loaded pointer.
#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>

namespace fixedgl {

// clang-format off
#define FIXEDGL_ES2_FUNCTIONS(X)                                                                       \
    X(ATTACHSHADER, AttachShader) X(BINDATTRIBLOCATION, BindAttribLocation) X(BINDBUFFER, BindBuffer)     \
    X(BUFFERDATA, BufferData) X(BUFFERSUBDATA, BufferSubData) X(CLEAR, Clear) X(CLEARCOLOR, ClearColor)  \
    X(CLEARDEPTHF, ClearDepthf)                                                                         \
    X(COMPILESHADER, CompileShader) X(CREATEPROGRAM, CreateProgram) X(CREATESHADER, CreateShader)        \
    X(DELETESHADER, DeleteShader) X(DEPTHFUNC, DepthFunc) X(DISABLE, Disable) X(DRAWARRAYS, DrawArrays)  \
    X(ENABLE, Enable) X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray) X(GENBUFFERS, GenBuffers)      \
    X(GETINTEGERV, GetIntegerv) X(GETPROGRAMINFOLOG, GetProgramInfoLog) X(GETPROGRAMIV, GetProgramiv)    \
    X(GETSHADERINFOLOG, GetShaderInfoLog) X(GETSHADERIV, GetShaderiv)                                   \
    X(GETUNIFORMLOCATION, GetUniformLocation) X(LINKPROGRAM, LinkProgram) X(SHADERSOURCE, ShaderSource)  \
    X(UNIFORMMATRIX4FV, UniformMatrix4fv) X(USEPROGRAM, UseProgram)                                     \
    X(VERTEXATTRIBPOINTER, VertexAttribPointer) X(VIEWPORT, Viewport)
// clang-format on

struct Es2Renderer::Functions {
// Each pointer starts null; create fills them in turn and stops at the first one the loader cannot
// find.
#define FIXEDGL_DECLARE(upper, name) PFNGL##upper##PROC name = nullptr;
    FIXEDGL_ES2_FUNCTIONS(FIXEDGL_DECLARE)
#undef FIXEDGL_DECLARE
};

namespace {

// Bound to the attribute names in build before linking, and used again there for the vertex
// layout.
constexpr GLuint positionLocation = 0, colourLocation = 1;

// The vertex is transformed like OpenGL's fixed function transforms it: by the product of the projection
// and model-view matrices, formed on the CPU.
const char vertexShaderSource[] = R"(
attribute vec4 position;
attribute vec4 colour;
uniform mat4 modelViewProjection;
varying vec4 vertexColour;
void main() {
    gl_Position = modelViewProjection * position;
    vertexColour = colour;
}
)";

// Each colour arrives as an exact 8-bit value k / 255 (primitives.h), which even medium precision (a half
// float, 11 significant bits) keeps within a sixteenth of a step of k: any precision writes k back.
const char fragmentShaderSource[] = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying vec4 vertexColour;
void main() {
    gl_FragColor = vertexColour;
}
)";

}  // namespace

Es2Renderer::Es2Renderer() : es_(new Functions) {}

// Defined here because unique_ptr needs the complete Functions to delete it, and the header only
// declares that type.
Es2Renderer::~Es2Renderer() = default;

// A missing function or a failed build returns null, and the half-made renderer is freed with the
// local pointer.
std::unique_ptr<Es2Renderer> Es2Renderer::create(ProcLoader load) {
    std::unique_ptr<Es2Renderer> renderer(new Es2Renderer);
    Functions &es = *renderer->es_;
// clang-format off
#define FIXEDGL_LOAD(upper, name)                                                                      \
    es.name = reinterpret_cast<PFNGL##upper##PROC>(load("gl" #name));                                 \
    if (!es.name) {                                                                                    \
        platform::reportError("OpenGL", "OpenGL ES 2.0 has no gl" #name "; nothing will be drawn");    \
        return nullptr;                                                                                \
    }
    // clang-format on
    FIXEDGL_ES2_FUNCTIONS(FIXEDGL_LOAD)
#undef FIXEDGL_LOAD
    if (!renderer->build()) return nullptr;
    return renderer;
}

bool Es2Renderer::build() {
    const Functions &es = *es_;
    // Returns 0 on failure, a name ES never gives to a shader, so the result can be tested as a
    // flag.
    auto compile = [&es](GLenum type, const char *source) -> GLuint {
        const GLuint shader = es.CreateShader(type);
        es.ShaderSource(shader, 1, &source, nullptr);
        es.CompileShader(shader);
        GLint compiled = GL_FALSE;
        es.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled) return shader;
        char log[1024] = "";
        es.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        platform::reportError("OpenGL", "OpenGL ES 2.0 cannot compile the layer's %s shader: %s",
                              type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        es.DeleteShader(shader);
        return 0;
    };
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, vertexShaderSource);
    // Not compiled once the vertex shader has failed, so one fault gives one report and a
    // fragmentShader of 0 stands for either failure.
    const GLuint fragmentShader = vertexShader ? compile(GL_FRAGMENT_SHADER, fragmentShaderSource) : 0;
    if (!fragmentShader) {
        if (vertexShader) es.DeleteShader(vertexShader);
        return false;
    }
    program_ = es.CreateProgram();
    es.AttachShader(program_, vertexShader);
    es.AttachShader(program_, fragmentShader);
    // A binding takes effect at the next link, so both must precede LinkProgram.
    es.BindAttribLocation(program_, positionLocation, "position");
    es.BindAttribLocation(program_, colourLocation, "colour");
    es.LinkProgram(program_);
    // The program keeps attached shaders alive; this only marks them to go when it does.
    es.DeleteShader(vertexShader);
    es.DeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    es.GetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = "";
        es.GetProgramInfoLog(program_, sizeof log, nullptr, log);
        platform::reportError("OpenGL", "OpenGL ES 2.0 cannot link the layer's program: %s", log);
        return false;
    }
    modelViewProjection_ = es.GetUniformLocation(program_, "modelViewProjection");
    // The only program, buffer and vertex layout this context ever has.
    es.UseProgram(program_);
    es.GenBuffers(1, &buffer_);
    es.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    es.EnableVertexAttribArray(positionLocation);
    es.EnableVertexAttribArray(colourLocation);
    // The last argument is a byte offset into the buffer bound above, not an address, so the
    // binding has to come first.
    es.VertexAttribPointer(positionLocation, 4, GL_FLOAT, GL_FALSE, sizeof(ColouredVertex),
                           reinterpret_cast<const void *>(offsetof(ColouredVertex, position)));
    es.VertexAttribPointer(colourLocation, 4, GL_FLOAT, GL_FALSE, sizeof(ColouredVertex),
                           reinterpret_cast<const void *>(offsetof(ColouredVertex, colour)));
    // OpenGL's depth test and clear depth, which ES shares: GL_LESS, 1.
    es.DepthFunc(GL_LESS);
    es.ClearDepthf(1);
    es.GetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport_);
    return true;
}

// Writes the limited size back into the caller's array: with a limit of 4096, a width of 5000
// becomes 4096 both there and in ES. The position is left alone.
void Es2Renderer::setViewport(int viewport[4]) {
    viewport[2] = std::min(viewport[2], largestViewport_[0]);
    viewport[3] = std::min(viewport[3], largestViewport_[1]);
    es_->Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void Es2Renderer::getViewport(int viewport[4]) { es_->GetIntegerv(GL_VIEWPORT, viewport); }

void Es2Renderer::clear(bool colour, bool depth, const float clearColour[4]) {
    if (!clearColourKnown_ || !std::equal(clearColour_.begin(), clearColour_.end(), clearColour)) {
        es_->ClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
        std::copy_n(clearColour, 4, clearColour_.begin());
        clearColourKnown_ = true;
    }
    es_->Clear((colour ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    // The next draw starts at the front of the buffer again. Two draws of 36 vertices after each
    // clear therefore land at 0 and 36 in every frame, where upload can find them unchanged.
    nextVertex_ = 0;
}

void Es2Renderer::drawTriangles(const float modelViewProjection[16], const std::vector<ColouredVertex> &vertices,
                                bool depthTest) {
    if (vertices.empty()) return;
    const Functions &es = *es_;
    if (!depthTestKnown_ || depthTest != depthTest_) {
        (depthTest ? es.Enable : es.Disable)(GL_DEPTH_TEST);
        depthTest_ = depthTest;
        depthTestKnown_ = true;
    }
    // The comparison is exact: a change in one element sends the whole matrix, and a matrix
    // holding a NaN is sent every time, as NaN equals nothing.
    if (!matrixKnown_ || !std::equal(matrix_.begin(), matrix_.end(), modelViewProjection)) {
        es.UniformMatrix4fv(modelViewProjection_, 1, GL_FALSE, modelViewProjection);
        std::copy_n(modelViewProjection, 16, matrix_.begin());
        matrixKnown_ = true;
    }
    // A program that never clears would fill the buffer without end: it starts again from the front.
    constexpr size_t mostVertices = 1 << 16;
    // At 65530, a draw of 12 would end at 65542, past 65536, so it goes to 0. A single draw above
    // 65536 also starts at 0 and still goes out whole, with upload growing the buffer to fit.
    if (nextVertex_ + vertices.size() > mostVertices) nextVertex_ = 0;
    const size_t first = nextVertex_;
    upload(vertices, first);
    nextVertex_ += vertices.size();
    es.DrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(vertices.size()));
}

void Es2Renderer::upload(const std::vector<ColouredVertex> &vertices, size_t first) {
    constexpr size_t stride = sizeof(ColouredVertex);
    const size_t end = first + vertices.size();
    // With 36 vertices held, a draw of 36 at 36 ends at 72, so the copy grows to 72 and BufferData
    // makes a store of that size, which BufferSubData could not do. first never exceeds the held
    // count, so no gap arises.
    if (end > uploaded_.size()) {
        // The buffer grows: its whole content is sent anew.
        uploaded_.resize(end);
        std::copy(vertices.begin(), vertices.end(), uploaded_.begin() + static_cast<std::ptrdiff_t>(first));
        es_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploaded_.size() * stride), uploaded_.data(),
                        GL_DYNAMIC_DRAW);
        return;
    }
    ColouredVertex *held = uploaded_.data() + first;
    // Bytes are compared, so 0 and -0 count as different, which costs only a resend.
    if (std::memcmp(held, vertices.data(), vertices.size() * stride) == 0) return;
    // The copy must change together with the buffer, or a later comparison would skip vertices
    // that ES does not have.
    std::copy(vertices.begin(), vertices.end(), held);
    es_->BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * stride),
                       static_cast<GLsizeiptr>(vertices.size() * stride), vertices.data());
}

}  // namespace fixedgl
