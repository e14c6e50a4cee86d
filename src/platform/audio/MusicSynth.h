#pragma once
// The game's two music loops, played from their score as they sound: a
// brighter menu theme ("music_menu", 32 bars at 100 bpm, 77 s) and a calmer
// driving loop ("music_drive", 24 bars at 76 bpm, 76 s). The score repeats
// exactly and the notes ring on across the repeat, so the loop has no seam.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/LiveSound.h"

namespace engine::audio {

struct Song {
    double bpm;
    std::vector<std::array<int, 3>> chords;  // one triad (MIDI notes) per bar
    uint32_t seed;                           // picks the melody
    float lead_density;                      // share of melody steps that sound
    bool hats;
};

const Song& menu_song();
const Song& drive_song();

class MusicSynth : public LiveSound {
public:
    MusicSynth(const Song& song, int rate);
    void render(float* out, int frames, const LiveInput& in) override;
    // Samples in one pass of the score.
    int64_t loop_length() const { return loop_; }

private:
    enum class Kind { Pad, Bass, Lead, Kick, Hat };
    struct Note {
        Kind kind;
        double phase = 0, step = 0;  // cycles, cycles per sample
        float amp = 0, env = 0, rise = 0, fall = 0;
        int hold = 0;  // samples before the fall begins
        bool live = false, rising = false;
    };
    void start_step(int64_t step);
    void start(Kind kind, int midi, float amp, double seconds_held);
    float voice(Note& n);

    const Song& song_;
    double rate_;
    int64_t loop_, pos_ = 0, steps_;
    int64_t last_step_ = -1;
    std::array<Note, 24> notes_{};
    unsigned noise_ = 0x2545f491u;
    float hat_hp_ = 0;
};

}  // namespace engine::audio
