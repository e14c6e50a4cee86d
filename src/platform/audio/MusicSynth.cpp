/*
 * Plays a Song as a 16-step-per-bar sequencer feeding a fixed pool of notes. render() turns the
 * sample position into a step, start_step() starts that step's pads, bass, drums and melody
 * through start(), and voice() advances each live note by one sample. The melody comes from a hash
 * of the song's seed and the place in the score, not from running random state, so each pass picks
 * the same notes. Only the position wraps at the loop's end; the notes are left to finish.
 */
#include "platform/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {

namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr int kStepsPerBar = 16;

// A short table of one sine cycle, read with linear interpolation: the
// notes need many sines a sample and little precision.
struct SineTable {
    static constexpr int kSize = 2048;
    // The extra last entry lets the interpolation read i + 1 when i is 2047.
    std::array<float, kSize + 1> v{};
    SineTable() {
        for (int i = 0; i <= kSize; ++i) v[size_t(i)] = float(std::sin(kTau * i / kSize));
    }
    // Takes any phase, since only the fraction of a cycle counts: 3.25 cycles reads entry 512, the
    // sine's peak.
    float operator()(double cycles) const {
        const double x = (cycles - std::floor(cycles)) * kSize;
        const int i = int(x);
        const float f = float(x - i);
        return v[size_t(i)] + (v[size_t(i) + 1] - v[size_t(i)]) * f;
    }
};
const SineTable& sine() {
    static const SineTable t;
    return t;
}

// Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz.
double midi_hz(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }

// Scrambles the bits so that neighbouring steps get unrelated values, while equal input still
// gives equal output.
uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    return x ^ (x >> 16);
}

// Lays out four-bar phrases in the given order: an entry of 2 copies chords 8 to 11. The chord
// list must hold four chords for every phrase the order names.
std::vector<std::array<int, 3>> bars(std::initializer_list<std::array<int, 3>> phrase_chords,
                                     std::initializer_list<int> order) {
    const std::vector<std::array<int, 3>> c(phrase_chords);
    std::vector<std::array<int, 3>> out;
    for (int p : order)
        for (int k = 0; k < 4; ++k) out.push_back(c[size_t(p * 4 + k)]);
    return out;
}

}  // namespace

const Song& menu_song() {
    // C major: C G Am F / C F G C / Am F C G / F G C C.
    static const Song s{100,
                        bars({{60, 64, 67},
                              {59, 62, 67},
                              {57, 60, 64},
                              {57, 60, 65},
                              {60, 64, 67},
                              {57, 60, 65},
                              {59, 62, 67},
                              {60, 64, 67},
                              {57, 60, 64},
                              {57, 60, 65},
                              {60, 64, 67},
                              {59, 62, 67},
                              {57, 60, 65},
                              {59, 62, 67},
                              {60, 64, 67},
                              {60, 64, 67}},
                             {0, 1, 0, 2, 3, 1, 2, 3}),
                        0x51u, 0.45f, true};
    return s;
}

const Song& drive_song() {
    // F major, slower: F C Dm Bb / Gm Bb F C / Dm Bb F C.
    static const Song s{76,
                        bars({{53, 57, 60},
                              {55, 60, 64},
                              {57, 62, 65},
                              {58, 62, 65},
                              {55, 58, 62},
                              {58, 62, 65},
                              {53, 57, 60},
                              {55, 60, 64},
                              {57, 62, 65},
                              {58, 62, 65},
                              {53, 57, 60},
                              {55, 60, 64}},
                             {0, 1, 0, 2, 1, 2}),
                        0x7au, 0.22f, false};
    return s;
}

// The menu song has 32 bars, so 512 steps in 76.8 s, or 3386880 samples at 44100 Hz. Keeping loop_
// at least as large as steps_ means the step never advances by more than one a sample, so none is
// skipped. The song is held by reference and must outlive the synth; it needs at least one chord,
// because render() divides by loop_.
MusicSynth::MusicSynth(const Song& song, int rate) : song_(song), rate_(std::max(rate, 8000)) {
    steps_ = int64_t(song.chords.size()) * kStepsPerBar;
    const double seconds = double(song.chords.size()) * 4 * 60 / song.bpm;
    loop_ = std::max<int64_t>(steps_, std::llround(seconds * rate_));
}

// Takes the first free slot, or replaces the note with the lowest current level when all are busy,
// so the pool never grows on the mixer's thread.
void MusicSynth::start(Kind kind, int midi, float amp, double seconds_held) {
    Note* slot = &notes_[0];
    for (Note& n : notes_) {
        if (!n.live) {
            slot = &n;
            break;
        }
        if (n.env * n.amp < slot->env * slot->amp) slot = &n;  // steal the quietest
    }
    Note n{kind};
    n.step = midi_hz(midi) / rate_;
    n.amp = amp;
    n.live = true;
    n.rising = true;
    // Both times are in seconds: the attack is a straight rise to full, the decay is the time to
    // fall to about 37%.
    const double attack = kind == Kind::Pad ? 0.35 : kind == Kind::Kick ? 0.002 : 0.006;
    const double decay = kind == Kind::Pad    ? 0.6
                         : kind == Kind::Bass ? 0.45
                         : kind == Kind::Lead ? 0.32
                         : kind == Kind::Kick ? 0.12
                                              : 0.025;
    n.rise = float(1 / (attack * rate_));
    n.fall = float(std::exp(-1 / (decay * rate_)));
    n.hold = int(seconds_held * rate_);
    *slot = n;
}

