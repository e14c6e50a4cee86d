#pragma once
// Placing the player for scripts and the bot.
#include <string>

#include "platform/math/Math.h"

namespace engine {
class GameObject;
}

namespace engine::vehicle {

// The object of the active, enabled player vehicle (a VehicleController with
// `player` set), or null.
GameObject* player_vehicle();
// The on-foot walker while one is active and not frozen, or null.
GameObject* player_walker();
// What the player moves now: the walker while on foot, else the vehicle.
GameObject* player_object();

// Puts the player's object at the marker's position, keeping its heading,
// upright and at rest; a towed car or trailer and the cargo on it come along
// at their offsets. False with `err` set (and one log line) when there is no
// player or the position is not finite or too far out.
bool teleport_player(const GameObject& marker, std::string& err);
bool teleport_player_to(Vec3 position, std::string& err);

}  // namespace engine::vehicle
