/*
 * Builds the engine note sample by sample: a phase counter releases firing pulses, each pulse also
 * opens a short burst of noise, three parallel resonators ring on the two together, and a one-pole
 * low-pass rounds off the sum. The constructor derives the filter and glide factors from the rate,
 * so they hold for that rate alone. Phase, envelopes and filter memories carry over between render
 * calls, which lets consecutive blocks join without a step.
 */
#include "platform/audio/EngineSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
// The four cylinders do not fire quite alike: the tractor's chug.
constexpr float kCylinder[4] = {1.0f, 0.78f, 0.92f, 0.84f};
// Scales the mix so that full load at full revs peaks near -9 dBFS.
constexpr float kGain = 5.5f;
}  // namespace

// Band-pass with a peak gain of 1 at freq; a larger q narrows it. The middle input coefficient is
// zero and the last is -b0, hence the x - x2 in step().
void EngineSound::Resonator::tune(float freq, float q, float rate) {
    const float w = kTau * freq / rate;
    const float alpha = std::sin(w) / (2 * q);
    const float a0 = 1 + alpha;
    b0 = alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
}

float EngineSound::Resonator::step(float x) {
    const float y = b0 * (x - x2) - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

EngineSound::EngineSound(int rate)
    : rate_(float(std::max(rate, 8000))),
      revs_k_(1 - std::exp(-1 / (0.15f * rate_))),
      load_k_(1 - std::exp(-1 / (0.08f * rate_))),
      lowpass_k_(1 - std::exp(-kTau * 2200.0f / rate_)),
      burst_fall_(std::exp(-1 / (0.004f * rate_))) {
    body_.tune(110, 2.0f, rate_);
    exhaust_.tune(520, 5.0f, rate_);
    clatter_.tune(1300, 6.0f, rate_);
}

void EngineSound::render(float* out, int frames, const LiveInput& in) {
    const float revs = std::clamp(in.revs, 0.0f, 1.0f), load = std::clamp(in.level, 0.0f, 1.0f);
    for (int i = 0; i < frames; ++i) {
        revs_ += (revs - revs_) * revs_k_;
        load_ += (load - load_) * load_k_;
        // Revs of 0, 0.5 and 1 give about 34, 48 and 68 firings a second.
        const double firing = double(kIdleFiring) * std::exp2(double(revs_));
        phase_ += firing / double(rate_);
        float pulse = carry_;
        carry_ = 0;
        if (phase_ >= 1) {
            phase_ -= 1;
            // Split the pulse between this sample and the next by where it falls.
            const float late = float(phase_ * double(rate_) / firing);
            const float a = kCylinder[cylinder_] * (0.8f + 0.2f * load_);
            cylinder_ = (cylinder_ + 1) % 4;
            // With a = 1 and late = 0.25, this sample gets 0.75 and the next 0.25.
            pulse += a * (1 - late);
            carry_ = a * late;
            burst_ = a;
        }
        const float noise = next_noise(noise_);
        burst_ *= burst_fall_;
        const float rasp = noise * burst_ * (0.06f + 0.12f * load_);
        const float excite = pulse + rasp;
        const float s = 2.2f * body_.step(excite) + (1.0f + 0.4f * load_) * exhaust_.step(excite) +
                        (0.35f + 0.45f * load_) * clatter_.step(excite + rasp);
        lowpass_ += (s - lowpass_) * lowpass_k_;
        out[i] = kGain * (0.7f + 0.3f * load_) * lowpass_;
    }
}

}  // namespace engine::audio
