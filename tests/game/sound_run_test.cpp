// A run heard as the player hears it: the real scenes and mixer, recorded
// through SDL's disk driver (16-bit stereo, paced to real time) over a
// scripted run: the menu and its SOUND toggle, a farm level with the
// throttle held and released, then an ending.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include "app/BotMission.h"
#include "app/Services.h"
#include "missions/GamePlay.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioService.h"
#include "platform/backends/sdl_gl/SdlAudio.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/DriveInput.h"
#include "progress/SavedProgress.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBuffer = 1024;  // frames per mixer buffer, as the game opens the device
// Level 0 is drawn by day with this seed: wind and birds, no rain noise over the engine.
constexpr uint64_t kDaySeed = 2;

using Clock = std::chrono::steady_clock;

struct Recording {
    std::filesystem::path file;
    // The frame the recording has reached.
    size_t now() const { return size_t(std::filesystem::file_size(file)) / 4; }
    // The left channel (every sound is mono on both) of frames [from, to).
    std::vector<double> left(size_t from, size_t to) const {
        std::ifstream in(file, std::ios::binary);
        std::vector<int16_t> raw(2 * (to - from));
        in.seekg(std::streamoff(from * 4));
        in.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size() * 2));
        std::vector<double> out(to - from);
        for (size_t i = 0; i < out.size(); ++i) out[i] = raw[2 * i] / 32768.0;
        return out;
    }
};

// Steps the engine's frames at 60 a second of real time.
void run_for(engine::Engine& eng, double seconds) {
    const auto start = Clock::now();
    for (int frame = 1; frame <= int(seconds * 60); ++frame) {
        eng.step_frame(1.0 / 60);
        std::this_thread::sleep_until(start + std::chrono::microseconds(frame * 1000000 / 60));
    }
}

double rms_db(const std::vector<double>& x) {
    double e = 0;
    for (double v : x) e += v * v;
    return 10 * std::log10(e / double(x.size()) + 1e-20);
}

double share_above_300(const std::vector<double>& x) {
    const double w = 2 * std::numbers::pi * 300 / kRate, cw = std::cos(w),
                 alpha = std::sin(w) / std::sqrt(2.0);
    const double a0 = 1 + alpha, b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, a1 = -2 * cw / a0,
                 a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, all = 0, high = 0;
    for (double v : x) {
        const double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = v;
        y2 = y1;
        y1 = y;
        all += v * v;
        high += y * y;
    }
    return high / all;
}

double d2(const std::vector<double>& x, size_t i) { return std::fabs(x[i + 1] - 2 * x[i] + x[i - 1]); }

