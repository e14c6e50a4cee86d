#pragma once
// One playing sound as the mixer's thread sees it: its live samples (when it
// is a live clip) and its gain, which glides to the latest target within a
// few milliseconds, so neither a volume jump (an ending's mute included) nor
// a stop ever cuts a waveform. The main thread writes the shared controls.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/LiveSound.h"

namespace engine::audio {

// The listener's levels, shared by every voice.
struct MixLevels {
    std::atomic<float> master{1};
    std::atomic<float> music{1};
};

struct VoiceControl {
    Bus bus = Bus::Sound;
    float ui_master = 1;  // a control's click keeps the listener volume it started at
    std::atomic<float> volume{1};
    std::atomic<float> level{0};
    std::atomic<float> revs{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> silent{false};  // stopping and faded out: the channel may be halted
};

class VoiceMix {
public:
    static constexpr double kFadeSeconds = 0.006;  // a full-scale gain change takes this long

    VoiceMix(std::shared_ptr<VoiceControl> control, const MixLevels& levels, std::unique_ptr<LiveSound> live,
             int rate, int channels);
    // One block of interleaved 16-bit frames, in place: a live sound writes
    // its samples, a recorded one is scaled.
    void process(int16_t* frames, int count);
    int channels() const { return channels_; }

private:
    float target() const;

    std::shared_ptr<VoiceControl> control_;
    const MixLevels& levels_;
    std::unique_ptr<LiveSound> live_;
    int channels_;
    float gain_ = 0, step_;
    std::vector<float> mono_;
};

}  // namespace engine::audio
