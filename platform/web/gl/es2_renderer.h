// The OpenGL ES 2.0 side of the layer: clears, the viewport, and triangles already lit, drawn by one
// program that transforms each vertex by the model-view-projection matrix and gives it its colour.
#pragma once

#include <memory>
#include <vector>

#include "fixedgl.h"

namespace fixedgl {

struct ColouredVertex {
    float position[4];   // object coordinates
    float colour[4];
};

class Es2Renderer {
public:
    // Loads the ES entry points and builds the program on the current ES context; null after a failure
    // has been reported.
    static std::unique_ptr<Es2Renderer> Create(ProcLoader load);
    ~Es2Renderer();
    Es2Renderer(const Es2Renderer &) = delete;
    Es2Renderer &operator=(const Es2Renderer &) = delete;

    void Viewport(int x, int y, int width, int height);
    void GetViewport(int viewport[4]);
    void Clear(bool colour, bool depth, const float clearColour[4]);
    // Draws triangles (three vertices each) with depth test (GL_LESS) on or off.
    void DrawTriangles(const float modelViewProjection[16], const std::vector<ColouredVertex> &vertices,
                       bool depthTest);

private:
    struct Functions;
    Es2Renderer();
    bool Build();

    std::unique_ptr<Functions> es_;
    unsigned program_ = 0, buffer_ = 0;
    int modelViewProjection_ = -1;
};

}  // namespace fixedgl
