/*
 * Keeps one cleaned input per source and merges them on request. Setting a source replaces its
 * whole entry, which stays in force until it is set again or cleared, so a source that goes quiet
 * has to be cleared. The table lives in the engine context, so all callers under one context share
 * it.
 */
#include "platform/vehicle/DriveInput.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/EngineContext.h"
#include "platform/vehicle/SteeringFilter.h"

namespace engine::vehicle {

namespace {

constexpr size_t kSources = size_t(InputSource::Count);
struct Inputs {
    std::array<DriveInput, kSources> by_source{};
};
std::array<DriveInput, kSources>& inputs() { return EngineContext::current().state<Inputs>().by_source; }

// The finite test is needed because clamp lets NaN through, and a NaN kept here would spoil the
// comparisons in stronger.
float clean(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

// The value with the larger magnitude; the earlier source wins a tie.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Beyond a quarter turn a wheel angle means nothing; a bad value steers straight.
std::optional<float> clean_angle(std::optional<float> degrees) {
    if (!degrees) return std::nullopt;
    return clean(*degrees, -90, 90);
}

// A given angle beats none, even at 0 degrees, so a centred slider still counts as steering by
// angle.
std::optional<float> stronger(std::optional<float> a, std::optional<float> b) {
    if (!a || !b) return a ? a : b;
    return stronger(*a, *b);
}

}  // namespace

void set_input(InputSource src, const DriveInput& in) {
    size_t i = size_t(src);
    if (i >= kSources) return;
    inputs()[i] = {clean(in.throttle, -1, 1),
                   clean(in.steer, -1, 1),
                   clean(in.brake, 0, 1),
                   in.hard_pedal,
                   Vec2(clean(in.walk.x, -1, 1), clean(in.walk.y, -1, 1)),
                   clean_angle(in.steer_angle)};
}

void clear_input(InputSource src) {
    size_t i = size_t(src);
    if (i < kSources) inputs()[i] = DriveInput{};
}

DriveInput input_of(InputSource src) {
    size_t i = size_t(src);
    return i < kSources ? inputs()[i] : DriveInput{};
}

// Axes are merged separately, so throttle may come from one source and steer from another.
// Keyboard steer -1 against gamepad 1 gives -1, as the keyboard comes first. A tilt of 0.56 counts
// as (0.56 - 0.12) / 0.88 = 0.5.
DriveInput combined_input() {
    DriveInput out;
    const auto& all = inputs();
    for (size_t i = 0; i < kSources; ++i) {
        const DriveInput& in = all[i];
        // A phone is never held quite level: small tilts do not steer.
        float steer = InputSource(i) == InputSource::Tilt ? tilt_steer(in.steer) : in.steer;
        out.throttle = stronger(out.throttle, in.throttle);
        out.steer = stronger(out.steer, steer);
        out.steer_angle = stronger(out.steer_angle, in.steer_angle);
        out.brake = std::max(out.brake, in.brake);
        out.hard_pedal = out.hard_pedal || in.hard_pedal;
        out.walk.x = stronger(out.walk.x, in.walk.x);
        out.walk.y = stronger(out.walk.y, in.walk.y);
    }
    return out;
}

}  // namespace engine::vehicle
