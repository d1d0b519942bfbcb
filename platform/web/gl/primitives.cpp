/*
 * Turns one primitive's lit vertices into a triangle list, each quad in a single colour already
 * rounded to 8-bit steps.
 */
#include "primitives.h"

#include <algorithm>
#include <cmath>

namespace fixedgl {

// Halves round away from zero: 0.5 gives 127.5, then 128 / 255, about 0.502.
float toColourBuffer(float channel) { return static_cast<float>(std::lround(channel * 255)) / 255; }

void appendFlatTriangles(GLenum primitive, const std::vector<ColouredVertex> &vertices,
                         std::vector<ColouredVertex> &triangles) {
    const size_t count = vertices.size(), step = primitive == GL_QUADS ? 4 : 2;
    // Written as first + 3, since count - 3 would wrap around for fewer than three vertices. Six
    // or seven strip vertices both give quads at 0 and 2.
    for (size_t first = 0; first + 3 < count; first += step) {
        // The quad's corners in order around it. Its provoking vertex is the fourth given, in both.
        const size_t corners[4] = {first, first + 1, primitive == GL_QUADS ? first + 2 : first + 3,
                                   primitive == GL_QUADS ? first + 3 : first + 2};
        const float *provoking = vertices[first + 3].colour;
        float colour[4];
        for (int i = 0; i < 4; ++i) colour[i] = toColourBuffer(provoking[i]);
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            ColouredVertex vertex = vertices[corners[corner]];
            std::copy(colour, colour + 4, vertex.colour);
            triangles.push_back(vertex);
        }
    }
}

}  // namespace fixedgl
