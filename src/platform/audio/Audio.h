#pragma once
// Audio: clips, sources and the global listener volume (0..1).
//
// Clips are made by name on first use (ClipSynth.h); the "engine" clip
// played on a source is a live note whose loudness follows the source's
// level (its vehicle's throttle) and whose pitch follows its revolutions, and
// the "music_..." clips are music made as they play (LiveSound.h). The
// listener volume scales every sound, the music level music besides; in a
// headless run nothing is heard and both are plain values.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/scene/Component.h"
#include "platform/scene/Registry.h"

namespace engine {

// A sound clip asset by name ("click", "checkpoint", "engine").
struct AudioClip {
    std::string name;
    int rate = 22050;              // samples per second
    std::vector<int16_t> samples;  // mono
    float length() const { return samples.empty() ? 0.0f : float(samples.size()) / float(rate); }
};

template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* kind = "clip";
    static std::shared_ptr<AudioClip> load(const std::string& name);
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool play_on_wake = false;
    // "sound" (the default), "music" or "ui" (a control's click): which
    // listener levels apply (audio/AudioBackend.h).
    std::string bus = "sound";

    void play();
    void stop();
    // Plays a clip once without cutting what the source is playing.
    void play_one_shot(const std::shared_ptr<AudioClip>& c);
    // Counts one-shots started (tests look at it headless).
    int one_shots_played() const { return one_shots_; }
    // The clip started by play() is still sounding (a loop until stopped).
    bool is_playing() const;
    // The live level (0..1) of what the source plays: the engine hum's
    // throttle. Kept across play() and stop().
    void set_level(float level);
    float level() const { return level_; }
    // The engine note's revolutions, 0 (idle) .. 1 (full); kept like the level.
    void set_revs(float revs);
    float revs() const { return revs_; }
    // The source's own clip once, as a control's binding plays it.
    void PlayOneShot() { play_one_shot(clip); }

    // A play_on_wake source starts whenever it comes alive (shown again too).
    void on_enable() override;
    void frame() override;
    void on_disable() override { stop(); }
    ~AudioSource() override;

protected:
    int one_shots_ = 0;

private:
    audio::VoiceId voice_;
    bool playing_ = false;
    double started_at_ = 0;
    float applied_volume_ = -1;
    float level_ = 0;
    float revs_ = 0;
    audio::Bus bus_id() const;
    void start_voice(audio::AudioBackend& b);
    bool waiting_ = false;  // a loop to start once the device has opened
};

namespace audio {
float volume();
void set_volume(float v);
// The music level, 0..1, under the listener volume; 1 until set.
float music_volume();
void set_music_volume(float v);
}  // namespace audio

}  // namespace engine
