#pragma once
// Particles emitted in a box around the object (rain, dust, spray, smoke),
// drawn as soft-sided streaks along their velocity or as soft round puffs
// that face the camera and grow as they age. Emission runs while the component is active;
// live particles stop and vanish when it is switched off. Particles are only
// looked at when drawn, so frames just count time and the particles catch up
// when they are read: a run without a renderer never moves them.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class ParticleSystem : public Component {
public:
    Vec3 area{40, 0, 40};      // emission box around the object (full sizes)
    Vec3 velocity{0, -18, 0};  // world units per second
    Vec3 velocity_jitter{0.5f, 2, 0.5f};
    float gravity = 0;      // pulls live particles down, m/s^2 (spray arcs, rain does not)
    float rate = 600;       // particles per second
    float lifetime = 1.4f;  // seconds
    float length = 0.6f;    // streak length
    float width = 0.045f;
    int max_particles = 1500;
    bool puffs = false;  // round puffs `width` across (else streaks)
    float grow = 1;      // a puff's size at the end of its life against its start
    Color color{0.75f, 0.82f, 0.95f, 0.45f};
    // Follow the active camera (rain around the player) instead of the object.
    bool follow_camera = false;

    int live_count();
    void frame() override;
    void on_disable() override;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
    };
    const std::vector<Particle>& particles();

private:
    void catch_up();
    void simulate(float dt);
    float pending_ = 0;  // frame time not simulated yet, in steps of step_
    float step_ = 0;
    std::vector<Particle> particles_;
    float emit_carry_ = 0;
    uint32_t seed_ = 12345;
};

}  // namespace engine
