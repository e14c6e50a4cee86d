/*
 * Remembers the body's velocity at the last two physics steps and, on a new contact, turns the
 * speed between the two objects into the volume of one knock. It needs a rigid body and an audio
 * source with a clip on the same object.
 */
#include "platform/vehicle/ImpactSound.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

namespace engine {

REGISTER_COMPONENT(ImpactSound) {
    t.field("min_speed", &ImpactSound::min_speed);
    t.field("full_speed", &ImpactSound::full_speed);
    t.field("gap", &ImpactSound::gap);
}

void ImpactSound::fixed_step() {
    auto* body = object().get_component<RigidBody>();
    before_ = velocity_;
    velocity_ = body ? body->velocity() : Vec3(0);
}

void ImpactSound::collision_enter(GameObject& other) {
    auto* source = object().get_component<AudioSource>();
    if (!object().get_component<RigidBody>() || !source || !source->clip) return;
    const auto* other_body = other.get_component<RigidBody>();
    const Vec3 theirs = other_body ? other_body->velocity() : Vec3(0);
    const float speed = std::max(glm::length(velocity_ - theirs), glm::length(before_ - theirs));
    const double now = time::game_time();
    if (speed < min_speed || now - last_ < double(gap)) return;
    // Only a knock that sounds starts the gap; contacts that are too slow leave it alone.
    last_ = now;
    const float volume = source->volume;
    // At 2.5 m/s with a full speed of 5 the factor is 0.5, and it never drops below 0.2. The
    // source's own volume is put back afterwards, or each knock would scale the last one's result.
    source->volume = volume * std::clamp(speed / std::max(full_speed, min_speed), 0.2f, 1.0f);
    source->play_one_shot(source->clip);
    source->volume = volume;
}

}  // namespace engine
