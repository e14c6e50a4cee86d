#pragma once
// Replaces the terrain's texture layers with this list, at start.
#include <memory>
#include <vector>

#include "platform/assets/Material.h"
#include "platform/assets/Terrain.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class check : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Texture>> tex2;
    engine::Ref<engine::Terrain> Terrainn;

    void start() override;
};
