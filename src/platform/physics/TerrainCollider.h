#pragma once
// The ground of a Terrain: a heightfield with the terrain's heights. Without a
// terrain reference it uses the Terrain on its own object.
#include "platform/assets/Terrain.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Ref.h"

namespace engine {

class TerrainCollider : public Collider {
public:
    Ref<Terrain> terrain;
};

}  // namespace engine