TEST(SoundRun, MusicInTheMenuAnEngineThatFollowsTheThrottleAndSilenceAfterTheEnd) {
    Recording rec{std::filesystem::path(::testing::TempDir()) /
                  ("sound_run_" + std::to_string(::getpid()) + ".raw")};
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", rec.file.c_str(), 1);
    engine::Engine eng(tractor::game_scene_options(kDaySeed));
    tractor::install_headless_services(eng);
    auto backend = engine::sdl_gl::open_audio();
    if (!engine::sdl_gl::audio_device_open(*backend))
        GTEST_SKIP() << "SDL's disk audio driver could not be opened";
    eng.add_service(engine::make_audio_service(std::move(backend)));

    // The menu, first start: the music level is written as the volume is.
    ASSERT_TRUE(eng.load_scene_now("loading"));
    ASSERT_TRUE(eng.load_scene_now("main"));
    run_for(eng, 0.5);
    EXPECT_FLOAT_EQ(SavedProgress::music(), 0.6f);
    EXPECT_EQ(SavedProgress::m1(), 1);
    const size_t menu_from = rec.now();
    run_for(eng, 3);
    const size_t menu_to = rec.now();
    // The SOUND toggle mutes everything but its own click.
    engine::GameObject* toggle = eng.world().find_path("/Canvas/MainPanel/Small/SoundOn");
    ASSERT_TRUE(toggle && toggle->get_component<engine::Button>());
    toggle->get_component<engine::Button>()->tap();
    EXPECT_EQ(engine::audio::volume(), 0.0f);
    const size_t muted_at = rec.now();
    run_for(eng, 0.6);
    const size_t muted_to = rec.now();

    // The farm with the music off (as the slider leaves it at 0), so the
    // engine and the ambience are what is heard.
    SavedProgress::set_music(0);
    tractor::store_level_choice(0, 0);
    ASSERT_TRUE(eng.load_scene_now("Gameplay"));
    eng.step_frame(1.0 / 60);
    tractor::BotMission m = tractor::start_bot_mission(0);
    ASSERT_TRUE(m.controller);
    engine::GameObject* rain = eng.world().find_path("/Weather/Rain");
    ASSERT_TRUE(rain);
    EXPECT_FALSE(rain->active_in_hierarchy()) << "a day without rain";
    engine::vehicle::set_input(engine::vehicle::InputSource::Script, {});
    run_for(eng, 1.5);
    const size_t idle_from = rec.now();
    run_for(eng, 1.5);
    const size_t idle_to = rec.now();
    engine::vehicle::DriveInput gas;
    gas.throttle = 1;
    engine::vehicle::set_input(engine::vehicle::InputSource::Script, gas);
    const size_t opening = rec.now();
    run_for(eng, 1);
    const size_t full_from = rec.now();
    run_for(eng, 4);
    const size_t full_to = rec.now();
    engine::vehicle::set_input(engine::vehicle::InputSource::Script, {});
    run_for(eng, 1.5);
    const size_t released = rec.now();

    auto* g = dynamic_cast<GamePlay*>(m.controller);
    ASSERT_TRUE(g);
    g->OnGameOver();
    run_for(eng, 0.3);
    const size_t ended_from = rec.now();
    run_for(eng, 1.2);
    const size_t ended_to = rec.now();
    engine::vehicle::clear_input(engine::vehicle::InputSource::Script);

    const auto menu = rec.left(menu_from, menu_to);
    // The device mixes a buffer or two ahead of the file: the click lies in
    // the first 0.15 s after the tap, silence from 0.25 s on.
    const auto clicked = rec.left(muted_at, muted_at + kRate * 15 / 100);
    const auto muted = rec.left(muted_at + kRate / 4, muted_to);
    double click_peak = 0, muted_peak = 0;
    for (double v : clicked) click_peak = std::max(click_peak, std::fabs(v));
    for (double v : muted) muted_peak = std::max(muted_peak, std::fabs(v));
    EXPECT_GT(click_peak, 0.2) << "the toggle's click is heard as it mutes";
    EXPECT_EQ(muted_peak, 0) << "then nothing";
    const auto idle = rec.left(idle_from, idle_to);
    const auto full = rec.left(full_from, full_to);
    const auto moving = rec.left(idle_to, released);
    const auto ended = rec.left(ended_from, ended_to);
    std::printf(
        "menu %.1f dBFS, idle %.1f dBFS, full throttle %.1f dBFS (%.0f%% above 300 Hz), ended %.1f dBFS\n",
        rms_db(menu), rms_db(idle), rms_db(full), 100 * share_above_300(full), rms_db(ended));
    EXPECT_GT(rms_db(menu), -30) << "music in the menu";
    EXPECT_GT(rms_db(full), rms_db(idle) + 4) << "the engine rises with the throttle";
    EXPECT_GE(share_above_300(full), 1.0 / 3);

    const auto all = rec.left(0, rec.now());
    int full_scale = 0;
    for (double v : all) full_scale += std::fabs(v) >= 32767.0 / 32768.0;
    EXPECT_EQ(full_scale, 0);

    // At the mixer's buffer boundaries, while the throttle opens and closes,
    // the second difference stays within ten times the steady hum's.
    double steady = 0;
    for (size_t i = 1; i + 1 < idle.size(); ++i) steady += d2(idle, i) * d2(idle, i);
    steady = std::sqrt(steady / double(idle.size()));
    double worst = 0;
    for (size_t b = kBuffer - idle_to % kBuffer; b + 1 < moving.size(); b += kBuffer)
        worst = std::max({worst, d2(moving, b), d2(moving, b - 1)});
    std::printf("boundary second difference %.5f, steady hum's %.5f (throttle opened at frame %zu)\n", worst,
                steady, opening);
    EXPECT_LE(worst, 10 * steady);

    double loudest_after = 0;
    for (double v : ended) loudest_after = std::max(loudest_after, std::fabs(v));
    EXPECT_EQ(loudest_after, 0) << "silence after the ending";
    if (!std::getenv("TRACTOR_KEEP_RECORDING")) std::filesystem::remove(rec.file);
}

}  // namespace
