// OpenGL 1.1's lighting of one vertex by light 0, one-sided, with the light and material this layer
// supports: light 0 with black ambient, white diffuse and specular light, no attenuation and a spot
// cut-off of 180 degrees; the material's emission and specular colour black, its ambient and diffuse
// colours set by colour material. Only the position and the spot direction of the light can be given
// (glLightfv); nothing can change the other values, so they are constants here.
#pragma once

namespace fixedgl {

struct Light {
    bool enabled = false;
    float position[4] = {0, 0, 1, 0};     // eye coordinates
    float spotDirection[3] = {0, 0, -1};  // eye coordinates
};

struct Material {
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
};

// The global ambient light of OpenGL's light model.
constexpr float lightModelAmbient[4] = {0.2f, 0.2f, 0.2f, 1};

// The colour of a vertex at eyePosition with the eye-space normal eyeNormal, lit by light, which is on and
// positional (w != 0): the layer draws nothing in another state (immediate.cpp). Each channel is clamped to
// [0, 1]. With two-sided lighting off, front and back faces alike take this front colour, computed with the
// normal as it is.
void litColour(const Light &light, const Material &material, const float eyePosition[4], const float eyeNormal[3],
               float colour[4]);

}  // namespace fixedgl
