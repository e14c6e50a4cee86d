#pragma once
// No sound device: nothing is heard, no voice starts (AudioSource keeps its
// own timing), the listener volume is a plain value.
#include "platform/audio/AudioBackend.h"

namespace engine::audio {

class NullAudio : public AudioBackend {
public:
    VoiceId play(const AudioClip&, bool, float, Bus) override { return {}; }
    void stop(VoiceId) override {}
    bool playing(VoiceId) const override { return false; }
    void set_volume(VoiceId, float) override {}
    void set_level(VoiceId, float) override {}
    void set_revs(VoiceId, float) override {}
    void set_master(float) override {}
    void set_music(float) override {}
};

}  // namespace engine::audio
