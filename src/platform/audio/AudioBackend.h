#pragma once
// The sound device behind the audio sources: the mixer of backends/sdl_gl in
// window runs, NullAudio headless and where no device opens (sources then
// only keep their own state). The audio service selects one.
#include <cstdint>

namespace engine {
struct AudioClip;
}

namespace engine::audio {

// Which listener levels scale a sound: every sound takes the master volume;
// music takes the music level too; a control's click keeps the master
// volume it started at, so a mute it causes does not cut it.
enum class Bus { Sound, Music, Ui };

struct VoiceId {
    int channel = -1;
    uint64_t serial = 0;  // tells a channel's later sounds from this one
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a clip on a free channel; channel -1 when none could start.
    virtual VoiceId play(const AudioClip& clip, bool loop, float volume, Bus bus) = 0;
    // Only the sound that VoiceId started: a channel reused since is left
    // alone. The sound fades out within a few milliseconds.
    virtual void stop(VoiceId v) = 0;
    virtual bool playing(VoiceId v) const = 0;
    virtual void set_volume(VoiceId v, float volume) = 0;
    // A live clip's level and revolutions, 0..1: the engine note follows
    // them (its vehicle's throttle and speed); other clips ignore them.
    virtual void set_level(VoiceId v, float level) = 0;
    virtual void set_revs(VoiceId v, float revs) = 0;
    // Both glide inside the mixer over a few milliseconds.
    virtual void set_master(float volume) = 0;
    virtual void set_music(float volume) = 0;
    // Whether a sound would start now, without waiting for the device to open.
    virtual bool ready() const { return true; }
    // Once a frame on the main thread, before the frame's sounds.
    virtual void update() {}
};

AudioBackend* backend();
void set_backend(AudioBackend* b);

}  // namespace engine::audio
