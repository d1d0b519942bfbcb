// The state of one OpenGL 1.1 context of the layer, and the context the GL calls work on.
#pragma once

#include <GL/gl.h>

#include <memory>
#include <vector>

#include "es2_renderer.h"
#include "fixedgl.h"
#include "lighting.h"
#include "matrix.h"

namespace fixedgl {

// Each stack holds at least one matrix; its top is the current one. OpenGL's least depths.
constexpr size_t modelViewStackDepth = 32, projectionStackDepth = 2;

// Everything a frame needs is reserved when the context is made, for a frame as large as the program's
// (about twice its 18 vertices): a frame allocates nothing, and a larger one grows the vectors once.
constexpr size_t verticesReserved = 64;

struct Context {
    Context() {
        modelView.reserve(modelViewStackDepth);
        projection.reserve(projectionStackDepth);
        vertices.reserve(verticesReserved);
        triangles.reserve(verticesReserved * 3);  // a quad strip's two vertices a quad give six
    }

    ProcLoader load = nullptr;
    bool madeCurrent = false;
    std::unique_ptr<Es2Renderer> es;  // null if ES could not give what the layer needs

    GLenum matrixMode = GL_MODELVIEW;
    std::vector<Matrix> modelView{Matrix::identity()}, projection{Matrix::identity()};
    GLint viewport[4] = {};

    GLfloat clearColour[4] = {0, 0, 0, 0};
    GLfloat currentColour[4] = {1, 1, 1, 1};
    bool depthTest = false, lighting = false, colourMaterial = false;
    Light light0;
    Material material;
    GLenum shadeModel = GL_SMOOTH;

    // Between glBegin and glEnd: the primitive and its vertices, lit as they came. A primitive the layer
    // does not draw is still bracketed, its vertices dropped.
    bool insideBeginEnd = false;
    GLenum primitive = 0;
    bool drawsPrimitive = false;
    GLfloat eyeNormal[3] = {};  // the current normal in eye space, for the whole primitive
    std::vector<ColouredVertex> vertices;
    std::vector<ColouredVertex> triangles;  // what glEnd hands to ES

    // The stack the matrix calls work on; null under a matrix mode the layer does not implement, whose
    // stack it does not have: matrix calls then do nothing until the next glMatrixMode.
    std::vector<Matrix> *currentStack() {
        return matrixMode == GL_MODELVIEW ? &modelView : matrixMode == GL_PROJECTION ? &projection : nullptr;
    }
};

// The current context, or null.
Context *current();
// The current context if the call may change or query state there: OpenGL ignores such calls between
// glBegin and glEnd, and all calls without a current context.
Context *currentOutsideBeginEnd();

}  // namespace fixedgl
