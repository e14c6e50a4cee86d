#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "EngineFixture.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/NullAudio.h"
#include "platform/backends/sdl_gl/SdlAudio.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

struct AudioTest : test::EngineFixture {
    AudioSource* source(const std::string& clip, bool loop = false) {
        auto* s = eng.world().create("Source")->add_component<AudioSource>();
        s->clip = engine::AssetTraits<AudioClip>::load(clip);
        s->loop = loop;
        return s;
    }
};

TEST_F(AudioTest, ListenerVolumeIsKeptBetweenZeroAndOne) {
    const std::pair<float, float> cases[] = {
        {0.4f, 0.4f}, {1, 1}, {0, 0}, {1.7f, 1}, {-0.2f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto [set, want] : cases) {
        engine::audio::set_volume(set);
        EXPECT_EQ(engine::audio::volume(), want) << "set " << set;
    }
    // Exact values survive, so a sound toggle comparing with 1 and 0 works.
    engine::audio::set_volume(1.0f);
    EXPECT_TRUE(engine::audio::volume() == 1.0f);
}

TEST_F(AudioTest, TheGameSoundsExistByNameAndOthersDoNot) {
    for (const char* name : {"click", "tick", "checkpoint", "engine", "complete", "fail", "splash", "knock",
                             "wind", "birds", "crickets", "rain", "desert", "music_menu", "music_drive"}) {
        auto c = engine::AssetTraits<AudioClip>::load(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->name, name);
        EXPECT_GT(c->length(), 0.015f) << name;
        EXPECT_EQ(c, engine::AssetTraits<AudioClip>::load(name)) << "made once";
    }
    EXPECT_FALSE(engine::AssetTraits<AudioClip>::load("Click"));
    EXPECT_FALSE(engine::AssetTraits<AudioClip>::load("music"));
}

TEST_F(AudioTest, HeadlessSourcesKeepTheirStateWithoutADevice) {
    eng.add_service(engine::make_audio_service(std::make_unique<engine::audio::NullAudio>()));
    auto* hum = source("engine", true);
    auto* chime = source("checkpoint");
    hum->play();
    chime->play();
    EXPECT_TRUE(hum->is_playing());
    EXPECT_TRUE(chime->is_playing());
    // One-shots do not cut what the source plays.
    hum->play_one_shot(engine::AssetTraits<AudioClip>::load("click"));
    hum->play_one_shot(nullptr);
    EXPECT_EQ(hum->one_shots_played(), 2);
    EXPECT_TRUE(hum->is_playing());
    eng.run_frames(60);  // a second: the chime has ended, the loop goes on
    EXPECT_FALSE(chime->is_playing());
    EXPECT_TRUE(hum->is_playing());
    hum->stop();
    EXPECT_FALSE(hum->is_playing());
    hum->play();
    hum->object().set_active(false);  // hidden sources fall silent
    EXPECT_FALSE(hum->is_playing());

    // A source that plays on wake starts again each time it is shown.
    hum->play_on_wake = true;
    hum->object().set_active(true);
    EXPECT_TRUE(hum->is_playing());
}

// A loop asked for while the device is still opening does not wait for it:
// it starts in the first frame after the device is ready; a one-shot waits.
TEST_F(AudioTest, ALoopStartsOnceTheDeviceIsReadyWithoutHoldingUpItsScene) {
    struct Opening : engine::audio::NullAudio {
        bool open = false;
        int plays = 0;
        bool ready() const override { return open; }
        engine::audio::VoiceId play(const AudioClip&, bool, float, engine::audio::Bus) override {
            ++plays;
            return {plays, uint64_t(plays)};
        }
    };
    auto device = std::make_unique<Opening>();
    Opening* opening = device.get();
    eng.add_service(engine::make_audio_service(std::move(device)));
    auto* music = source("music_menu", true);
    music->play();
    music->play_one_shot(engine::AssetTraits<AudioClip>::load("click"));
    EXPECT_EQ(opening->plays, 1) << "only the one-shot";
    eng.step_frame(1.0 / 60);
    EXPECT_EQ(opening->plays, 1);
    opening->open = true;
    eng.step_frame(1.0 / 60);
    EXPECT_EQ(opening->plays, 2);
    eng.step_frame(1.0 / 60);
    EXPECT_EQ(opening->plays, 2) << "started once";
}

// The real mixer on SDL's dummy device: the listener volume scales what is
// mixed, and a one-shot plays alongside the source's own sound.
struct MixerTest : AudioTest {
    static inline std::atomic<double> energy{0};
    static inline std::atomic<long> samples{0};
    static void measure(void*, Uint8* stream, int len) {
        auto* s = reinterpret_cast<const int16_t*>(stream);
        double e = 0;
        for (int i = 0; i < len / 2; ++i) e += double(s[i]) * double(s[i]);
        energy = energy + e;
        samples += len / 2;
    }
    // Root-mean-square level of the mix over about a fifth of a second.
    static double level() {
        energy = 0;
        samples = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (samples < 8000 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return samples ? std::sqrt(energy / double(samples)) : -1;
    }
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto backend = engine::sdl_gl::open_audio();
        opened = engine::sdl_gl::audio_device_open(*backend) && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
        eng.add_service(engine::make_audio_service(std::move(backend)));
        if (opened) Mix_SetPostMix(measure, nullptr);
    }
    void TearDown() override {
        if (opened) Mix_SetPostMix(nullptr, nullptr);
        AudioTest::TearDown();
    }
    bool opened = false;
};

TEST_F(MixerTest, ListenerVolumeScalesEverySound) {
    if (!opened) GTEST_SKIP() << "SDL's dummy audio device could not be opened";
    auto* hum = source("engine", true);
    engine::audio::set_volume(1);
    hum->play();
    eng.step_frame(1.0 / 60);
    level();  // let the hum settle in
    double full = level();
    engine::audio::set_volume(0.25f);
    level();
    double quarter = level();
    engine::audio::set_volume(0);
    level();
    double muted = level();
    ASSERT_GT(full, 100);
    EXPECT_NEAR(quarter / full, 0.25, 0.06);
    EXPECT_EQ(muted, 0);
    EXPECT_TRUE(hum->is_playing());
}

// The device opens on its own thread: a sound asked for at once still starts
// on it, and a driver that cannot open leaves one log line and a silent game.
TEST_F(AudioTest, TheFirstSoundWaitsForTheDeviceAndAFailedOneLeavesSilence) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        auto backend = engine::sdl_gl::open_audio();
        const auto voice =
            backend->play(*engine::AssetTraits<AudioClip>::load("wind"), true, 1, engine::audio::Bus::Sound);
        if (voice.channel < 0) GTEST_SKIP() << "SDL's dummy audio device could not be opened";
        EXPECT_TRUE(backend->playing(voice));
        EXPECT_TRUE(engine::sdl_gl::audio_device_open(*backend));
    }
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::log::clear();
    eng.add_service(engine::make_audio_service(engine::sdl_gl::open_audio()));
    engine::audio::set_volume(0.5f);
    // The failure is logged in a frame soon after, with no sound asked for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (engine::log::lines().empty() && std::chrono::steady_clock::now() < until) {
        eng.step_frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(engine::log::lines().size(), 1u);
    EXPECT_NE(engine::log::lines()[0].find("no audio device"), std::string::npos) << engine::log::lines()[0];
    auto* backend = engine::audio::backend();
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->play(*engine::AssetTraits<AudioClip>::load("wind"), true, 1, engine::audio::Bus::Sound)
                  .channel,
              -1);
    EXPECT_FALSE(engine::sdl_gl::audio_device_open(*backend));
    EXPECT_EQ(engine::log::lines().size(), 1u);
    auto* wind = source("wind", true);
    wind->play();
    eng.run_frames(5);
    EXPECT_TRUE(wind->is_playing());
    unsetenv("SDL_AUDIODRIVER");
}

