#pragma once
// Global render settings: the skybox material and the ambient light colour.
// The sky is drawn from the skybox material: its texture when it has one
// (wrapped around the horizon, top row at the zenith), otherwise a gradient
// from its colour at the zenith to a lighter horizon.
#include <memory>

#include "platform/assets/Material.h"
#include "platform/math/Math.h"

namespace engine::render {

struct RenderSettings {
    std::shared_ptr<Material> skybox;
    Color ambient{0.5f, 0.5f, 0.5f, 1};
    // Distance fog, blending towards the sky's horizon colour (or fog_color
    // when there is no skybox).
    bool fog = true;
    Color fog_color{0.72f, 0.80f, 0.88f, 1};
    float fog_start = 60;
    float fog_end = 420;
    // The sun casts shadows from opaque meshes within shadow_distance of the
    // camera.
    bool shadows = true;
    float shadow_distance = 45;
};

RenderSettings& settings();

}  // namespace engine::render
