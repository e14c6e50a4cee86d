#pragma once
// Wind over the fields, made as it plays: low-passed noise whose strength
// and brightness follow gusts that come and go at random, so it never
// repeats the way a looped recording would.
#include <cstdint>

#include "platform/audio/LiveSound.h"

namespace engine::audio {

class WindSound : public LiveSound {
public:
    explicit WindSound(int rate);
    void render(float* out, int frames, const LiveInput& in) override;

private:
    float noise();

    float rate_;
    uint32_t noise_ = 0x6a09e667u;
    float low_ = 0, lower_ = 0;        // two one-pole stages of the rush
    float gust_ = 0.5f, goal_ = 0.5f;  // strength now and where it heads
    int until_next_ = 0;               // samples before the next gust is picked
    float glide_;
};

}  // namespace engine::audio