TEST_F(MixerTest, OneShotPlaysBesideTheLoopAndStopLeavesOtherSoundsAlone) {
    if (!opened) GTEST_SKIP() << "SDL's dummy audio device could not be opened";
    auto* wind = source("wind", true);
    auto* ui = source("click");
    wind->play();
    ui->play();
    // The click (60 ms) ends and frees its channel.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ui->is_playing() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(ui->is_playing());
    // The one-shot takes that channel; stopping the click's source must not
    // cut it, and it must not cut the source's own loop.
    wind->play_one_shot(engine::AssetTraits<AudioClip>::load("complete"));
    ui->stop();
    EXPECT_TRUE(wind->is_playing());
    EXPECT_EQ(Mix_Playing(-1), 2);
    // A stopped sound fades out first; a frame after that its channel is free.
    wind->stop();
    EXPECT_FALSE(wind->is_playing());
    until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Mix_Playing(-1) > 1 && std::chrono::steady_clock::now() < until) {
        eng.step_frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerTest, EngineHumFollowsTheThrottle) {
    if (!opened) GTEST_SKIP() << "SDL's dummy audio device could not be opened";
    // The vehicle hands its throttle to its engine sound.
    auto* tractor = eng.world().create("Tractor");
    tractor->add_component<engine::VehicleController>();
    auto* hum = source("engine", true);
    hum->object().set_parent(tractor);
    hum->play();
    engine::vehicle::set_input(engine::vehicle::InputSource::Script, {});
    eng.step_frame(1.0 / 60);
    level();
    level();
    double idle = level();
    engine::vehicle::DriveInput full;
    full.throttle = 1;
    engine::vehicle::set_input(engine::vehicle::InputSource::Script, full);
    eng.step_frame(1.0 / 60);
    level();
    level();
    double loud = level();
    engine::vehicle::clear_input(engine::vehicle::InputSource::Script);
    EXPECT_GT(loud, idle * 1.5);
}

}  // namespace
