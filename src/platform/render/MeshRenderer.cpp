/*
 * Registers the component's fields and resolves its mesh name lazily, on the first read after the
 * name changes.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/assets/Mesh.h"
#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(MeshRenderer) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("material", &MeshRenderer::material);
    t.field("tiling", &MeshRenderer::tiling);
    t.field("tiling_v", &MeshRenderer::tiling_v);
}

const std::shared_ptr<render::MeshData>& MeshRenderer::mesh_data() const {
    // Without the flag, an empty name would match the initial resolved_name_ and never be looked
    // up.
    if (!resolved_once_ || resolved_name_ != mesh) {
        resolved_ = render::find_mesh(mesh);
        resolved_name_ = mesh;
        resolved_once_ = true;
    }
    return resolved_;
}

}  // namespace engine
