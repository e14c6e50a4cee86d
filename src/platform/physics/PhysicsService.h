#pragma once
// The physics service: rigid bodies, colliders, trigger volumes and contact
// reports on Bullet. Add it to an Engine; it follows the components of the
// running world from then on.
#include <memory>

#include "platform/core/Service.h"

namespace engine {

std::unique_ptr<Service> make_physics_service();

}  // namespace engine
