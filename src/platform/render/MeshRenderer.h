#pragma once
// Draws a mesh with a material at its object's pose.
//
// Mesh names (letter case ignored) are the built-in low-poly primitives, all
// centred on the object's origin and 1 unit across:
//   "cube"      1 x 1 x 1
//   "sphere"    diameter 1
//   "cylinder"  diameter 1, height 1, along Y
//   "cone"      base diameter 1 at y = -0.5, tip at y = +0.5
//   "plane"     1 x 1 in XZ, facing +Y (also "quad")
//   "ring"      torus in the XY plane, outer diameter 1, tube diameter 0.16:
//               drive through it along Z (checkpoint rings)
//   "arrow"     pointing along +Z, 1 long
//   "wheel"     tyre along the X axis, diameter 1, width 0.4, light hub
//               (the tyre is darkened, the hub takes the material colour)
// or a glTF 2.0 file under assets/models ("tree.gltf", "barn.glb"); its own
// material colours multiply the material's. Transparent materials (colour
// alpha < 1) draw after the opaque ones, farthest first.
#include <memory>
#include <string>

#include "platform/assets/Material.h"
#include "platform/scene/Component.h"

namespace engine {

namespace render {
struct MeshData;
}

class MeshRenderer : public Component {
public:
    std::string mesh = "cube";
    std::shared_ptr<Material> material;  // none: plain white
    // Texture repeats across the mesh: tiling along u, tiling_v along v
    // (0: the same as tiling), e.g. a long road plane repeats along its length.
    float tiling = 1;
    float tiling_v = 0;

    // The mesh for the current name, looked up again only when it changes.
    const std::shared_ptr<render::MeshData>& mesh_data() const;

private:
    mutable std::string resolved_name_;
    mutable std::shared_ptr<render::MeshData> resolved_;
    mutable bool resolved_once_ = false;
};

}  // namespace engine
