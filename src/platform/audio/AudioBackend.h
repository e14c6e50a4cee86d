#pragma once
// The sound device behind the audio sources: the mixer of backends/sdl_gl in
// window runs, NullAudio headless and where no device opens (sources then
// only keep their own state). The audio service selects one.
#include <cstdint>

namespace engine {
struct AudioClip;
}

namespace engine::audio {

struct VoiceId {
    int channel = -1;
    uint64_t serial = 0;  // tells a channel's later sounds from this one
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a clip on a free channel; channel -1 when none could start.
    virtual VoiceId play(const AudioClip& clip, bool loop, float volume) = 0;
    // Only the sound that VoiceId started: a channel reused since is left alone.
    virtual void stop(VoiceId v) = 0;
    virtual bool playing(VoiceId v) const = 0;
    virtual void set_volume(VoiceId v, float volume) = 0;
    // A live clip's level, 0..1: the engine hum follows it (its vehicle's
    // throttle); other clips ignore it.
    virtual void set_level(VoiceId v, float level) = 0;
    virtual void set_master(float volume) = 0;
    // Once a frame on the main thread, before the frame's sounds.
    virtual void update() {}
};

AudioBackend* backend();
void set_backend(AudioBackend* b);

}  // namespace engine::audio
