/*
 * Applies one voice's gain to a block of 16-bit frames, replacing the samples first when the voice
 * is live. The target is read once per block from atomics the main thread writes, and the gain
 * then moves towards it by at most step_ a frame.
 */
#include "platform/audio/VoiceMix.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::audio {

// The gain starts at 0, so a new voice fades in too; at 44100 Hz the full range takes about 265
// frames.
VoiceMix::VoiceMix(std::shared_ptr<VoiceControl> control, const MixLevels& levels,
                   std::unique_ptr<LiveSound> live, int rate, int channels)
    : control_(std::move(control)),
      levels_(levels),
      live_(std::move(live)),
      channels_(std::max(1, channels)),
      step_(float(1 / (kFadeSeconds * std::max(rate, 1)))) {}

float VoiceMix::target() const {
    if (control_->stopping.load(std::memory_order_relaxed)) return 0;
    float listener = levels_.master.load(std::memory_order_relaxed);
    if (control_->bus == Bus::Ui) listener = control_->ui_master;
    if (control_->bus == Bus::Music) listener *= levels_.music.load(std::memory_order_relaxed);
    return listener * control_->volume.load(std::memory_order_relaxed);
}

void VoiceMix::process(int16_t* frames, int count) {
    const float goal = target();
    if (live_) {
        mono_.resize(size_t(count));
        live_->render(mono_.data(), count,
                      {control_->level.load(std::memory_order_relaxed),
                       control_->revs.load(std::memory_order_relaxed)});
    }
    for (int f = 0; f < count; ++f) {
        // The clamp lands exactly on the goal, which makes the later test for a gain of 0
        // reliable.
        gain_ += std::clamp(goal - gain_, -step_, step_);
        int16_t* frame = frames + size_t(f) * size_t(channels_);
        for (int c = 0; c < channels_; ++c) {
            const float s = live_ ? mono_[size_t(f)] : float(frame[c]) / 32768.0f;
            frame[c] = int16_t(std::lround(std::clamp(s * gain_, -1.0f, 1.0f) * 32767.0f));
        }
    }
    // A voice that is merely muted is not reported silent, as it may become audible again.
    if (goal == 0 && gain_ == 0 && control_->stopping.load(std::memory_order_relaxed))
        control_->silent.store(true, std::memory_order_relaxed);
}

}  // namespace engine::audio
