/*
 * Plays a clip through the current audio backend and keeps enough state to answer without one.
 * play() notes the start time and volume, then starts a voice or, for a loop on a device that is
 * not ready, leaves that to frame(), which also passes on volume changes. A voice channel of -1
 * means there is no voice to control.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

namespace engine {

REGISTER_COMPONENT(AudioSource) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("loop", &AudioSource::loop);
    t.field("play_on_wake", &AudioSource::play_on_wake);
    t.field("bus", &AudioSource::bus);
    t.op("PlayOneShot", &AudioSource::PlayOneShot);
}

namespace {

float clean_volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// Without this a looping voice could sound on after its source is gone.
AudioSource::~AudioSource() { stop(); }

audio::Bus AudioSource::bus_id() const {
    if (bus == "music") return audio::Bus::Music;
    if (bus == "ui") return audio::Bus::Ui;
    if (bus != "sound")
        log::error("AudioSource: bus \"" + bus + "\" is not sound, music or ui; plays as sound");
    return audio::Bus::Sound;
}

void AudioSource::on_enable() {
    if (play_on_wake) play();
}

void AudioSource::play() {
    // Stopping first cuts the earlier sound and drops a waiting loop, even when there is no clip
    // to play next.
    stop();
    if (!clip) return;
    playing_ = true;
    started_at_ = time::real_time();
    applied_volume_ = clean_volume(volume);
    auto* b = audio::backend();
    // playing_ stays set without a backend, so is_playing() can go by the clock.
    if (!b) return;
    // A loop does not hold up its scene while the device is still opening:
    // it starts in the first frame after.
    waiting_ = loop && !b->ready();
    if (!waiting_) start_voice(*b);
}

void AudioSource::start_voice(audio::AudioBackend& b) {
    voice_ = b.play(*clip, loop, applied_volume_, bus_id());
    if (voice_.channel < 0) return;
    // set_level and set_revs reach only a voice that exists, so a new one is given the kept values
    // here.
    b.set_level(voice_, level_);
    b.set_revs(voice_, revs_);
}

void AudioSource::set_level(float level) {
    level_ = clean_volume(level);
    if (auto* b = audio::backend(); b && voice_.channel >= 0) b->set_level(voice_, level_);
}

void AudioSource::set_revs(float revs) {
    revs_ = clean_volume(revs);
    if (auto* b = audio::backend(); b && voice_.channel >= 0) b->set_revs(voice_, revs_);
}

void AudioSource::stop() {
    if (auto* b = audio::backend(); b && voice_.channel >= 0) b->stop(voice_);
    voice_ = {};
    playing_ = false;
    waiting_ = false;
}

void AudioSource::play_one_shot(const std::shared_ptr<AudioClip>& c) {
    // Counted before the checks, so a null clip or a missing backend still counts.
    ++one_shots_;
    if (!c) return;
    // The voice id is not kept, so stop() and later volume changes do not reach a one-shot.
    if (auto* b = audio::backend()) b->play(*c, false, clean_volume(volume), bus_id());
}

bool AudioSource::is_playing() const {
    if (!playing_ || !clip) return false;
    if (auto* b = audio::backend(); b && voice_.channel >= 0) return b->playing(voice_);
    // Without a voice the clock decides: a clip of 0.5 s counts as playing for half a second after
    // play(), a loop until stop().
    return loop || time::real_time() - started_at_ < double(clip->length());
}

void AudioSource::frame() {
    if (waiting_) {
        auto* b = audio::backend();
        if (!b || !clip) {
            waiting_ = false;
        } else if (b->ready()) {
            waiting_ = false;
            start_voice(*b);
        }
    }
    float v = clean_volume(volume);
    if (v == applied_volume_) return;
    // Updated while a loop waits too, so start_voice later begins at the volume last seen here.
    applied_volume_ = v;
    if (auto* b = audio::backend(); b && voice_.channel >= 0) b->set_volume(voice_, v);
}

}  // namespace engine
