#pragma once
// Cargo riding: a loose load that rests on a carrier (a trailer's bed) rides
// with it. Its shape and mass join the carrier's body at the pose it has now,
// it meets trigger volumes only, and its object follows the carrier, until it
// is freed (or code moves it, or either body changes). The rule sits on the
// physics world as its ride rule, made with the first ride.
namespace engine {
class RigidBody;
}

namespace engine::vehicle {

// False when either is no free body, they are the same, or the load carries
// loads itself.
bool start_riding(const RigidBody& load, const RigidBody& carrier);
// The riding load as a free body again, with the carrier's velocity at its point.
void stop_riding(const RigidBody& load);
bool riding(const RigidBody& load);

}  // namespace engine::vehicle
