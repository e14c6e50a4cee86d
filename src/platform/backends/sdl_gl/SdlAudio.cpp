#include "platform/backends/sdl_gl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/LiveSound.h"
#include "platform/audio/NullAudio.h"
#include "platform/audio/VoiceMix.h"
#include "platform/core/Threads.h"
#include "platform/log/Log.h"

namespace engine::sdl_gl {

namespace {

constexpr int kChannels = 32;

// Each playing channel runs its voice (audio/VoiceMix.h) as its effect:
// live samples, gain and fades. Channel and master volumes of the mixer stay
// at full, so every level change glides instead of stepping.
void voice_effect(int, void* stream, int len, void* udata) {
    auto* v = static_cast<audio::VoiceMix*>(udata);
    v->process(static_cast<int16_t*>(stream), len / int(sizeof(int16_t)) / v->channels());
}

void voice_done(int, void* udata) { delete static_cast<audio::VoiceMix*>(udata); }

// A stopped sound is halted once faded, or after this long whatever the
// device did meanwhile (a suspended page mixes nothing).
constexpr Uint32 kHaltAfterMs = 100;

// 16-bit mono PCM in a WAV header, so the mixer converts it to the device's format.
std::vector<unsigned char> wav_bytes(const AudioClip& clip) {
    uint32_t data = uint32_t(clip.samples.size() * 2);
    std::vector<unsigned char> b(44 + data);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    std::memcpy(&b[0], "RIFF", 4);
    put32(4, 36 + data);
    std::memcpy(&b[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, uint32_t(clip.rate));
    put32(28, uint32_t(clip.rate * 2));
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&b[36], "data", 4);
    put32(40, data);
    if (data) std::memcpy(&b[44], clip.samples.data(), data);
    return b;
}

class MixerBackend : public audio::AudioBackend {
public:
    // SDL's subsystems start and stop on the main thread only (their counts
    // are shared with the window's); a failure stops it when the game ends,
    // as stopping it waits for its device watcher.
    bool start(std::string& error) {
        started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!started_) error = std::string("no audio device (") + SDL_GetError() + "); the game runs silent";
        return started_;
    }
    // May run on a thread of its own: what went wrong goes to `error`, not the log.
    bool open(std::string& error) {
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error = std::string("no audio device (") + Mix_GetError() + "); the game runs silent";
            return false;
        }
        Mix_AllocateChannels(kChannels);
        Mix_QuerySpec(&rate_, &format_, &channels_);
        if (format_ != AUDIO_S16SYS) {
            Mix_CloseAudio();
            error = "the audio device does not take 16-bit samples; the game runs silent";
            return false;
        }
        serials_.assign(kChannels, 0);
        controls_.assign(kChannels, nullptr);
        open_ = true;
        return true;
    }

    ~MixerBackend() override {
        if (open_) {
            Mix_HaltChannel(-1);
            for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
            Mix_CloseAudio();
        }
        if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    audio::VoiceId play(const AudioClip& clip, bool loop, float volume, audio::Bus bus) override {
        Mix_Chunk* chunk = chunk_for(clip);
        if (!chunk) return {};
        auto control = std::make_shared<audio::VoiceControl>();
        control->bus = bus;
        control->ui_master = levels_.master.load();
        control->volume = std::clamp(volume, 0.0f, 1.0f);
        // The voice goes on a free channel before the channel starts, so the
        // sound never mixes without it (only this thread starts channels).
        int ch = 0;
        while (ch < int(serials_.size()) && Mix_Playing(ch)) ++ch;
        if (ch == int(serials_.size())) return {};
        Mix_Volume(ch, MIX_MAX_VOLUME);
        auto* voice =
            new audio::VoiceMix(control, levels_, audio::make_live_sound(clip.name, rate_), rate_, channels_);
        if (!Mix_RegisterEffect(ch, voice_effect, voice_done, voice)) {
            delete voice;
            return {};
        }
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) != ch) {
            Mix_UnregisterAllEffects(ch);
            return {};
        }
        controls_[size_t(ch)] = control;
        serials_[size_t(ch)] = ++last_serial_;
        return {ch, last_serial_};
    }

    void stop(audio::VoiceId v) override {
        if (!owns(v)) return;
        controls_[size_t(v.channel)]->stopping = true;
        fading_.push_back({v.channel, controls_[size_t(v.channel)], SDL_GetTicks()});
        serials_[size_t(v.channel)] = 0;
    }
    bool playing(audio::VoiceId v) const override { return owns(v) && Mix_Playing(v.channel); }
    void set_volume(audio::VoiceId v, float volume) override {
        if (owns(v)) controls_[size_t(v.channel)]->volume = std::clamp(volume, 0.0f, 1.0f);
    }
    void set_level(audio::VoiceId v, float level) override {
        if (owns(v)) controls_[size_t(v.channel)]->level = std::clamp(level, 0.0f, 1.0f);
    }
    void set_revs(audio::VoiceId v, float revs) override {
        if (owns(v)) controls_[size_t(v.channel)]->revs = std::clamp(revs, 0.0f, 1.0f);
    }
    void set_master(float volume) override { levels_.master = std::clamp(volume, 0.0f, 1.0f); }
    void set_music(float volume) override { levels_.music = std::clamp(volume, 0.0f, 1.0f); }

    // Halts the stopped sounds that have faded out.
    void update() override {
        const Uint32 now = SDL_GetTicks();
        std::erase_if(fading_, [&](const Fading& f) {
            if (!f.control->silent && now - f.since < kHaltAfterMs) return false;
            // Only if the channel still plays that sound (it may have ended and been reused).
            if (controls_[size_t(f.channel)] == f.control && serials_[size_t(f.channel)] == 0)
                Mix_HaltChannel(f.channel);
            return true;
        });
    }

