#pragma once
// Terrain: a heightfield with texture layers that the game can replace.
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace engine {

struct TerrainLayer {
    std::shared_ptr<Texture> texture;
    Vec2 tile_size{15, 15};  // the default tiling
};

class Terrain : public Component {
public:
    std::vector<std::shared_ptr<Texture>> layer_textures;  // as the scene sets them
    const std::vector<TerrainLayer>& layers() const { return layers_; }
    void set_layers(std::vector<TerrainLayer> layers) { layers_ = std::move(layers); }

protected:
    std::vector<TerrainLayer> layers_;
};

}  // namespace engine
