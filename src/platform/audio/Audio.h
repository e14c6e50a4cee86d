#pragma once
// Audio: clips, sources and the global listener volume (0..1).
//
// Clips are made by name at startup ("click", "checkpoint", "engine",
// "complete", "fail", and the ambient loops "wind", "rain", "desert"); the
// "engine" clip played on a source is a live hum whose pitch and loudness
// follow the source's level, which its vehicle sets from its throttle. The listener volume scales every
// sound; in a headless run nothing is heard and the volume is a plain value.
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
};

namespace audio {
float volume();
void set_volume(float v);
}  // namespace audio

}  // namespace engine