private:
    bool owns(audio::VoiceId v) const {
        return v.channel >= 0 && v.channel < int(serials_.size()) && serials_[size_t(v.channel)] == v.serial;
    }

    Mix_Chunk* chunk_for(const AudioClip& clip) {
        if (auto it = chunks_.find(clip.name); it != chunks_.end()) return it->second;
        if (clip.samples.empty()) return nullptr;
        std::vector<unsigned char> wav = wav_bytes(clip);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
        if (!chunk) {
            log::error("sound \"" + clip.name + "\" could not be prepared: " + Mix_GetError());
            return nullptr;
        }
        chunks_[clip.name] = chunk;
        return chunk;
    }

    bool open_ = false, started_ = false;
    int rate_ = 44100, channels_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
    std::vector<uint64_t> serials_;  // the serial of each channel's latest sound
    uint64_t last_serial_ = 0;
    // Each channel's latest voice controls, shared with its effect.
    std::vector<std::shared_ptr<audio::VoiceControl>> controls_;
    struct Fading {
        int channel;
        std::shared_ptr<audio::VoiceControl> control;
        Uint32 since;
    };
    std::vector<Fading> fading_;
    audio::MixLevels levels_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

// Opening the device can take a while (a sound server to reach), so it opens
// on a thread of its own while the window and the loading scene come up. Any
// call but the listener levels and ready() waits for it (sources hold their
// loops back until ready()); a device that does not open leaves the silent
// backend.
class OpeningAudio : public audio::AudioBackend {
public:
    OpeningAudio() {
        if (!mixer_.start(error_)) {
            done_ = true;
            return;
        }
        // Where no thread can start (the browser build has none), it opens here.
        if (app::kThreads) {
            try {
                opening_ = std::thread([this] {
                    opened_ = mixer_.open(error_);
                    done_ = true;
                });
                return;
            } catch (const std::system_error&) {
            }
        }
        opened_ = mixer_.open(error_);
        done_ = true;
    }
    ~OpeningAudio() override { device(); }

    audio::VoiceId play(const AudioClip& clip, bool loop, float volume, audio::Bus bus) override {
        return device().play(clip, loop, volume, bus);
    }
    void stop(audio::VoiceId v) override { device().stop(v); }
    bool playing(audio::VoiceId v) const override { return device().playing(v); }
    void set_volume(audio::VoiceId v, float volume) override { device().set_volume(v, volume); }
    void set_level(audio::VoiceId v, float level) override { device().set_level(v, level); }
    void set_revs(audio::VoiceId v, float revs) override { device().set_revs(v, revs); }
    void set_master(float volume) override {
        master_ = volume;
        if (settled_) device().set_master(volume);
    }
    void set_music(float volume) override {
        music_ = volume;
        if (settled_) device().set_music(volume);
    }
    // The outcome is taken (and a failure logged) in the first frame after
    // the opening ends, even when no sound has asked for the device yet.
    void update() override {
        if (!settled_ && done_) device();
        if (settled_) device().update();
    }

    bool ready() const override { return settled_ || done_; }
    bool device_open() const { return &device() == &mixer_; }

private:
    audio::AudioBackend& device() const {
        if (!settled_) {
            if (opening_.joinable()) opening_.join();
            settled_ = true;
            if (!error_.empty()) log::error(error_);
            if (opened_) {
                mixer_.set_master(master_);
                mixer_.set_music(music_);
            }
        }
        return opened_ ? static_cast<audio::AudioBackend&>(mixer_) : silent_;
    }

    mutable MixerBackend mixer_;
    mutable audio::NullAudio silent_;
    std::string error_;
    bool opened_ = false;
    mutable bool settled_ = false;   // the opening joined and its outcome taken
    std::atomic<bool> done_{false};  // the opening thread has finished
    float master_ = 1, music_ = 1;
    mutable std::thread opening_;
};

}  // namespace

std::unique_ptr<audio::AudioBackend> open_audio() { return std::make_unique<OpeningAudio>(); }

bool audio_device_open(const audio::AudioBackend& backend) {
    const auto* opening = dynamic_cast<const OpeningAudio*>(&backend);
    return opening && opening->device_open();
}

}  // namespace engine::sdl_gl
