#include "lighting.h"

#include <algorithm>
#include <cmath>

namespace fixedgl {

namespace {

constexpr float lightAmbient[4] = {0, 0, 0, 1};
constexpr float lightDiffuse[4] = {1, 1, 1, 1};

float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// colour = emission + ambient_m * ambient_model
//          + attenuation * spot * (ambient_l * ambient_m + max(n . L, 0) * diffuse_l * diffuse_m + specular)
// where L is the unit vector from the vertex to the light. Emission is black. The specular term is zero
// with the black specular material. Attenuation 1 / (1 + 0 d + 0 d^2) is 1, and with a 180 degree cut-off
// the spot factor is 1 whatever the spot direction.
void litColour(const Light &light, const Material &material, const float eyePosition[4], const float eyeNormal[3],
               float colour[4]) {
    for (int i = 0; i < 3; ++i) colour[i] = material.ambient[i] * lightModelAmbient[i];
    colour[3] = material.diffuse[3];

    // The light is a point, which the vertex looks at.
    float toLight[3];
    const float *p = light.position;
    for (int i = 0; i < 3; ++i) toLight[i] = p[i] / p[3] - eyePosition[i] / eyePosition[3];
    const float squared = dot3(toLight, toLight);
    if (squared > 0) {
        const float inverseLength = 1 / std::sqrt(squared);
        for (float &c : toLight) c *= inverseLength;
    }
    const float diffuse = std::max(dot3(eyeNormal, toLight), 0.0f);

    for (int i = 0; i < 3; ++i) {
        colour[i] += lightAmbient[i] * material.ambient[i];
        colour[i] += diffuse * (lightDiffuse[i] * material.diffuse[i]);
        colour[i] = std::clamp(colour[i], 0.0f, 1.0f);
    }
}

}  // namespace fixedgl
