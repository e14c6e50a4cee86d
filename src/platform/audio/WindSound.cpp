#include "platform/audio/WindSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {

namespace {
// Scales the rush to about -15 dBFS over its gusts.
constexpr float kGain = 3.4f;
}  // namespace

WindSound::WindSound(int rate)
    : rate_(float(std::max(rate, 8000))), glide_(1 - std::exp(-1 / (1.2f * rate_))) {}

float WindSound::noise() { return next_noise(noise_); }

void WindSound::render(float* out, int frames, const LiveInput&) {
    for (int i = 0; i < frames; ++i) {
        if (--until_next_ <= 0) {
            goal_ = 0.25f + 0.75f * (noise() + 1) / 2;
            until_next_ = int(rate_ * (1.5f + 2.5f * (noise() + 1) / 2));
        }
        gust_ += (goal_ - gust_) * glide_;
        // Stronger gusts are brighter: the rush's cut-off rises with them.
        const float cut = 2 * std::numbers::pi_v<float> * (150 + 450 * gust_) / rate_;
        low_ += cut * (noise() - low_);
        lower_ += cut * (low_ - lower_);
        out[i] = kGain * gust_ * lower_;
    }
}

}  // namespace engine::audio
