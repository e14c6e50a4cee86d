#pragma once
// Terrain: a heightfield with texture layers that the game can replace.
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Material.h"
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

    // Shape. The object's position is the terrain's corner (smallest x and z);
    // heights run from the object's y up to y + size.y.
    Vec3 size{500, 30, 500};
    int resolution = 129;   // height samples per side
    std::string heightmap;  // "" flat, "hills" or "hills:SEED", else a grayscale image under assets/
    // resolution * resolution samples in 0..1, row by row along z (index z * resolution + x).
    // Built from `heightmap` on first use.
    const std::vector<float>& heights() const;
    // Samples built in code (tests, tools); the resolution follows the count.
    void set_heights(std::vector<float> samples, int samples_per_side);
    // World height of the ground at world x, z (bilinear); the edge height outside.
    float height_at(float x, float z) const;
    bool contains(float x, float z) const;

    // Layers start as the scene's layer_textures with the default tiling.
    void wake() override;

protected:
    std::vector<TerrainLayer> layers_;
    mutable std::vector<float> heights_;
    mutable std::string heights_source_;  // heightmap and resolution the samples were built from
};

}  // namespace engine
