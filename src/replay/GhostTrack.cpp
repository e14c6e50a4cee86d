/*
 * Samples a pose track at any moment for playback, and turns a track into the bytes of a ghost
 * file and back. Writing rounds each pose to whole-number channels, codes them as second
 * differences per body, then fills in the length and appends the check. Reading tests magic,
 * length, check, format and counts in that order before it sums the differences back into poses.
 * Both directions start from zeroed last and step tables and update them alike, so the sums come
 * out equal.
 */
#include "replay/GhostTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "replay/ByteStream.h"

namespace replay {

namespace {

constexpr char kMagic[4] = {'T', 'R', 'G', 'H'};
constexpr uint32_t kFormat = 2;
constexpr size_t kMaxSamples = 10 * 60 * 30;  // half an hour
constexpr float kCentimetres = 100.0f;
constexpr float kRotationSteps = 4096.0f;
constexpr int kChannels = 6;  // x y z, then the rotation's x y z (w >= 0 follows from them)

// Rounds to the nearest step: a position of 1.234 becomes 123 and a quaternion part of 0.5 becomes
// 2048.
void channels(const BodyPose& p, int64_t out[kChannels]) {
    // q and -q turn alike: the one with w >= 0 is kept.
    const engine::Quat q = p.rotation.w < 0 ? -p.rotation : p.rotation;
    const float v[kChannels] = {p.position.x, p.position.y, p.position.z, q.x, q.y, q.z};
    for (int k = 0; k < kChannels; ++k)
        out[k] = int64_t(std::lround(v[k] * (k < 3 ? kCentimetres : kRotationSteps)));
}

BodyPose from_channels(const int64_t c[kChannels]) {
    BodyPose p;
    p.position = {float(c[0]) / kCentimetres, float(c[1]) / kCentimetres, float(c[2]) / kCentimetres};
    const engine::Vec3 v(float(c[3]) / kRotationSteps, float(c[4]) / kRotationSteps,
                         float(c[5]) / kRotationSteps);
    // w comes from the unit length, and rounding can push the other three past it: a half turn
    // about the (1,1,1) axis stores 2365 three times, whose squares sum to about 1.00015. The max
    // keeps the square root off a negative number, and the division below restores unit length.
    const float w2 = 1 - glm::dot(v, v);
    engine::Quat q(std::sqrt(std::max(w2, 0.0f)), v.x, v.y, v.z);
    const float len = glm::length(q);
    p.rotation = len > 1e-6f ? q / len : engine::Quat(1, 0, 0, 0);
    return p;
}

}  // namespace

BodyPose GhostTrack::at(int body, double t) const {
    const size_t n = count();
    if (n == 0 || body < 0 || body >= bodies) return {};
    // At t = 0.25 pos is 2.5, so samples 2 and 3 are mixed half and half. At or past the end i and
    // j are both the last sample and f is 0.
    const double pos = std::clamp(t * kRate, 0.0, double(n - 1));
    const size_t i = std::min(size_t(pos), n - 1);
    const size_t j = std::min(i + 1, n - 1);
    const float f = float(pos - double(i));
    const BodyPose& a = samples[i * size_t(bodies) + size_t(body)];
    const BodyPose& b = samples[j * size_t(bodies) + size_t(body)];
    BodyPose out;
    out.position = glm::mix(a.position, b.position, f);
    out.rotation = glm::slerp(a.rotation, b.rotation, f);
    return out;
}

std::vector<uint8_t> encode_ghost(const GhostTrack& track) {
    ByteWriter w;
    for (char c : kMagic) w.byte(uint8_t(c));
    w.u32(0);
    w.varint(kFormat);
    w.varint(uint64_t(track.bodies));
    w.varint(track.count());
    // Each channel as the change of its change: a steady drive costs a byte or less.
    std::vector<int64_t> last(size_t(track.bodies) * kChannels, 0), step(last.size(), 0);
    // Samples of the bodies alternate, so base picks the table row of this sample's body. A
    // channel going 100, 150, 200, 251 is written as 100, -50, 0, 1.
    for (size_t i = 0; i < track.count() * size_t(track.bodies); ++i) {
        int64_t c[kChannels];
        channels(track.samples[i], c);
        const size_t base = (i % size_t(track.bodies)) * kChannels;
        for (int k = 0; k < kChannels; ++k) {
            const int64_t d = c[k] - last[base + size_t(k)];
            w.zigzag(d - step[base + size_t(k)]);
            step[base + size_t(k)] = d;
            last[base + size_t(k)] = c[k];
        }
    }
    auto& b = w.bytes();
    // The 8 is the check still to come. The length goes in low byte first, before the hash is
    // taken, so the check covers it too.
    const uint32_t total = uint32_t(b.size() + 8);
    for (int i = 0; i < 4; ++i) b[4 + size_t(i)] = uint8_t(total >> (8 * i));
    w.u64(fnv1a(b.data(), b.size()));
    return b;
}

std::string decode_ghost(const std::vector<uint8_t>& bytes, GhostTrack& out) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) return "not a ghost file";
    ByteReader prefix(bytes.data() + 4, bytes.size() - 4);
    const uint32_t total = prefix.u32();
    // A total below 16 cannot hold the prefix and the check, and would make the subtractions below
    // wrap around.
    if (!prefix.ok() || bytes.size() < total || total < 16)
        return "truncated: " + std::to_string(bytes.size()) + " of " + std::to_string(total) + " bytes";
    if (bytes.size() > total) return "damaged: bytes after its end";
    ByteReader check(bytes.data() + total - 8, 8);
    if (check.u64() != fnv1a(bytes.data(), total - 8)) return "damaged or edited: its check does not match";
    ByteReader r(bytes.data() + 8, total - 16);
    if (r.varint() != kFormat) return "of another format";
    GhostTrack t;
    const uint64_t bodies = r.varint();
    const uint64_t n = r.varint();
    if (!r.ok() || bodies < 1 || bodies > uint64_t(GhostTrack::kMaxBodies) || n > kMaxSamples)
        return "bad body or sample count";
    t.bodies = int(bodies);
    std::vector<int64_t> last(size_t(bodies) * kChannels, 0), step(last.size(), 0);
    for (size_t i = 0; i < size_t(n * bodies) && r.ok(); ++i) {
        int64_t c[kChannels];
        const size_t base = (i % size_t(bodies)) * kChannels;
        for (int k = 0; k < kChannels; ++k) {
            // Bounded so no sum overflows: a farm is a few kilometres across.
            const int64_t dd = r.zigzag();
            if (dd < -(int64_t(1) << 40) || dd > (int64_t(1) << 40)) return "bad sample " + std::to_string(i);
            step[base + size_t(k)] += dd;
            last[base + size_t(k)] += step[base + size_t(k)];
            // With each value held within 2^40, an accepted step is at most 2^41, so the next sums
            // stay far below the 64-bit limit.
            if (std::llabs(last[base + size_t(k)]) > (int64_t(1) << 40))
                return "bad sample " + std::to_string(i);
            c[k] = last[base + size_t(k)];
        }
        t.samples.push_back(from_channels(c));
    }
    if (!r.ok()) return "truncated: sample " + std::to_string(t.samples.size()) + " ends early";
    if (!r.at_end()) return "damaged: bytes after the samples";
    // Reached only when everything read, so a failed decode leaves the caller's track as it was.
    out = std::move(t);
    return {};
}

}  // namespace replay
