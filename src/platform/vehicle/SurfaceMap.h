#pragma once
// Where the ground is firm (roads, yards) and where it is soft (grass,
// fields): on soft ground a vehicle's engine takes it only to a share of its
// top speed, and the ground holds it back above that. It sits on the ground
// object; with none, all ground is firm.
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class SurfaceMap : public Component {
public:
    // Firm rectangles on the ground plane, four numbers each: x1, z1, x2, z2.
    std::vector<float> firm;
    float soft_speed_share = 0.8f;

    bool firm_at(float x, float z) const;
    void wake() override;
};

namespace vehicle {
// The share of its top speed a vehicle reaches at `at`: 1 on firm ground.
float ground_speed_share(Vec3 at);
}  // namespace vehicle

}  // namespace engine
