#pragma once
// What one camera draws, as plain data: its meshes culled against the view,
// sorted into an opaque pass (runs that share a draw call, nearest run
// first) and a transparent pass (farthest first), and the order of the
// passes. The renderer submits it to GL; tests read it without a window.
#include <cstddef>
#include <vector>

#include "platform/assets/Material.h"
#include "platform/assets/Mesh.h"
#include "platform/math/Math.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::render {

struct Frustum {
    Vec4 planes[6];
    // Whether any of the sphere at `c` with radius `r` is inside.
    bool sees(Vec3 c, float r) const;
    static Frustum of(const Mat4& view_proj);
};

// One mesh at its pose.
struct DrawItem {
    const MeshData* mesh;
    const Material* material;  // null: plain white
    Mat4 model;
    glm::mat3 normal;  // inverse transpose of model
    Vec2 tiling;
    Vec3 centre;
    float radius;
    float distance;  // from the eye to the centre
    float fade = 1;  // times the material's alpha: near_fade
    bool transparent() const { return material && material->color.a < 0.999f; }
    // Drawn in one call with `o`: the same mesh, material (so texture), tiling and fade.
    bool batches_with(const DrawItem& o) const {
        return mesh == o.mesh && material == o.material && tiling == o.tiling && fade == o.fade;
    }
};

// Items in drawing order; each run of items that batch together is one call.
struct MeshPass {
    std::vector<DrawItem> items;
    struct Run {
        std::size_t begin, end;
    };
    std::vector<Run> runs;
};

// Near to far, so a software rasteriser's depth test skips hidden pixels:
// opaque meshes, the terrain under them, the sky in what is left, then
// transparent meshes and particles over it all.
enum class Pass { Opaque, Terrain, Sky, Transparent, Particles };

struct DrawView {
    Mat4 view_proj{1.0f};
    Vec3 eye{0};
    float pixels_per_unit = 1;  // pixels one unit spans at unit distance
    float coarse_below_px = 0;  // a mesh covering fewer pixels takes its coarse shape
    bool sky = false;           // the camera clears to the skybox
};

struct DrawList {
    DrawView view;
    Frustum frustum;
    std::vector<DrawItem> all;  // every mesh before culling: the sun's shadow sees more
    MeshPass opaque, transparent;
    std::vector<Pass> passes;
    int culled = 0;  // meshes outside the view
};

// How much of a near-fading material's alpha is left `distance` metres from
// the eye: none inside a third of `near_fade`, all beyond it.
float near_fade(float near_fade, float distance);
// The view of `cam` on a `width` x `height` target at the current graphics level.
DrawView view_of(const Camera& cam, int width, int height, bool sky);
// The active mesh renderers of `world` as `view` sees them.
DrawList build_draw_list(World& world, const DrawView& view);
// The meshes that cast the sun's shadow: opaque ones within `reach` of
// `focus` that the light's frustum sees, grouped by mesh.
std::vector<const DrawItem*> shadow_casters(const std::vector<DrawItem>& all, Vec3 focus, float reach,
                                            const Frustum& light);

}  // namespace engine::render
