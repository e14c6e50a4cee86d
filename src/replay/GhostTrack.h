#pragma once
// The pose track of a kept run: the tractor and what it pulls (trailer or
// towed car) ten times a second, positions in centimetres and rotations (x, y,
// z of the quaternion with w >= 0) in 1/4096 steps, stored as differences.
// The ghost plays it back with no physics, interpolating between samples.
//
// The file: "TRGH", its length (u32), the format, the body count, the sample
// count, the samples, and an FNV-1a check of all before it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace replay {

struct BodyPose {
    engine::Vec3 position{0, 0, 0};
    engine::Quat rotation{1, 0, 0, 0};
};

struct GhostTrack {
    static constexpr double kRate = 10;  // samples a second
    static constexpr int kMaxBodies = 2;
    int bodies = 1;
    // samples[i * bodies + b]: body b at i / kRate seconds.
    std::vector<BodyPose> samples;

    size_t count() const { return bodies > 0 ? samples.size() / size_t(bodies) : 0; }
    double duration() const { return count() > 1 ? double(count() - 1) / kRate : 0; }
    // Body b at t seconds: between the samples around it, held at either end.
    BodyPose at(int body, double t) const;
};

std::vector<uint8_t> encode_ghost(const GhostTrack& track);
// "" when it reads; else what is wrong.
std::string decode_ghost(const std::vector<uint8_t>& bytes, GhostTrack& out);

}  // namespace replay
