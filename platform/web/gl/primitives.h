// Primitive assembly for what the layer draws: flat-shaded quads and quad strips, cut into the triangles ES
// draws, each vertex carrying the colour of the quad's provoking vertex as the colour buffer holds it.
#pragma once

#include <GL/gl.h>

#include <vector>

#include "es2_renderer.h"

namespace fixedgl {

// A colour channel in [0, 1] as the colour buffer holds it: the canvas (and the program's pixel format) has
// 8 bits a channel, and OpenGL converts a colour to it by rounding c * 255 to the nearest integer.
float toColourBuffer(float channel);

// Appends the triangles of a GL_QUADS or GL_QUAD_STRIP primitive with these vertices (lit) to triangles.
// OpenGL's quads: vertices 4i+1 to 4i+4 (counting from 1), coloured by the last. A quad strip's quad i:
// vertices 2i-1, 2i, 2i+2, 2i+1 around it, coloured by vertex 2i+2. Each quad is two triangles sharing its
// first vertex; every one of its six vertices takes the provoking vertex's colour, rounded (toColourBuffer),
// so nothing depends on ES's provoking-vertex convention, its interpolation or its precision. Left-over
// vertices draw nothing.
void appendFlatTriangles(GLenum primitive, const std::vector<ColouredVertex> &vertices,
                         std::vector<ColouredVertex> &triangles);

}  // namespace fixedgl
