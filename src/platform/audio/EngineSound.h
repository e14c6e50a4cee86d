#pragma once
// The tractor's engine note: a firing pulse per cylinder through three body
// resonances (about 110, 520 and 1300 Hz) and a 2.2 kHz low-pass, so a phone
// speaker carries it. Revolutions set the firing rate, idle to full an
// octave apart; load sets the loudness and the rasp. Both glide per sample.
#include "platform/audio/LiveSound.h"

namespace engine::audio {

class EngineSound : public LiveSound {
public:
    explicit EngineSound(int rate);
    void render(float* out, int frames, const LiveInput& in) override;

    static constexpr float kIdleFiring = 34.0f;  // Hz at idle; full revs fire twice as fast

private:
    struct Resonator {
        float b0 = 0, a1 = 0, a2 = 0, y1 = 0, y2 = 0, x1 = 0, x2 = 0;
        void tune(float freq, float q, float rate);
        float step(float x);
    };
    float rate_;
    float revs_ = 0, load_ = 0;  // smoothed
    float revs_k_, load_k_;      // per-sample glide factors
    double phase_ = 0;
    int cylinder_ = 0;
    float carry_ = 0;  // the part of a firing pulse that falls on the next sample
    float burst_ = 0;  // the combustion noise's envelope
    uint32_t noise_ = 0x9e3779b9u;
    float lowpass_ = 0, lowpass_k_;
    float burst_fall_;  // the envelope's fall each sample
    Resonator body_, exhaust_, clatter_;
};

}  // namespace engine::audio
