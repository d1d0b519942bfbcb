// The OpenGL ES 2.0 side of the layer: clears, the viewport, and triangles already lit, drawn by one
// program that transforms each vertex by the model-view-projection matrix and gives it its colour.
//
// In the browser every ES call is a WebGL call, each a trip through the browser's command buffer to its
// GPU process. The renderer owns the ES context's state, so it sends only what changes: the program, the
// buffer and the vertex layout once, the clear colour, depth test and matrix when they differ from what
// ES has, and vertices only where they differ from what the buffer holds. A program that draws the same
// frame again costs a clear and its draws.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "fixedgl.h"

namespace fixedgl {

struct ColouredVertex {
    float position[4];  // object coordinates
    float colour[4];
};

class Es2Renderer {
public:
    // Loads the ES entry points and builds the program on the current ES context; null after a failure
    // has been reported.
    static std::unique_ptr<Es2Renderer> create(ProcLoader load);
    ~Es2Renderer();
    Es2Renderer(const Es2Renderer &) = delete;
    Es2Renderer &operator=(const Es2Renderer &) = delete;

    // Sends the viewport (x, y, width, height), its size first brought within ES's largest, as ES would
    // bring it, so that the layer knows it without asking ES.
    void setViewport(int viewport[4]);
    void getViewport(int viewport[4]);
    void clear(bool colour, bool depth, const float clearColour[4]);
    // Draws triangles (three vertices each) with depth test (GL_LESS) on or off.
    void drawTriangles(const float modelViewProjection[16], const std::vector<ColouredVertex> &vertices,
                       bool depthTest);

private:
    struct Functions;
    Es2Renderer();
    bool build();

    // Puts the vertices in the buffer from the given vertex on, sending only what differs from what it
    // holds (a copy is kept in uploaded_).
    void upload(const std::vector<ColouredVertex> &vertices, size_t first);

    std::unique_ptr<Functions> es_;
    unsigned program_ = 0, buffer_ = 0;
    int modelViewProjection_ = -1;
    int largestViewport_[2] = {};

    // What ES has now; the flags say whether it is known yet.
    bool clearColourKnown_ = false, depthTestKnown_ = false, matrixKnown_ = false;
    std::array<float, 4> clearColour_{};
    bool depthTest_ = false;
    std::array<float, 16> matrix_{};
    std::vector<ColouredVertex> uploaded_;
    // Each draw since the last clear takes the next vertices of the buffer, so that a frame drawn again
    // finds its vertices where they were.
    size_t nextVertex_ = 0;
};

}  // namespace fixedgl
