/*
 * Holds the spray emitter at rate zero and opens it for a timed burst when a rigid body enters.
 * Waking stores the emitter's rate, entering restores it and starts the countdown, and the frame
 * hook shuts it when the time runs out.
 */
#include "platform/vehicle/Splash.h"

#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

namespace engine {

void Splash::wake() {
    if (!spray) {
        log::error("Splash on " + object().path() + ": spray is not set");
        return;
    }
    burst_rate_ = spray->rate;
    spray->rate = 0;
}

void Splash::trigger_enter(GameObject& other) {
    // Without a spray emitter the sound is left out too.
    if (!spray || !other.get_component<RigidBody>()) return;
    Vec3 at = other.position();
    spray->object().set_position(Vec3(at.x, surface, at.z));
    spray->object().set_active(true);
    spray->rate = burst_rate_;
    // Set afresh, not added up: a second body during a burst moves the spray and restarts the full
    // time.
    left_ = seconds;
    if (auto* sound = object().get_component<AudioSource>()) sound->play_one_shot(sound->clip);
}

void Splash::frame() {
    if (left_ <= 0 || !spray) return;
    left_ -= float(time::delta());
    if (left_ <= 0) spray->rate = 0;  // the drops in the air fall back on their own
}

REGISTER_COMPONENT(Splash) {
    t.field("spray", &Splash::spray);
    t.field("surface", &Splash::surface);
    t.field("seconds", &Splash::seconds);
}

}  // namespace engine
