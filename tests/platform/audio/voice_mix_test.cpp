// The mixer's voices fed directly, without a device: gains glide instead of
// stepping, stops fade out, each bus takes its own levels; and the engine
// note's loudness, spectrum and smoothness.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/EngineSound.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/VoiceMix.h"

namespace {

using namespace engine::audio;

constexpr int kRate = 44100;

// A recorded clip's block: a full-scale-ish square wave, one channel.
std::vector<int16_t> square(int frames) {
    std::vector<int16_t> b(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) b[size_t(i)] = (i / 50) % 2 ? 16000 : -16000;
    return b;
}

double largest_jump(const std::vector<int16_t>& b) {
    double m = 0;
    for (size_t i = 1; i < b.size(); ++i) m = std::max(m, std::fabs(double(b[i]) - double(b[i - 1])));
    return m;
}

TEST(VoiceMix, LevelsGlideWithinMillisecondsAndStopsFadeOut) {
    MixLevels levels;
    auto control = std::make_shared<VoiceControl>();
    VoiceMix voice(control, levels, nullptr, kRate, 1);
    // Mixed in 1024-frame blocks as the device does; the master jumps between blocks.
    auto block = [&] {
        auto b = square(1024);
        voice.process(b.data(), int(b.size()));
        return b;
    };
    block();
    block();
    const auto full = block();
    EXPECT_EQ(std::abs(full[10]), 16000);
    levels.master = 0;  // an ending's mute
    const auto muting = block();
    // The square's own edges are 32000; the mute adds no jump of its own, and
    // it is complete within about 6 ms.
    EXPECT_LE(largest_jump(muting), 32000);
    EXPECT_LT(std::abs(muting[50]), 16000);
    EXPECT_GT(std::abs(muting[50]), 0);
    for (size_t i = size_t(VoiceMix::kFadeSeconds * kRate) + 2; i < muting.size(); ++i)
        ASSERT_EQ(muting[i], 0) << i;
    levels.master = 1;
    block();
    control->stopping = true;
    EXPECT_FALSE(control->silent);
    const auto stopping = block();
    EXPECT_GT(std::abs(stopping[0]), 15000);
    EXPECT_EQ(stopping.back(), 0);
    EXPECT_TRUE(control->silent);
}

TEST(VoiceMix, EachBusTakesItsLevels) {
    struct Case {
        Bus bus;
        float master_at_start, master_now, music, want;
    } cases[] = {
        {Bus::Sound, 1, 0.5f, 0.2f, 0.5f},
        {Bus::Music, 1, 0.5f, 0.2f, 0.1f},
        {Bus::Music, 1, 1, 0, 0},
        // A control's click keeps the volume it started at: the mute it causes does not cut it.
        {Bus::Ui, 1, 0, 0.2f, 1},
        {Bus::Ui, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        MixLevels levels;
        levels.music = c.music;
        auto control = std::make_shared<VoiceControl>();
        control->bus = c.bus;
        control->ui_master = c.master_at_start;
        control->volume = 0.8f;
        levels.master = c.master_now;
        VoiceMix voice(control, levels, nullptr, kRate, 2);
        std::vector<int16_t> b(2048, 10000);
        voice.process(b.data(), 1024);
        EXPECT_NEAR(b.back(), 10000 * 0.8 * c.want, 1) << int(c.bus) << " " << c.master_now;
    }
}

// Energy share above 300 Hz (where a phone speaker plays), by a
// second-order high-pass.
double share_above_300(const std::vector<float>& x) {
    const double w = 2 * std::numbers::pi * 300 / kRate, cw = std::cos(w),
                 alpha = std::sin(w) / std::sqrt(2.0);
    const double a0 = 1 + alpha, b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, a1 = -2 * cw / a0,
                 a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, all = 0, high = 0;
    for (float v : x) {
        const double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
        all += double(v) * v;
        high += y * y;
    }
    return high / all;
}

double rms(const std::vector<float>& x) {
    double e = 0;
    for (float v : x) e += double(v) * v;
    return std::sqrt(e / double(x.size()));
}

std::vector<float> engine_note(EngineSound& e, LiveInput in, double seconds) {
    std::vector<float> out(size_t(seconds * kRate));
    for (size_t at = 0; at < out.size(); at += 1024)
        e.render(out.data() + at, int(std::min<size_t>(1024, out.size() - at)), in);
    return out;
}

TEST(EngineSound, LouderWithLoadWithItsEnergyWherePhonesPlayAndGlidingWhenDriven) {
    struct Case {
        LiveInput in;
    } cases[] = {{{0, 0}}, {{1, 0.3f}}, {{1, 1}}, {{0, 0.8f}}};
    std::vector<double> level;
    for (const Case& c : cases) {
        EngineSound e(kRate);
        engine_note(e, c.in, 1.0);  // settled
        const auto steady = engine_note(e, c.in, 1.0);
        EXPECT_GE(share_above_300(steady), 1.0 / 3) << c.in.level << " " << c.in.revs;
        double peak = 0;
        for (float v : steady) peak = std::max(peak, double(std::fabs(v)));
        EXPECT_LT(peak, 0.6) << "headroom for the rest of the mix";
        level.push_back(rms(steady));
    }
    EXPECT_GT(level[1], level[0] * 2) << "full throttle is at least 6 dB over idle";
    EXPECT_GT(level[3], level[0]) << "coasting fast is louder than idle";

    // Throttle slammed open, and the revolutions jumping, between two
    // blocks: two notes alike until then part only gently, not by a step.
    for (LiveInput jump : {LiveInput{1, 0}, LiveInput{0, 1}, LiveInput{1, 1}}) {
        EngineSound held(kRate), driven(kRate);
        engine_note(held, {0, 0}, 1.0);
        engine_note(driven, {0, 0}, 1.0);
        std::vector<float> a(64), b(64);
        held.render(a.data(), 64, {0, 0});
        driven.render(b.data(), 64, jump);
        double scale = 0, apart = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            scale = std::max(scale, double(std::fabs(a[i])));
            apart = std::max(apart, double(std::fabs(b[i] - a[i])));
        }
        ASSERT_GT(scale, 0);
        EXPECT_LT(apart, 0.05 * scale) << "load " << jump.level << ", revs " << jump.revs;
    }
}

TEST(MusicSynth, LoopsLastAMinuteOrTwoAndStayUnderFullScale) {
    for (const Song* song : {&menu_song(), &drive_song()}) {
        MusicSynth m(*song, kRate);
        const double seconds = double(m.loop_length()) / kRate;
        EXPECT_GE(seconds, 60);
        EXPECT_LE(seconds, 120);
        std::vector<float> out(size_t(20 * kRate));
        m.render(out.data(), int(out.size()), {});
        double peak = 0;
        for (float v : out) peak = std::max(peak, double(std::fabs(v)));
        EXPECT_LT(peak, 1.0);
        EXPECT_GT(rms(out), 0.03);
    }
}

}  // namespace
