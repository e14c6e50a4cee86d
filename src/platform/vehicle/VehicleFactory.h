#pragma once
// Vehicles built in code, the same way the scenes build them: a tractor, a
// towed car, a cargo trailer with a bed, loose cargo and the walker. Tests,
// the benchmark and tools use them. Every object's origin is on the ground
// under its middle, facing +z.
#include <string>

#include "platform/math/Math.h"

namespace engine {
class GameObject;
}

namespace engine::vehicle {

// Tractor `preset` (0..2) as the gameplay scene has it, from its rig in
// data/rigs/tractors.json: four wheels (front ones steer), a DriveCamera and
// a hitch at tractor_hitch(). Null, with one error line, when the rig cannot
// be built.
GameObject* build_tractor(const std::string& name, int preset, Vec3 position, float yaw_degrees = 0);
// A car on free wheels, joined to the tractor's hitch and placed behind it.
GameObject* build_towed_car(const std::string& name, GameObject& tractor);
// A two-wheeled trailer with a flat bed and a low rim, joined behind the tractor.
GameObject* build_cargo_trailer(const std::string& name, GameObject& tractor);
// Where loose cargo rests on a trailer's bed, in the trailer's frame.
Vec3 trailer_bed_point(float x, float z);
GameObject* build_cargo(const std::string& name, Vec3 position, Vec3 size = Vec3(0.6f), float mass = 60.0f);
GameObject* build_walker(const std::string& name, Vec3 position);

// Where towed bodies hang on every tractor, in the tractor's frame (the rig file's "hitch").
Vec3 tractor_hitch();

}  // namespace engine::vehicle
