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
};
float& listener() { return EngineContext::current().state<Listener>().volume; }
audio::AudioBackend*& current_backend() { return EngineContext::current().audio; }
}  // namespace

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::load(const std::string& name) {
    return audio::clip_by_name(name);
}

namespace audio {

float volume() { return listener(); }

void set_volume(float v) {
    listener() = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    if (current_backend()) current_backend()->set_master(listener());
}

AudioBackend* backend() { return current_backend(); }

void set_backend(AudioBackend* b) {
    current_backend() = b;
    if (b) b->set_master(listener());
}

}  // namespace audio

}  // namespace engine
