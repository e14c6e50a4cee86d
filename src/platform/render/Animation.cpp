/*
 * Plays position and rotation keys onto the object's local transform. Enabling rewinds and applies
 * the first pose; each frame advances the clock, wraps it if looping, and calls sample, which
 * blends the two keys found by locate. Each track is spread evenly over the duration, so their key
 * counts may differ.
 */
#include "platform/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

namespace engine {

REGISTER_COMPONENT(Animation) {
    t.field("positions", &Animation::positions);
    t.field("rotations", &Animation::rotations);
    t.field("duration", &Animation::duration);
    t.field("loop", &Animation::loop);
}

namespace {

// Key index and blend for time t over evenly spaced keys.
void locate(size_t keys, float t, float duration, size_t& k, float& f) {
    if (keys < 2 || duration <= 0) {
        k = 0;
        f = 0;
        return;
    }
    float x = std::clamp(t / duration, 0.0f, 1.0f) * float(keys - 1);
    // Stopping at keys - 2 keeps k + 1 valid: 3 keys at the end give x = 2, k = 1, f = 1.
    k = std::min(size_t(x), keys - 2);
    f = x - float(k);
}

}  // namespace

void Animation::on_enable() {
    time_ = 0;
    sample(0);
}

void Animation::frame() {
    time_ += float(time::delta());
    float t = time_;
    // Only the local copy wraps; time_ keeps counting.
    if (loop && duration > 0) t = std::fmod(time_, duration);
    sample(t);
}

void Animation::sample(float t) {
    size_t k;
    float f;
    if (!positions.empty()) {
        locate(positions.size(), t, duration, k, f);
        Vec3 p = positions.size() == 1 ? positions[0] : glm::mix(positions[k], positions[k + 1], f);
        object().set_local_position(p);
    }
    if (!rotations.empty()) {
        locate(rotations.size(), t, duration, k, f);
        Quat q = rotations.size() == 1
                     ? euler_to_quat(rotations[0])
                     : glm::slerp(euler_to_quat(rotations[k]), euler_to_quat(rotations[k + 1]), f);
        object().set_local_rotation(q);
    }
}

}  // namespace engine
