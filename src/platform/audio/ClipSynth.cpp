/*
 * Makes the sound clips in code: a maker fills a float buffer, mostly from decaying tones, glides
 * and noise, and to_clip scales it to 16-bit samples. clip_by_name picks the maker, runs it on
 * first use and hands out the same shared clip afterwards. Each clip is normalised at the end, so
 * amplitudes inside a maker matter only relative to each other.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

namespace engine::audio {

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2 * std::numbers::pi;

using Wave = std::vector<float>;

// Deterministic noise, so every run sounds the same.
struct Noise {
    uint32_t state = 0x12345678u;
    float next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits, which a float holds exactly, map to -1 up to just under 1: a state of
        // 0x80000000 gives 2^23 / 2^23 - 1 = 0.
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

Wave silence(double seconds) { return Wave(size_t(seconds * kRate), 0.0f); }

// A bell-like note: fast attack, exponential decay, a touch of the octave.
void add_note(Wave& w, double start, double freq, double decay, float amp) {
    size_t from = size_t(start * kRate);
    for (size_t i = from; i < w.size(); ++i) {
        double t = double(i - from) / kRate;
        // The 4 ms rise avoids a click at the start; after `decay` seconds the note is down to
        // about 37%. It rings to the end of the buffer and adds to what is there, so notes can
        // overlap.
        double env = std::min(1.0, t / 0.004) * std::exp(-t / decay);
        w[i] += amp * float(env * (std::sin(kTau * freq * t) + 0.3 * std::sin(kTau * 2 * freq * t)));
    }
}

// A tone that glides from f0 to f1, softly square.
void add_glide(Wave& w, double start, double length, double f0, double f1, float amp) {
    size_t from = size_t(start * kRate), to = std::min(w.size(), size_t((start + length) * kRate));
    double phase = 0;
    for (size_t i = from; i < to; ++i) {
        double t = double(i - from) / kRate;
        double f = f0 + (f1 - f0) * (t / length);
        // The phase is summed step by step because the frequency changes. With sin(kTau * f * t) a
        // glide from 440 to 392 would sweep down to 344 instead.
        phase += kTau * f / kRate;
        // Fades in over 10 ms and out over the last 80 ms. A glide shorter than that never reaches
        // full level: the 0.06 s bubbles in splash() peak at 0.05 / 0.08 = 0.625.
        double env = std::min(1.0, t / 0.01) * std::min(1.0, (length - t) / 0.08);
        w[i] += amp * float(env * (std::sin(phase) + 0.25 * std::sin(3 * phase)));
    }
}

// Noise shaped by a one-pole low-pass and a slow swell whose period divides
// the clip, so the loop has no seam.
Wave ambience(double seconds, float smooth, float swell_depth, int swells, float crackle) {
    Wave w = silence(seconds);
    Noise n;
    float lp = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        // `smooth` is the share of the way to the new noise value taken per sample: 0.5 keeps a
        // bright hiss, 0.02 only a low rumble.
        lp += smooth * (n.next() - lp);
        double t = double(i) / double(w.size());
        // The swell runs from 1 - swell_depth, at the start, up to 1: a depth of 0.7 gives 0.3 to
        // 1.
        float swell = 1.0f - swell_depth * 0.5f * float(1 + std::cos(kTau * swells * t));
        w[i] = lp * swell;
        // Noise spans a width of 2, so the chance per sample is crackle / 2: 0.004 gives about 44
        // crackles a second.
        if (crackle > 0 && n.next() > 1.0f - crackle) w[i] += 0.6f * n.next();
    }
    // Cross-fade the end into the start so the loop is seamless.
    size_t fade = std::min(w.size() / 4, size_t(0.25 * kRate));
    for (size_t i = 0; i < fade; ++i) {
        // At i = 0 the start is wholly the tail's first sample, the one that followed the last
        // sample kept below, so the wrap carries on without a jump.
        float k = float(i) / float(fade);
        size_t tail = w.size() - fade + i;
        w[i] = w[i] * k + w[tail] * (1 - k);
    }
    // The tail now lives in the start, so it is cut: 3 s of rain, 66150 samples, lose 5512 and
    // last 2.75 s.
    w.resize(w.size() - fade);
    return w;
}

Wave click() {
    Wave w = silence(0.06);
    Noise n;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / kRate;
        w[i] = float(std::exp(-t / 0.009) * (std::sin(kTau * 1700 * t) + 0.3 * n.next()));
    }
    return w;
}

Wave checkpoint() {
    Wave w = silence(0.8);
    add_note(w, 0.0, 1318.5, 0.18, 0.6f);
    add_note(w, 0.09, 1975.5, 0.28, 0.6f);
    return w;
}

Wave complete() {
    Wave w = silence(1.5);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    // Notes start 0.13 s apart; the last one decays more slowly, to ring out the chord.
    for (int i = 0; i < 4; ++i) add_note(w, 0.13 * i, notes[i], i == 3 ? 0.45 : 0.16, 0.5f);
    return w;
}

Wave fail() {
    Wave w = silence(1.1);
    add_glide(w, 0.0, 0.35, 440, 392, 0.5f);
    add_glide(w, 0.4, 0.6, 370, 262, 0.5f);
    return w;
}

// A bird's chirp: a quick upward sweep.
void add_chirp(Wave& w, double start, double length, double f0, double f1, float amp) {
    size_t from = size_t(start * kRate), to = std::min(w.size(), size_t((start + length) * kRate));
    double phase = 0;
    for (size_t i = from; i < to; ++i) {
        // Here t runs from 0 to 1 over the chirp, not in seconds.
        double t = double(i - from) / length / kRate;
        phase += kTau * (f0 + (f1 - f0) * t * t) / kRate;
        // The squared sine is zero at both ends and full in the middle, so a chirp starts and
        // stops without a click.
        w[i] += amp * float(std::sin(kTau * 0.5 * t) * std::sin(kTau * 0.5 * t) * std::sin(phase));
    }
}

// Birds far and near over the wind: chirps in small groups, every few seconds.
Wave birds() {
    Wave w = silence(9.0);
    Noise n;
    for (double at = 0.3; at < 8.4; at += 1.1 + 1.4 * double(n.next() + 1) / 2) {
        // Gives 2 to 4 chirps. A group starts before 8.4 s and its fourth chirp ends 0.4 s later,
        // so it fits in the 9 s buffer.
        const int chirps = 2 + int((n.next() + 1) * 1.5f);
        const double base = 2300 + 900 * double(n.next() + 1);
        const float amp = 0.35f + 0.25f * n.next();
        for (int k = 0; k < chirps; ++k)
            add_chirp(w, at + 0.11 * k, 0.07, base, base * 1.45, amp * (k % 2 ? 0.8f : 1.0f));
    }
    return w;
}

// Two crickets trilling at their own rates, the far one softer.
Wave crickets() {
    Wave w = silence(6.0);
    const struct {
        double carrier, pulse, period, trill, amp;
    } singers[] = {{4400, 32, 1.0, 0.45, 0.5}, {3900, 27, 1.5, 0.6, 0.3}};
    for (const auto& c : singers)
        for (size_t i = 0; i < w.size(); ++i) {
            double t = double(i) / kRate;
            // The 6 s clip holds 6 periods of the first singer and 4 of the second, so both keep
            // their rhythm when it loops.
            double in_trill = std::fmod(t, c.period);
            if (in_trill > c.trill) continue;
            double edge = std::min(1.0, std::min(in_trill, c.trill - in_trill) / 0.03);
            // Cubing the positive half of the sine leaves narrow pulses with gaps between them, 32
            // or 27 a second.
            double chirp = std::pow(std::max(0.0, std::sin(kTau * c.pulse * t)), 3.0);
            w[i] += float(c.amp * edge * chirp * std::sin(kTau * c.carrier * t));
        }
    return w;
}

Wave tick() {
    Wave w = silence(0.02);
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / kRate;
        w[i] = float(std::exp(-t / 0.003) * std::sin(kTau * 2900 * t));
    }
    return w;
}

// Something heavy into water: a falling rush, then a few bubbles.
Wave splash() {
    Wave w = silence(1.0);
    Noise n;
    float lp = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / kRate;
        // The filter closes as the sound fades, from 0.53 towards 0.03, so the rush grows duller
        // as well as quieter.
        float k = float(0.5 * std::exp(-t / 0.25) + 0.03);
        lp += k * (n.next() - lp);
        w[i] = float(std::min(1.0, t / 0.01) * std::exp(-t / 0.3)) * lp;
    }
    // Bubbles start from 0.25 to 0.75 s, each higher than the one before.
    for (int b = 0; b < 6; ++b) add_glide(w, 0.25 + 0.1 * b, 0.06, 500 + 90 * b, 900 + 120 * b, 0.12f);
    return w;
}

// A load landing on wood or earth: a dull thump with a short knock on top.
Wave knock() {
    Wave w = silence(0.25);
    for (size_t i = 0; i < w.size(); ++i) {
        double t = double(i) / kRate;
        w[i] = float(std::exp(-t / 0.05) * std::sin(kTau * 85 * t) +
                     0.5 * std::exp(-t / 0.012) * std::sin(kTau * 420 * t));
    }
    return w;
}

std::shared_ptr<AudioClip> to_clip(const std::string& name, const Wave& w) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->rate = kRate;
    float peak = 0;
    for (float s : w) peak = std::max(peak, std::fabs(s));
    // Brings the loudest sample to 0.8 of full scale: a peak of 0.4 gives a gain of 2 and a sample
    // of 26214. A silent buffer gets 0 instead of a division by zero.
    float gain = peak > 0 ? 0.8f / peak : 0.0f;
    c->samples.reserve(w.size());
    for (float s : w)
        c->samples.push_back(int16_t(std::lround(std::clamp(s * gain, -1.0f, 1.0f) * 32767.0f)));
    return c;
}

}  // namespace

std::shared_ptr<AudioClip> clip_by_name(const std::string& name) {
    static const std::map<std::string, std::function<Wave()>> makers = {
        {"click", click},
        {"checkpoint", checkpoint},
        // Live clips: their samples are made in the mixer (LiveSound.h).
        {"engine", [] { return silence(0.5); }},
        {"music_menu", [] { return silence(0.5); }},
        {"music_drive", [] { return silence(0.5); }},
        {"wind", [] { return silence(0.5); }},
        {"birds", birds},
        {"crickets", crickets},
        {"tick", tick},
        {"splash", splash},
        {"knock", knock},
        {"complete", complete},
        {"fail", fail},
        {"rain", [] { return ambience(3.0, 0.5f, 0.15f, 1, 0.004f); }},
        {"desert", [] { return ambience(4.0, 0.02f, 0.7f, 1, 0); }},
    };
    static std::map<std::string, std::shared_ptr<AudioClip>> made;
    // Callers share one clip object per name, so a change to its samples would reach them all. An
    // unknown name yields null and is not stored.
    if (auto it = made.find(name); it != made.end()) return it->second;
    auto m = makers.find(name);
    if (m == makers.end()) return nullptr;
    return made[name] = to_clip(name, m->second());
}

}  // namespace engine::audio
