// Replays, ghosts and the minimap: the file sizes of the bot's kept runs of
// the last level (both mission kinds) and of five minutes of a player's keys,
// and what the minimap costs a frame while the bot drives, on two cores, with
// its line along the roads alone.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/BotMission.h"
#include "app/Replays.h"
#include "app/Services.h"
#include "missions/Minimap.h"
#include "missions/RoadNet.h"
#include "platform/engine/Engine.h"
#include "platform/input/TapeInput.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "replay/KeptRuns.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;
constexpr double kFiveMinutes = 300;

bool pin_to_two_cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    CPU_SET(1, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

void kept_sizes(int car) {
    const auto dir = std::filesystem::temp_directory_path() / ("bench-replay-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    engine::EngineOptions o = tractor::game_scene_options(7);
    o.data_dir = dir.string();
    {
        engine::Engine eng(o);
        tractor::install_headless_services(eng);
        tractor::BotMission m = tractor::start_bot_run(eng, 13, car);
        for (int n = 0; n < 60 * 600 && m.controller && !m.won() && !m.lost(); ++n) eng.step_frame(kFrame);
    }
    const replay::Kind kind = car == 0 ? replay::Kind::Checkpoint : replay::Kind::Cargo;
    const auto rep = replay::kept_path(dir.string(), kind, 13, ".replay");
    const auto ghost = replay::kept_path(dir.string(), kind, 13, ".ghost");
    replay::Replay r;
    std::string line;
    if (!replay::load_replay(rep, r, line)) {
        std::printf("  %s: no kept run (%s)\n", replay::kind_name(kind), line.c_str());
        return;
    }
    const double secs = r.outcome.seconds;
    const double rb = double(std::filesystem::file_size(rep)), gb = double(std::filesystem::file_size(ghost));
    std::printf(
        "  %-10s bot run of %.1f s: replay %.1f KB (%.1f KB for 5 min), ghost %.1f KB (%.1f KB for 5 min)\n",
        replay::kind_name(kind), secs, rb / 1024, rb / 1024 * kFiveMinutes / secs, gb / 1024,
        gb / 1024 * kFiveMinutes / secs);
    std::filesystem::remove_all(dir);
}

// A player on the keyboard: a key down or up about every 0.4 s, at a 60 Hz
// window's frame times (whole 1/240 s; with `jitter`, one frame in ten a tick
// late and the next a tick early).
void player_keys_size(bool jitter) {
    replay::Replay r;
    const char* keys[] = {"Up", "Left", "Right", "Space"};
    for (int k = 0; k < int(kFiveMinutes * 60); ++k) {
        replay::Frame f;
        f.dt = (!jitter ? 4.0 : k % 10 == 0 ? 5.0 : k % 10 == 1 ? 3.0 : 4.0) / 240;
        if (k % 24 == 0) {
            engine::input::Event e(k % 48 == 0 ? engine::input::Event::Type::KeyDown
                                               : engine::input::Event::Type::KeyUp);
            e.key = keys[(k / 48) % 4];
            f.events.push_back(e);
        }
        r.frames.push_back(f);
    }
    std::printf("  5 min of a player's keys (%zu frames, 750 key events, %s): replay %.1f KB\n",
                r.frames.size(), jitter ? "a fifth of the frames a tick off" : "steady frames",
                double(replay::encode(r).size()) / 1024);
}

// A phone steered by tilt: the accelerometer's sideways reading reaches the
// game every frame, a slow sway of a few m/s^2 with a hand's tremor of up to
// 0.05 m/s^2, rounded as the tape rounds it.
void tilt_size() {
    replay::Replay r;
    uint32_t noise = 1;
    for (int k = 0; k < int(kFiveMinutes * 60); ++k) {
        noise = noise * 1664525u + 1013904223u;
        const double sway =
            3 * std::sin(k / 60.0 * 0.3 * 6.2832) + 0.05 * (double(noise >> 8) / (1 << 23) - 1);
        replay::Frame f;
        engine::input::Event e(engine::input::Event::Type::Gravity);
        e.value = std::round(float(sway) / engine::input::kTiltStep) * engine::input::kTiltStep;
        f.events.push_back(e);
        r.frames.push_back(f);
    }
    std::printf("  5 min of tilt steering (a reading every frame): replay %.1f KB\n",
                double(replay::encode(r).size()) / 1024);
}

void minimap_cost() {
    engine::Engine eng(tractor::game_scene_options(3));
    tractor::install_headless_services(eng);
    tractor::BotMission m = tractor::start_bot_run(eng, 13, 1);
    auto maps = eng.world().active_components<Minimap>();
    if (!m.controller || maps.empty()) {
        std::printf("  no minimap in the gameplay scene\n");
        return;
    }
    // The line to the next point, searched on the net the map built at its
    // start, against a net built afresh for each search as the map once did;
    // and the scene search for the parking bay it no longer makes.
    std::vector<engine::Vec2> ends;
    for (const engine::Vec3& e : maps[0]->Roads) ends.push_back({e.x, e.z});
    const missions::RoadNet net(ends);
    const engine::GameObject& tractor = m.controller->object();
    std::vector<double> us, searched, rebuilt, bay;
    auto time = [](std::vector<double>& into, auto&& fn) {
        const auto t = Clock::now();
        fn();
        into.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t).count());
    };
    size_t stops = 0, bay_found = 0;
    for (int n = 0; n < 1800 && !m.won() && !m.lost(); ++n) {
        eng.step_frame(kFrame);
        time(us, [&] {
            maps[0]->late_frame();
            maps[0]->draw();  // headless, late_frame leaves the picture alone
        });
        if (maps[0]->dots().empty()) continue;
        const engine::Vec2 at(tractor.position().x, tractor.position().z), to = maps[0]->dots().front();
        time(searched, [&] { stops += net.route(at, to).size(); });
        time(rebuilt, [&] { stops += missions::RoadNet(ends).route(at, to).size(); });
        time(bay, [&] { bay_found += eng.world().find_with_tag("Bus_Park") != nullptr; });
    }
    auto line = [](const char* what, std::vector<double>& v) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        std::printf("  %s (%zu frames of the bot's cargo run): median %.1f us, p95 %.1f us, max %.1f us\n",
                    what, v.size(), v[v.size() / 2], v[v.size() * 95 / 100], v.back());
    };
    line("minimap, drawn a frame", us);
    std::printf("    (the rule: left out at LOW only above 1000 us)\n");
    std::printf("  its line along %zu roads (%zu stops drawn, a bay shown in %zu frames):\n", ends.size() / 2,
                stops, bay_found);
    line("  searched on the net built at its start", searched);
    line("  with the net built afresh each frame", rebuilt);
    line("  a scene search for the parking bay", bay);
}

}  // namespace

int main() {
    std::printf("1. Kept runs of level 13 and a player's input\n");
    kept_sizes(0);
    kept_sizes(1);
    player_keys_size(false);
    player_keys_size(true);
    tilt_size();
    std::printf("2. The minimap's cost a frame, %s\n",
                pin_to_two_cores() ? "on two cores (0 and 1)" : "unpinned");
    minimap_cost();
    return 0;
}
