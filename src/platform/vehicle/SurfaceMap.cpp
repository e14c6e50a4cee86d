/*
 * Tests ground points against a flat list of firm rectangles and turns the answer into a speed
 * share for vehicles.
 */
#include "platform/vehicle/SurfaceMap.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace engine {

// Each four numbers are two opposite corners, x then z, in either order, edges included: 4, 0, -2,
// 6 covers x -2 to 4 and z 0 to 6. An empty list makes every point soft.
bool SurfaceMap::firm_at(float x, float z) const {
    for (size_t i = 0; i + 3 < firm.size(); i += 4) {
        const float x1 = std::min(firm[i], firm[i + 2]), x2 = std::max(firm[i], firm[i + 2]);
        const float z1 = std::min(firm[i + 1], firm[i + 3]), z2 = std::max(firm[i + 1], firm[i + 3]);
        if (x >= x1 && x <= x2 && z >= z1 && z <= z2) return true;
    }
    return false;
}

void SurfaceMap::wake() {
    if (firm.size() % 4 != 0)
        log::error("SurfaceMap on " + object().path() + ": firm has " + std::to_string(firm.size()) +
                   " numbers, not four per rectangle; the last " + std::to_string(firm.size() % 4) +
                   " are left out");
}

namespace vehicle {

// The first active map that does not hold the point as firm decides, so full speed needs firm
// ground in each map, or no map at all. The clamp keeps a soft share of zero from stopping
// vehicles dead.
float ground_speed_share(Vec3 at) {
    for (SurfaceMap* map : World::current().active_components<SurfaceMap>())
        if (!map->firm_at(at.x, at.z)) return std::clamp(map->soft_speed_share, 0.1f, 1.0f);
    return 1.0f;
}

}  // namespace vehicle

REGISTER_COMPONENT(SurfaceMap) {
    t.field("firm", &SurfaceMap::firm);
    t.field("soft_speed_share", &SurfaceMap::soft_speed_share);
}

}  // namespace engine
