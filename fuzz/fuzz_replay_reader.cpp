// Feeds arbitrary bytes to the replay and ghost readers, as they stand and
// with a valid length and check put around them (so the bytes reach the
// frames): no crash, and what reads writes back to the same.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/ByteStream.h"
#include "replay/GhostTrack.h"
#include "replay/ReplayFile.h"

namespace {

// The bytes as a file body: magic, length, the bytes, their check.
std::vector<uint8_t> wrapped(const char* magic, const uint8_t* data, size_t size) {
    replay::ByteWriter w;
    for (int i = 0; i < 4; ++i) w.byte(uint8_t(magic[i]));
    w.u32(uint32_t(size + 16));
    w.bytes().insert(w.bytes().end(), data, data + size);
    w.u64(replay::fnv1a(w.bytes().data(), w.bytes().size()));
    return w.bytes();
}

void replay_round_trip(const std::vector<uint8_t>& bytes) {
    replay::Replay r;
    if (!replay::decode(bytes, r).empty()) return;
    replay::Replay again;
    if (!replay::decode(replay::encode(r), again).empty() || again.frames.size() != r.frames.size())
        __builtin_trap();
}

void ghost_round_trip(const std::vector<uint8_t>& bytes) {
    replay::GhostTrack t;
    if (!replay::decode_ghost(bytes, t).empty()) return;
    replay::GhostTrack again;
    if (!replay::decode_ghost(replay::encode_ghost(t), again).empty() || again.count() != t.count())
        __builtin_trap();
    t.at(t.bodies - 1, 1e9);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> raw(data, data + size);
    replay_round_trip(raw);
    ghost_round_trip(raw);
    // A version byte first, so the body's parser is reached.
    std::vector<uint8_t> body{uint8_t(replay::kSimulationVersion)};
    body.insert(body.end(), data, data + size);
    replay_round_trip(wrapped("TRP2", body.data(), body.size()));
    ghost_round_trip(wrapped("TRGH", body.data(), body.size()));
    return 0;
}
