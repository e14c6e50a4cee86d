#pragma once
// Sounds made as they play, in the mixer's thread: the engine note, the
// two music loops and the wind. The clip of the same name is only a silent stand-in that
// keeps a channel busy; its samples are replaced by render().
#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {

// White noise from -1 to 1, one value a call, from the generator's state.
inline float next_noise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 23) - 1.0f;
}

// What the game tells a live sound, 0..1 each: the engine's load (throttle)
// and revolutions. Music ignores both.
struct LiveInput {
    float level = 0;
    float revs = 0;
};

class LiveSound {
public:
    virtual ~LiveSound() = default;
    // Mono samples in -1..1; the input is followed smoothly inside the block.
    virtual void render(float* out, int frames, const LiveInput& in) = 0;
};

// Null when the clip is an ordinary recorded one.
std::unique_ptr<LiveSound> make_live_sound(const std::string& clip, int rate);

}  // namespace engine::audio
