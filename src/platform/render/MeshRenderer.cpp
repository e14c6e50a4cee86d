#include "platform/render/MeshRenderer.h"

#include "platform/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(MeshRenderer) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("material", &MeshRenderer::material);
    t.field("tiling", &MeshRenderer::tiling);
    t.field("tiling_v", &MeshRenderer::tiling_v);
}

}  // namespace engine