void MusicSynth::start_step(int64_t step) {
    const int bar = int(step / kStepsPerBar), at = int(step % kStepsPerBar);
    const auto& chord = song_.chords[size_t(bar)];
    const double bar_seconds = 4 * 60 / song_.bpm;
    if (at == 0) {
        // The pad's 0.35 s attack plus this hold fill exactly one bar, so its fall overlaps the
        // next chord's rise.
        for (int note : chord) start(Kind::Pad, note, 0.05f, bar_seconds - 0.35);
        start(Kind::Bass, chord[0] - 24, 0.2f, 0);
    }
    // Odd bars take the second bass note seven semitones higher: a lowest chord note of 60 gives
    // 43 instead of 36.
    if (at == 8) start(Kind::Bass, chord[0] - (bar % 2 ? 17 : 24), 0.14f, 0);
    if (at % 8 == 0 && (song_.hats || at == 0)) start(Kind::Kick, 36, song_.hats ? 0.18f : 0.1f, 0);
    if (song_.hats && at % 4 == 2) start(Kind::Hat, 0, 0.035f, 0);
    // The melody keeps to the chord on the beat and to its scale between.
    const int phrase = bar / 4;
    // The phrase number counts modulo 3, so the fourth phrase reuses the first one's rhythm and
    // choices, fitted to its own chords. The multipliers keep different places from sharing an
    // input: the last term stays below 131.
    const uint32_t h = mix(song_.seed * 977u + uint32_t(phrase % 3) * 131u + uint32_t((bar % 4) * 16 + at));
    const bool on_beat = at % 4 == 0;
    // Only even steps can sound. At a density of 0.45 the chance is about 0.675 on the beat and
    // 0.45 between beats.
    if (at % 2 == 0 && float(h & 0xffu) / 255.0f < song_.lead_density * (on_beat ? 1.5f : 1.0f)) {
        static constexpr int kScale[] = {0, 2, 4, 7, 9};  // pentatonic over the key's tonic
        // The first chord's lowest note serves as the tonic, so a song must open on its home chord
        // in root position.
        const int key = song_.chords[0][0];
        // Off the beat with key 60, scale entry 3 and the octave bit set, the note is 60 + 12 + 7
        // + 12 = 91.
        const int note =
            on_beat ? chord[(h >> 8) % 3] + 12 : key + 12 + kScale[(h >> 8) % 5] + ((h >> 12) & 1) * 12;
        start(Kind::Lead, note, 0.11f, 0);
    }
}

float MusicSynth::voice(Note& n) {
    const SineTable& s = sine();
    if (n.rising) {
        n.env += n.rise;
        if (n.env >= 1) {
            n.env = 1;
            n.rising = false;
        }
    } else if (n.hold > 0) {
        --n.hold;
    } else {
        n.env *= n.fall;
        // An exponential fall never reaches zero by itself in useful time, so this cut-off is what
        // frees the slot.
        if (n.env < 1e-4f) n.live = false;
    }
    float v = 0;
    switch (n.kind) {
        case Kind::Pad:
            // The slightly off-integer partials drift against the fundamental, which keeps a long
            // pad moving.
            v = s(n.phase) + 0.3f * s(n.phase * 2.003) + 0.12f * s(n.phase * 3.01);
            break;
        case Kind::Bass:
            v = s(n.phase) + 0.35f * s(n.phase * 2);
            break;
        case Kind::Lead:
            v = s(n.phase) + 0.45f * s(n.phase * 2) + 0.2f * s(n.phase * 3) + 0.08f * s(n.phase * 4);
            break;
        case Kind::Kick:
            v = s(n.phase);
            // At 44100 Hz this halves the pitch about every 31 ms.
            n.step *= 0.9995;  // the drum's pitch falls
            break;
        case Kind::Hat: {
            noise_ = noise_ * 1664525u + 1013904223u;
            const float w = float(noise_ >> 8) / float(1u << 23) - 1.0f;
            // Subtracting the previous noise value removes the lows and leaves a bright hiss.
            v = w - hat_hp_;
            hat_hp_ = w;
            break;
        }
    }
    n.phase += n.step;
    if (n.phase > 1 << 20) n.phase -= std::floor(n.phase);
    return n.amp * n.env * v;
}

void MusicSynth::render(float* out, int frames, const LiveInput&) {
    for (int i = 0; i < frames; ++i) {
        // Derived from the position rather than summed up, so rounding never accumulates. The menu
        // song at 44100 Hz starts a step every 6615 samples.
        const int64_t step = pos_ * steps_ / loop_;
        if (step != last_step_) {
            start_step(step);
            last_step_ = step;
        }
        float sum = 0;
        for (Note& n : notes_)
            if (n.live) sum += voice(n);
        out[i] = sum;
        if (++pos_ == loop_) {
            pos_ = 0;
            last_step_ = -1;
        }
    }
}

}  // namespace engine::audio
