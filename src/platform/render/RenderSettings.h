#pragma once
// Global render settings: the skybox material and the ambient light colour.
#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace engine::render {

struct RenderSettings {
    std::shared_ptr<Material> skybox;
    Color ambient{0.5f, 0.5f, 0.5f, 1};
};

RenderSettings& settings();

}  // namespace engine::render
