/*
 * Registers the terrain's scene fields and turns the scene's textures into layers on waking.
 */
#include "platform/assets/Terrain.h"

#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(Terrain) {
    t.field("layer_textures", &Terrain::layer_textures);
    t.field("size", &Terrain::size).range(0, 1e5);
    t.field("resolution", &Terrain::resolution).range(2, 4097);
    t.field("heightmap", &Terrain::heightmap);
}

void Terrain::wake() {
    // Layers set before waking win over the scene's textures, and waking again adds no duplicates.
    if (!layers_.empty()) return;
    for (auto& tex : layer_textures)
        if (tex) layers_.push_back({tex, Vec2{15, 15}});
}

}  // namespace engine
