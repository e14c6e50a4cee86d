/*
 * Holds the master and music levels in the current engine context and passes each change to the
 * backend, if one is set. The levels do not depend on a backend, so they can be set and read
 * without one.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/EngineContext.h"

namespace engine {

namespace {
struct Listener {
    float volume = 1;
    float music = 1;
};
float& listener() { return EngineContext::current().state<Listener>().volume; }
float& music_level() { return EngineContext::current().state<Listener>().music; }
// The finite check comes first because clamp would let NaN through; NaN and infinities become 0,
// silence.
float clean(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
audio::AudioBackend*& current_backend() { return EngineContext::current().audio; }
}  // namespace

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::load(const std::string& name) {
    return audio::clip_by_name(name);
}

namespace audio {

float volume() { return listener(); }

void set_volume(float v) {
    listener() = clean(v);
    if (current_backend()) current_backend()->set_master(listener());
}

float music_volume() { return music_level(); }

void set_music_volume(float v) {
    music_level() = clean(v);
    if (current_backend()) current_backend()->set_music(music_level());
}

AudioBackend* backend() { return current_backend(); }

void set_backend(AudioBackend* b) {
    current_backend() = b;
    if (!b) return;
    // A new backend takes over the stored levels, so a volume chosen before it was set still
    // applies.
    b->set_master(listener());
    b->set_music(music_level());
}

}  // namespace audio

}  // namespace engine
