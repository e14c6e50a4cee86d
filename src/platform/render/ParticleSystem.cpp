/*
 * Simulates particles lazily: a frame adds its length to a backlog, which runs in equal steps when
 * the particles are read or the frame length changes. Each step moves and ages the live particles,
 * drops the expired ones, then emits new ones around the object or the camera. Random values come
 * from a seed kept in the component, so equal steps give equal particles.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace engine {

REGISTER_COMPONENT(ParticleSystem) {
    t.field("area", &ParticleSystem::area);
    t.field("velocity", &ParticleSystem::velocity);
    t.field("velocity_jitter", &ParticleSystem::velocity_jitter);
    t.field("rate", &ParticleSystem::rate);
    t.field("gravity", &ParticleSystem::gravity);
    t.field("lifetime", &ParticleSystem::lifetime);
    t.field("length", &ParticleSystem::length);
    t.field("width", &ParticleSystem::width);
    t.field("max_particles", &ParticleSystem::max_particles);
    t.field("color", &ParticleSystem::color);
    t.field("follow_camera", &ParticleSystem::follow_camera);
    t.field("puffs", &ParticleSystem::puffs);
    t.field("grow", &ParticleSystem::grow);
}

namespace {

// A small deterministic generator, so runs repeat exactly.
float next_signed(uint32_t& s) {
    // Xorshift never leaves a zero state, so the seed must start nonzero.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s & 0xffffff) / float(0xffffff) * 2.0f - 1.0f;
}

Vec3 emitter_centre(const ParticleSystem& ps) {
    if (ps.follow_camera && World::has_current()) {
        Camera* best = nullptr;
        for (Camera* c : World::current().active_components<Camera>())
            if (!best || c->depth >= best->depth) best = c;
        // The box's floor sits at the camera's height, and it is shifted forward so more of it
        // lies ahead than behind.
        if (best)
            return best->object().position() + Vec3(0, ps.area.y * 0.5f, 0) +
                   best->object().forward() * (ps.area.z * 0.3f);
    }
    return ps.object().position();
}

}  // namespace

int ParticleSystem::live_count() {
    catch_up();
    return int(particles_.size());
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() {
    catch_up();
    return particles_;
}

void ParticleSystem::on_disable() {
    particles_.clear();
    emit_carry_ = 0;
    pending_ = 0;
}

void ParticleSystem::frame() {
    float dt = float(time::delta());
    if (dt <= 0) return;
    // Run the backlog at its old step before changing it, so pending_ stays a whole number of
    // steps.
    if (pending_ > 0 && std::fabs(dt - step_) > 1e-6f) catch_up();
    step_ = dt;
    pending_ += dt;
}

void ParticleSystem::catch_up() {
    if (step_ <= 0) return;
    int steps = int(std::lround(pending_ / step_));
    pending_ = 0;
    // Anything emitted before the last lifetime (and its first-age spread) is
    // gone by now: only those last steps are simulated.
    int live_steps = int(std::ceil(std::max(lifetime, 0.0f) / step_)) + 1;
    // With lifetime 1.4 and step 0.25, live_steps is 7: a 10 second backlog of 40 steps restarts
    // empty and runs 7.
    if (steps > live_steps) {
        particles_.clear();
        emit_carry_ = 0;
        steps = live_steps;
    }
    for (int i = 0; i < steps; ++i) simulate(step_);
}

void ParticleSystem::simulate(float dt) {
    for (auto& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });

    // The fraction carries over: at 1.6 particles a step, the first emits 1 and keeps 0.6, the
    // next emits 2 and keeps 0.2.
    emit_carry_ += rate * dt;
    int n = int(emit_carry_);
    emit_carry_ -= float(n);
    Vec3 centre = emitter_centre(*this);
    // Particles over the cap are dropped, not postponed, since the carry has already been reduced.
    for (int i = 0; i < n && int(particles_.size()) < max_particles; ++i) {
        Vec3 offset(next_signed(seed_) * area.x * 0.5f, next_signed(seed_) * area.y * 0.5f,
                    next_signed(seed_) * area.z * 0.5f);
        Vec3 jitter(next_signed(seed_) * velocity_jitter.x, next_signed(seed_) * velocity_jitter.y,
                    next_signed(seed_) * velocity_jitter.z);
        // Spread first ages so a fresh shower does not fall as one sheet.
        float age = (next_signed(seed_) * 0.5f + 0.5f) * lifetime * 0.25f;
        particles_.push_back({centre + offset, velocity + jitter, age});
    }
}

}  // namespace engine
