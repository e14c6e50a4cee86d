#include "platform/backends/sdl_gl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/NullAudio.h"
#include "platform/core/Threads.h"
#include "platform/log/Log.h"

namespace engine::sdl_gl {

namespace {

constexpr int kChannels = 32;

struct HumState {
    int rate;
    int channels;
    const std::atomic<float>* target;  // the channel's level, kept by the backend
    float level = 0;
    double phase = 0;
    std::vector<float> mono;
};

// Replaces the "engine" channel's samples with the live hum before mixing;
// the channel's volume and the master volume still apply afterwards.
void hum_effect(int, void* stream, int len, void* udata) {
    auto* h = static_cast<HumState*>(udata);
    auto* out = static_cast<int16_t*>(stream);
    int frames = len / int(sizeof(int16_t)) / h->channels;
    // Glide toward the level over about a quarter second.
    float target = h->target->load(std::memory_order_relaxed);
    float k = std::min(1.0f, float(frames) / (0.25f * float(h->rate)));
    h->level += (target - h->level) * k;
    h->mono.resize(size_t(frames));
    engine::audio::engine_hum(h->mono.data(), frames, h->rate, h->level, h->phase);
    for (int f = 0; f < frames; ++f) {
        auto s = int16_t(std::lround(std::clamp(h->mono[size_t(f)], -1.0f, 1.0f) * 32767.0f));
        for (int c = 0; c < h->channels; ++c) out[f * h->channels + c] = s;
    }
}

void hum_done(int, void* udata) { delete static_cast<HumState*>(udata); }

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
        serials_.assign(kChannels, 0);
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

    audio::VoiceId play(const AudioClip& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = chunk_for(clip);
        if (!chunk) return {};
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= int(serials_.size())) return {};
        Mix_Volume(ch, to_mixer(volume));
        levels_[size_t(ch)].store(0, std::memory_order_relaxed);
        if (clip.name == "engine" && format_ == AUDIO_S16SYS)
            Mix_RegisterEffect(ch, hum_effect, hum_done,
                               new HumState{rate_, channels_, &levels_[size_t(ch)], 0, 0, {}});
        serials_[size_t(ch)] = ++last_serial_;
        return {ch, last_serial_};
    }

    void stop(audio::VoiceId v) override {
        if (owns(v) && Mix_Playing(v.channel)) Mix_HaltChannel(v.channel);
    }
    bool playing(audio::VoiceId v) const override { return owns(v) && Mix_Playing(v.channel); }
    void set_volume(audio::VoiceId v, float volume) override {
        if (owns(v)) Mix_Volume(v.channel, to_mixer(volume));
    }
    void set_level(audio::VoiceId v, float level) override {
        if (owns(v))
            levels_[size_t(v.channel)].store(std::clamp(level, 0.0f, 1.0f), std::memory_order_relaxed);
    }
    void set_master(float volume) override { Mix_MasterVolume(to_mixer(volume)); }

private:
    static int to_mixer(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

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
    // Each channel's level, read by the audio thread's hum.
    std::array<std::atomic<float>, kChannels> levels_{};
    std::map<std::string, Mix_Chunk*> chunks_;
};

// Opening the device can take a while (a sound server to reach), so it opens
// on a thread of its own while the window and the loading scene come up. Any
// call but the master volume waits for it; a device that does not open leaves
// the silent backend.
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
    ~OpeningAudio() override { ready(); }

    audio::VoiceId play(const AudioClip& clip, bool loop, float volume) override {
        return ready().play(clip, loop, volume);
    }
    void stop(audio::VoiceId v) override { ready().stop(v); }
    bool playing(audio::VoiceId v) const override { return ready().playing(v); }
    void set_volume(audio::VoiceId v, float volume) override { ready().set_volume(v, volume); }
    void set_level(audio::VoiceId v, float level) override { ready().set_level(v, level); }
    void set_master(float volume) override {
        master_ = volume;
        if (settled_) ready().set_master(volume);
    }
    // The outcome is taken (and a failure logged) in the first frame after
    // the opening ends, even when no sound has asked for the device yet.
    void update() override {
        if (!settled_ && done_) ready();
    }

    bool device_open() const { return &ready() == &mixer_; }

private:
    audio::AudioBackend& ready() const {
        if (!settled_) {
            if (opening_.joinable()) opening_.join();
            settled_ = true;
            if (!error_.empty()) log::error(error_);
            if (opened_) mixer_.set_master(master_);
        }
        return opened_ ? static_cast<audio::AudioBackend&>(mixer_) : silent_;
    }

    mutable MixerBackend mixer_;
    mutable audio::NullAudio silent_;
    std::string error_;
    bool opened_ = false;
    mutable bool settled_ = false;   // the opening joined and its outcome taken
    std::atomic<bool> done_{false};  // the opening thread has finished
    float master_ = 1;
    mutable std::thread opening_;
};

}  // namespace

std::unique_ptr<audio::AudioBackend> open_audio() { return std::make_unique<OpeningAudio>(); }

bool audio_device_open(const audio::AudioBackend& backend) {
    const auto* opening = dynamic_cast<const OpeningAudio*>(&backend);
    return opening && opening->device_open();
}

}  // namespace engine::sdl_gl
