// Figures of the whole game: how fast the bot plays the last level of each
// mission kind headless, how long a cold start to the menu takes, the peak
// memory of a windowed run through the menu and one level, the stripped size
// of the executable, and frame times of night driving in rain in a window.
//
//   bench_game                   every figure, in order
//   bench_game --only N          figure N alone (1 bot runs, 2 cold start,
//                                headless and in a window, 3 memory, 4 size,
//                                5 night frame times, 6 two-core window runs)
//   bench_game --screenshot FILE  the windowed runs also save their last
//                                frame (FILE with the mode before the suffix)
//   bench_game --window MODE --data-dir DIR [--screenshot FILE] [--graphics N]
//              [--figures FILE]  one windowed run (the benchmark starts these
//                                itself under xvfb-run): MODE is menu (the
//                                cold start alone, its times added to FILE),
//                                menu-level (its drive's frame times and
//                                mean frame added to FILE) or night-drive;
//                                N 0/1/2 is the
//                                graphics level (the stored or machine
//                                default without)
//
// Figure 2 also times the cold start in a window five times on two cores
// and five on all, and prints the medians of its parts. Figure 6 runs the
// menu and level 13 in a window on two cores
// (LP_NUM_THREADS=2 taskset -c 0,1, or the cores TRACTOR_BENCH_CORES names)
// at the low and high levels, and on all cores at the high level, three
// rounds each, every run followed by the bare GL program (bare_gl) drawing
// the triangles, shadow map and view size that run drew.
#include <SDL.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ProcessAge.h"
#include "app/Autopilot.h"
#include "app/BotMission.h"
#include "app/Services.h"
#include "content/ObjectNames.h"
#include "content/SceneNames.h"
#include "frontend/GraphicsChoice.h"
#include "missions/CarActive.h"
#include "platform/ads/AdsService.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"
#include "platform/vehicle/CargoBed.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Component;
using engine::Value;

constexpr double kFrame = 1.0 / 60.0;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

using bench::process_age;

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

// CPU seconds of this process, every thread (the software renderer's too).
double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

double max_rss_mb(int who) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string fresh_dir(const char* tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string("bench_game_") + tag + "_XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

bool same_name(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// ---- the running game, as the bot test reaches it --------------------------

Component* active_of(const std::string& type) {
    for (Component* c : engine::World::current().live_components())
        if (c && c->type_name() == type && c->is_active_and_enabled()) return c;
    return nullptr;
}

bool call(Component& c, const std::string& op) {
    const auto* info = engine::Registry::instance().find(c.type_name());
    const auto* o = info ? info->op(op) : nullptr;
    if (!o) return false;
    o->call(c, Value());
    return true;
}

// Brackets the services' fixed steps and frame ends: the first probe is added
// before every other service and the last one after. Physics is the only
// service with a fixed step; the frame ends are the drawing (render, UI).
struct Brackets {
    Clock::time_point step_began, end_began;
    double steps = 0;     // seconds in fixed steps, all frames
    double last_end = 0;  // seconds in the last frame's ends
};

class BracketOpen : public engine::Service {
public:
    explicit BracketOpen(Brackets& b) : b_(b) {}
    void fixed_step(double) override { b_.step_began = Clock::now(); }
    void end_frame() override { b_.end_began = Clock::now(); }

private:
    Brackets& b_;
};

class BracketClose : public engine::Service {
public:
    explicit BracketClose(Brackets& b) : b_(b) {}
    void fixed_step(double) override { b_.steps += seconds_since(b_.step_began); }
    void end_frame() override { b_.last_end = seconds_since(b_.end_began); }

private:
    Brackets& b_;
};

engine::EngineOptions engine_options(bool headless, uint64_t seed, const std::string& data_dir) {
    engine::EngineOptions o = tractor::game_scene_options(seed);
    o.headless = headless;
    o.data_dir = data_dir;
    return o;
}

// ---- 1. the bot's run of level 13, headless --------------------------------

// Loose loads on the field now, how many of them ride a cargo bed, and the
// bodies the physics world keeps awake: dynamic ones not asleep and moving
// kinematic ones (riding loads, carried triggers); fixed triggers do not count.
struct LoadCount {
    long loads = 0, riding = 0, awake = 0;
};
LoadCount count_loads(engine::Engine& eng) {
    LoadCount n;
    if (engine::physics::BulletWorld* w = engine::physics::bullet_world()) {
        const btCollisionObjectArray& all = w->dynamics().getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i)
            n.awake += all[i]->isActive() && (!all[i]->isStaticObject() || all[i]->isKinematicObject());
    }
    for (engine::Component* c : eng.world().live_components()) {
        if (!c->is_active_and_enabled()) continue;
        if (auto* bed = dynamic_cast<engine::CargoBed*>(c))
            n.riding += bed->riders();
        else if (dynamic_cast<engine::RigidBody*>(c) &&
                 (c->object().compare_tag(Tags::kDroping) || c->object().compare_tag(Tags::kCargo)))
            ++n.loads;
    }
    return n;
}

void bot_run(int level, int car) {
    Brackets physics;
    auto setup = Clock::now();
    engine::Engine eng(engine_options(true, uint64_t(100 + level * 3 + car), {}));
    eng.add_service(std::make_unique<BracketOpen>(physics));
    tractor::install_headless_services(eng);
    eng.add_service(std::make_unique<BracketClose>(physics));
    tractor::store_level_choice(level, car);
    if (!eng.load_scene_now(SceneNames::kLoading) || !eng.load_scene_now(SceneNames::kGameplay)) {
        std::printf("  tractor %d: the scenes did not load\n", car);
        return;
    }
    const double load_s = seconds_since(setup);
    tractor::autopilot(eng).enabled = true;
    auto run = Clock::now();
    const double game0 = engine::time::game_time();
    eng.step_frame(kFrame);
    long frames = 1;
    tractor::BotMission m = tractor::start_bot_mission(level);
    if (!m.controller) {
        std::printf("  tractor %d: no mission controller is active\n", car);
        return;
    }
    bool won = false, lost = false;
    LoadCount sampled;  // every thirtieth frame, summed; the count's own time is not the run's
    long samples = 0;
    double counting = 0;
    const double give_up = engine::time::game_time() + m.limit + 15;
    while (engine::time::game_time() < give_up) {
        eng.step_frame(kFrame);
        ++frames;
        if (frames % 30 == 0) {
            auto t = Clock::now();
            LoadCount n = count_loads(eng);
            sampled.loads += n.loads, sampled.riding += n.riding, sampled.awake += n.awake;
            ++samples;
            counting += seconds_since(t);
        }
        if ((lost = m.lost())) break;
        if ((won = m.won())) break;
    }
    const double wall = seconds_since(run) - counting;
    const double game = engine::time::game_time() - game0;
    std::printf("  tractor %d (%s): %s after %.1f game s of a %d s limit, %ld frames\n", car,
                m.controller->type_name().c_str(),
                won    ? "won"
                : lost ? "lost"
                       : "unfinished",
                game, m.limit, frames);
    std::printf("    game seconds per wall second   %.0fx  (%.3f s wall; goal 1000x)\n", game / wall, wall);
    std::printf(
        "    per frame                      %.1f us: physics step %.1f us (%.0f%%), the rest %.1f us\n",
        1e6 * wall / double(frames), 1e6 * physics.steps / double(frames), 100 * physics.steps / wall,
        1e6 * (wall - physics.steps) / double(frames));
    if (sampled.loads > 0)
        std::printf("    loads riding the trailer        %.1f%% of load-frames\n",
                    100.0 * double(sampled.riding) / double(sampled.loads));
    if (samples > 0)
        std::printf("    bodies awake (dynamic, or kinematic and moving)  %.1f on average\n",
                    double(sampled.awake) / double(samples));
    std::printf(
        "    (engine, services and scene loads before the run: %.3f s; %zu live components at the end)\n",
        load_s, eng.world().live_components().size());
}

void part_bot_runs() {
    std::printf("1. Headless bot run of level 13, pinned to one core, 1/60 s frames as fast as possible\n");
    cpu_set_t old_mask, one;
    const bool have_old = sched_getaffinity(0, sizeof old_mask, &old_mask) == 0;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu() >= 0 ? sched_getcpu() : 0, &one);
    const bool pinned = sched_setaffinity(0, sizeof one, &one) == 0;
    if (!pinned) std::printf("  (could not pin to one core; running unpinned)\n");
    bot_run(13, 0);
    bot_run(13, 1);
    if (pinned && have_old) sched_setaffinity(0, sizeof old_mask, &old_mask);
}

// ---- 2. cold start to the menu's first frame --------------------------------

// Runs argv as a child in its own process group; returns its exit code, or
// -1 when it could not start or was stopped after `limit_s`.
int run_child(const std::vector<std::string>& argv, double limit_s, bool quiet, double* wall_s = nullptr) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::fflush(stdout);
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        setpgid(0, 0);
        if (quiet && (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)))
            _exit(127);
        execvp(args[0], args.data());
        _exit(127);
    }
    setpgid(pid, pid);
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0) return -1;
        if (seconds_since(t0) > limit_s) {
            kill(-pid, SIGTERM);
            waitpid(pid, &status, 0);
            std::printf("  (stopped %s after %.0f s)\n", argv[0].c_str(), limit_s);
            return -1;
        }
        usleep(200);
    }
    if (wall_s) *wall_s = seconds_since(t0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void part_cold_start() {
    std::printf(
        "\n2. Cold start to the menu's first frame (goal under 300 ms, the loading scene's 2 s wait "
        "subtracted)\n");
    // a) The real executable, headless: its loading frames are not slept, so
    // the 2 s wait costs only the compute of its 120 frames and nothing is
    // subtracted. Each run gets a fresh data folder, as on a first start.
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const std::string dir = fresh_dir("cold");
        double wall = 0;
        int code = run_child({TRACTOR_EXE, "--headless", "--seed", "1", "--data-dir", dir, "--script",
                              TRACTOR_SOURCE_DIR "/bench/game/menu_first_frame.script"},
                             30, true, &wall);
        std::filesystem::remove_all(dir);
        if (code != 0) {
            std::printf("  a) %s --headless --script ... exited with %d\n", TRACTOR_EXE, code);
            break;
        }
        runs.push_back(wall);
    }
    if (!runs.empty())
        std::printf(
            "  a) child process `tractor --headless --script bench/game/menu_first_frame.script`, exec to "
            "exit,\n"
            "     %zu runs: median %.0f ms, best %.0f ms\n",
            runs.size(), 1000 * percentile(runs, 0.5), 1000 * *std::min_element(runs.begin(), runs.end()));
    // b) In this process: engine construction to the end of the menu's first
    // frame, with the loading frames' compute shown apart.
    const std::string dir = fresh_dir("cold");
    {
        auto t0 = Clock::now();
        engine::Engine eng(engine_options(true, 1, dir));
        tractor::install_headless_services(eng);
        const double services = seconds_since(t0);
        eng.load_scene_now(eng.first_scene());
        const double first_scene = seconds_since(t0);
        long frames = 0;
        while (!same_name(engine::scenes::current_name(), "main") && frames < 60 * 10) {
            eng.step_frame(kFrame);
            ++frames;
        }
        const double menu_loaded = seconds_since(t0);
        eng.step_frame(kFrame);
        const double total = seconds_since(t0);
        std::printf(
            "  b) in process, engine construction to the end of the menu's first frame: %.0f ms\n"
            "     (services %.0f ms, loading scene %.0f ms, %ld loading frames %.0f ms, menu first frame "
            "%.1f ms)\n",
            1000 * total, 1000 * services, 1000 * (first_scene - services), frames,
            1000 * (menu_loaded - first_scene), 1000 * (total - menu_loaded));
    }
    std::filesystem::remove_all(dir);
    std::printf("  c) windowed: figure 2c below\n");
}

// ---- 3 and 5. windowed runs under Xvfb ----------------------------------------

// The window loop of the game: real frame times, a stall counted as 0.1 s.
class WindowLoop {
public:
    explicit WindowLoop(engine::Engine& e) : e_(e), last_(Clock::now()) {}
    double frame() {
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        e_.step_frame(dt > 0 ? std::min(0.1, dt) : kFrame);
        return dt;
    }
    // Frames until `done` holds or `limit_s` of wall time pass; false on timeout.
    bool until(const std::function<bool()>& done, double limit_s) {
        auto t0 = Clock::now();
        while (!done()) {
            if (seconds_since(t0) > limit_s) return false;
            frame();
        }
        return true;
    }

private:
    engine::Engine& e_;
    Clock::time_point last_;
};

// Night with rain as CarActive draws it; when the seeded draw gave day the
// same settings are applied after load.
bool make_night() {
    auto* car_active = dynamic_cast<CarActive*>(active_of("CarActive"));
    if (!car_active) return false;
    auto& render = engine::render::settings();
    const bool drawn = render.skybox == car_active->Night1;
    render.skybox = car_active->Night1;
    render.ambient = car_active->NightColor;
    if (car_active->RainParticles) car_active->RainParticles->set_active(true);
    std::printf("  night and rain: %s\n",
                drawn ? "drawn by the seed" : "the seed drew day; night and rain set after load");
    return true;
}

void print_frames(const char* what, const std::vector<double>& ms) {
    if (ms.empty()) return;
    std::printf("  %s: %zu frames, median %.2f ms, p95 %.2f ms, max %.2f ms\n", what, ms.size(),
                percentile(ms, 0.5), percentile(ms, 0.95), *std::max_element(ms.begin(), ms.end()));
}

// CPU time a frame, every thread of the game: less shaken than wall time
// when other work shares the cores (the X server's share is not in it).
void print_cpu(double since, size_t frames) {
    if (frames)
        std::printf("    CPU of the game's threads: %.2f ms a frame\n",
                    1000 * (cpu_seconds() - since) / double(frames));
}

// The cold start as the player sees it, each a time since the process
// started: the window shows the loading scene, whose routine waits 2 s of game
// time (frames longer than 0.1 s count as 0.1 s, so a stall lengthens it) and
// asks for the menu, which is built after that frame and drawn in the next.
struct ColdStart {
    double main = 0;           // main() entered
    double engine = 0;         // engine made: settings, log, scene index
    double services = 0;       // window, devices and services, graphics level
    double loading_built = 0;  // the loading scene built
    double loading_shown = 0;  // its first frame swapped to the window
    double wait_end = 0;       // the frame that asked for the menu: its routines done
    double menu_built = 0;     // that frame drawn and the menu built
    double menu_shown = 0;     // the menu's first frame swapped to the window
    double excess() const { return menu_shown - 2.0; }
};

void print_cold_start(const ColdStart& c) {
    std::printf(
        "  process start to the menu on screen: %.3f s, less the loading scene's 2 s: %.0f ms\n"
        "    to the loading screen on screen   %3.0f ms (before main() %.0f, engine %.0f, window and "
        "services %.0f,\n"
        "                                          loading scene built %.0f, its first frame %.0f)\n"
        "    the 2 s wait, as drawn            %.3f s (loading screen on screen to the wait's end)\n"
        "    wait's end to the menu on screen  %3.0f ms (last loading frame drawn and the menu built %.0f,\n"
        "                                          the menu's first frame %.0f)\n",
        c.menu_shown, 1000 * c.excess(), 1000 * c.loading_shown, 1000 * c.main, 1000 * (c.engine - c.main),
        1000 * (c.services - c.engine), 1000 * (c.loading_built - c.services),
        1000 * (c.loading_shown - c.loading_built), c.wait_end - c.loading_shown,
        1000 * (c.menu_shown - c.wait_end), 1000 * (c.menu_built - c.wait_end),
        1000 * (c.menu_shown - c.menu_built));
}

int window_run(const std::string& mode, const std::string& data_dir, const std::string& shot, int graphics,
               const std::string& figures) {
    ColdStart cold;
    const double age_at_main = process_age();
    auto main_start = Clock::now();
    auto since_start = [&] { return age_at_main + seconds_since(main_start); };
    cold.main = age_at_main;
    const bool night = mode == "night-drive";
    const int level = 13, car = 0;
    Brackets draw;
    engine::Engine eng(engine_options(false, 7, data_dir));
    cold.engine = since_start();
    eng.add_service(std::make_unique<BracketOpen>(draw));
    tractor::AppOptions app;
    if (!tractor::install_services(eng, app)) {
        std::printf("  no window could be opened\n");
        return 1;
    }
    eng.add_service(std::make_unique<BracketClose>(draw));
    engine::render::Graphics level_of_graphics;
    if (engine::render::graphics_from_int(graphics, level_of_graphics))
        engine::render::set_graphics(level_of_graphics);
    else
        GraphicsChoice::apply();
    // The game asks for vsync; the figures are of the work, not the refresh.
    SDL_GL_SetSwapInterval(0);
    cold.services = since_start();
    if (mode != "menu")
        std::printf("  graphics level %s (this machine's default: %s)\n",
                    engine::render::graphics_name(engine::render::graphics()),
                    engine::render::graphics_name(engine::render::machine_graphics()));
    if (!eng.load_scene_now(eng.first_scene())) return 1;
    cold.loading_built = since_start();
    // As the game's window loop: the first frame's time counts from here.
    WindowLoop loop(eng);
    if (!night) {
        loop.frame();
        cold.loading_shown = since_start();
        if (!loop.until([] { return same_name(engine::scenes::current_name(), "main"); }, 20)) {
            std::printf("  the menu did not open\n");
            return 1;
        }
        // The menu was built at the end of the frame whose routine asked for it.
        cold.menu_built = since_start();
        cold.wait_end = age_at_main + std::chrono::duration<double>(draw.end_began - main_start).count();
        loop.frame();
        cold.menu_shown = since_start();
        if (mode == "menu") {
            if (std::FILE* f = figures.empty() ? nullptr : std::fopen(figures.c_str(), "a")) {
                std::fprintf(f, "%.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", cold.main, cold.engine,
                             cold.services, cold.loading_built, cold.loading_shown, cold.wait_end,
                             cold.menu_built, cold.menu_shown);
                std::fclose(f);
            }
            return 0;
        }
        print_cold_start(cold);
        std::vector<double> menu;
        const double menu_cpu = cpu_seconds();
        for (int i = 0; i < 60; ++i) menu.push_back(1000 * loop.frame());
        print_frames("menu frame times", menu);
        print_cpu(menu_cpu, menu.size());
        tractor::store_level_choice(level, car);
        // The vehicle panel's start control: overlay, interstitial, then the level.
        Component* menu_ctl = active_of("levelSelection");
        if (!menu_ctl || !call(*menu_ctl, "PlayGame")) {
            std::printf("  levelSelection.PlayGame is not there; loading the level directly\n");
            engine::scenes::load(SceneNames::kGameplay);
        }
        if (!loop.until([] { return same_name(engine::scenes::current_name(), SceneNames::kGameplay); },
                        20)) {
            std::printf("  the level did not open\n");
            return 1;
        }
    } else {
        tractor::store_level_choice(level, car);
        if (!eng.load_scene_now(SceneNames::kGameplay)) return 1;
    }
    loop.frame();
    if (night && !make_night()) std::printf("  no CarActive: night could not be set\n");
    tractor::autopilot(eng).enabled = true;
    for (int i = 0; i < 30; ++i) loop.frame();  // settle: first draws upload meshes and textures
    // The interstitial shown on the way in covers the level until the player
    // closes it; the figures are of driving, so it is closed as a player would,
    // and then the mission's instructions under it.
    if (auto* ads = eng.service<engine::ads::AdsService>()) {
        for (int i = 0; i < 4 && ads->top_full_screen(); ++i) {
            ads->press_close();
            loop.frame();
        }
    }
    tractor::BotMission m = tractor::start_bot_mission(level);
    for (int i = 0; i < 5; ++i) loop.frame();
    std::vector<double> ms, drawing;
    auto* render = eng.service<engine::RenderService>();
    engine::RenderStats drawn;  // summed over the frames, for the bare program's like-for-like frame
    auto t0 = Clock::now();
    const double drive_cpu = cpu_seconds();
    const long frames = night ? 900 : 600;
    while (long(ms.size()) < frames && seconds_since(t0) < 45) {
        ms.push_back(1000 * loop.frame());
        drawing.push_back(1000 * draw.last_end);
        if (render) {
            const engine::RenderStats s = render->last_stats();
            drawn.triangles += s.triangles, drawn.shadow_triangles += s.shadow_triangles;
            drawn.shadow_map = std::max(drawn.shadow_map, s.shadow_map);
            drawn.view_width = s.view_width, drawn.view_height = s.view_height;
        }
        if (m.controller && (m.lost() || m.won())) break;
    }
    if (std::FILE* f = figures.empty() || ms.empty() ? nullptr : std::fopen(figures.c_str(), "a")) {
        const double n = double(ms.size());
        std::fprintf(f, "%.4f %.4f %.0f %.0f %d %d %d\n", percentile(ms, 0.5), percentile(ms, 0.95),
                     double(drawn.triangles) / n, double(drawn.shadow_triangles) / n, drawn.shadow_map,
                     drawn.view_width, drawn.view_height);
        std::fclose(f);
    }
    print_frames(night ? "night drive in rain, frame times" : "level 13 drive, frame times", ms);
    print_frames("  of which drawing (services' frame ends: render, UI)", drawing);
    print_cpu(drive_cpu, ms.size());
    if (render && engine::render::window().open) {
        std::printf("  last frame: %ld triangles, %d draw calls, %d culled\n", render->last_stats().triangles,
                    render->last_stats().draw_calls, render->last_stats().culled);
        if (!shot.empty()) {
            engine::render::request_screenshot(shot, render->frames_drawn() + 1, false);
            loop.frame();
            std::printf("  last frame saved: %s\n",
                        engine::render::screenshot_written() ? shot.c_str() : "failed");
        }
    }
    if (!night)
        std::printf("  max RSS of the game process (menu, then level %d): %.1f MB\n", level,
                    max_rss_mb(RUSAGE_SELF));
    return 0;
}

bool have_program(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string screenshot_base;

void windowed(const char* self, const std::string& mode, const std::vector<std::string>& prefix = {},
              int graphics = -1, const std::string& figures = {}) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const std::string dir = fresh_dir("window");
    const double before = max_rss_mb(RUSAGE_CHILDREN);
    std::vector<std::string> argv = prefix;
    for (const char* a : {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"}) argv.push_back(a);
    for (const std::string& a :
         {std::string(self), std::string("--window"), mode, std::string("--data-dir"), dir})
        argv.push_back(a);
    if (graphics >= 0) argv.insert(argv.end(), {"--graphics", std::to_string(graphics)});
    if (!figures.empty()) argv.insert(argv.end(), {"--figures", figures});
    if (!screenshot_base.empty() && mode != "menu") {
        std::filesystem::path p(screenshot_base);
        argv.push_back("--screenshot");
        argv.push_back(
            (p.parent_path() / (p.stem().string() + "-" + mode + p.extension().string())).string());
    }
    int code = run_child(argv, 120, false);
    std::filesystem::remove_all(dir);
    if (code != 0) std::printf("  the windowed run ended with %d\n", code);
    const double after = max_rss_mb(RUSAGE_CHILDREN);
    if (mode == "menu-level" && prefix.empty() && after > before)
        std::printf("  largest max RSS of any process under xvfb-run (Xvfb server included): %.1f MB\n",
                    after);
}

bool can_open_xvfb() {
    if (have_program("xvfb-run")) return true;
    std::printf("  xvfb-run is not installed; skipped\n");
    return false;
}

// Each part of a windowed cold start, median of the runs' figures files.
void print_cold_medians(const std::string& figures) {
    std::ifstream in(figures);
    std::vector<ColdStart> runs;
    for (ColdStart c; in >> c.main >> c.engine >> c.services >> c.loading_built >> c.loading_shown >>
                      c.wait_end >> c.menu_built >> c.menu_shown;)
        runs.push_back(c);
    if (runs.empty()) {
        std::printf("  no run finished\n");
        return;
    }
    std::vector<double> excess;
    for (const ColdStart& c : runs) excess.push_back(1000 * c.excess());
    std::printf("  %zu runs, less the 2 s:", runs.size());
    for (double e : excess) std::printf(" %.0f", e);
    std::printf(" ms; median %.0f ms (goal under 300 ms). Medians of each part:\n", percentile(excess, 0.5));
    // Medians part by part, each a time since the one before it.
    auto median_of = [&](double ColdStart::*field) {
        std::vector<double> v;
        for (const ColdStart& c : runs) v.push_back(c.*field);
        return percentile(v, 0.5);
    };
    auto median_gap = [&](double ColdStart::*to, double ColdStart::*from) {
        std::vector<double> v;
        for (const ColdStart& c : runs) v.push_back(c.*to - c.*from);
        return percentile(v, 0.5);
    };
    ColdStart m;
    m.main = median_of(&ColdStart::main);
    m.engine = m.main + median_gap(&ColdStart::engine, &ColdStart::main);
    m.services = m.engine + median_gap(&ColdStart::services, &ColdStart::engine);
    m.loading_built = m.services + median_gap(&ColdStart::loading_built, &ColdStart::services);
    m.loading_shown = m.loading_built + median_gap(&ColdStart::loading_shown, &ColdStart::loading_built);
    m.wait_end = m.loading_shown + median_gap(&ColdStart::wait_end, &ColdStart::loading_shown);
    m.menu_built = m.wait_end + median_gap(&ColdStart::menu_built, &ColdStart::wait_end);
    m.menu_shown = m.menu_built + median_gap(&ColdStart::menu_shown, &ColdStart::menu_built);
    std::printf("  (the parts' medians add up to %.0f ms)\n", 1000 * m.excess());
    print_cold_start(m);
}

// Process start to the menu's first frame in a window, a fresh data folder a
// run (a first start: the machine's default graphics level), on two cores and
// on all.
void part_window_cold_start(const char* self) {
    std::printf(
        "\n2c. Windowed cold start under Xvfb (llvmpipe, 1280x720): process start to the menu's first "
        "frame on screen,\n    less the loading scene's 2 s wait (goal under 300 ms)\n");
    if (!can_open_xvfb() || !have_program("taskset")) return;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const char* cores = std::getenv("TRACTOR_BENCH_CORES");
    const std::string pair = cores && *cores ? cores : "0,1";
    const std::vector<std::string> two = {"env", "LP_NUM_THREADS=2", "taskset", "-c", pair};
    for (bool on_two : {true, false}) {
        std::printf(on_two ? " two cores (%s):\n" : " all cores:\n", pair.c_str());
        const std::string dir = fresh_dir("figures");
        const std::string figures = dir + "/cold.txt";
        for (int i = 0; i < 5; ++i)
            windowed(self, "menu", on_two ? two : std::vector<std::string>{}, -1, figures);
        print_cold_medians(figures);
        std::filesystem::remove_all(dir);
    }
}

void part_memory(const char* self) {
    std::printf(
        "\n3. Windowed run under Xvfb (llvmpipe): loading, menu, its start control, level 13 with the bot\n"
        "   (goal: max RSS under 200 MB; vsync off)\n");
    if (can_open_xvfb()) windowed(self, "menu-level");
}

void part_night_frames(const char* self) {
    std::printf(
        "\n5. Night driving in rain with the driving UI, bot driving level 13, window under Xvfb (llvmpipe)\n"
        "   (goals: median under 16.7 ms, p95 under 20 ms; frame = one pass of the window loop)\n");
    if (can_open_xvfb()) windowed(self, "night-drive");
}

// ---- 6. two cores --------------------------------------------------------------

// What a windowed run of level 13 wrote: its frame times and the frame it
// drew on average, which the bare GL program then draws.
struct DriveFigures {
    double median = 0, p95 = 0, triangles = 0, shadow_triangles = 0;
    int shadow_map = 0, view_w = 0, view_h = 0;
};

bool read_last(const std::string& file, DriveFigures& d) {
    std::ifstream in(file);
    bool any = false;
    for (DriveFigures r; in >> r.median >> r.p95 >> r.triangles >> r.shadow_triangles >> r.shadow_map >>
                         r.view_w >> r.view_h;)
        d = r, any = true;
    return any;
}

bool bare_gl(const std::vector<std::string>& prefix, const DriveFigures& game, const std::string& figures,
             double& median) {
    std::vector<std::string> argv = prefix;
    for (const char* a : {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", BARE_GL_EXE}) argv.push_back(a);
    for (const std::string& a :
         {std::string("--triangles"), std::to_string(long(game.triangles - game.shadow_triangles)),
          std::string("--shadow-triangles"), std::to_string(long(game.shadow_triangles)),
          std::string("--shadow-size"), std::to_string(game.shadow_map), std::string("--view"),
          std::to_string(game.view_w), std::to_string(game.view_h), std::string("--figures"), figures})
        argv.push_back(a);
    std::printf("   baseline, ");
    if (run_child(argv, 120, false) != 0) {
        std::printf("  the bare GL program did not run\n");
        return false;
    }
    std::ifstream in(figures);
    for (double m, p95; in >> m >> p95;) median = m;
    return median > 0;
}

void print_spread(const char* what, std::vector<double> v, const char* unit) {
    std::sort(v.begin(), v.end());
    std::printf("   %-34s %.2f / %.2f / %.2f%s\n", what, v.front(), v[v.size() / 2], v.back(), unit);
}

// Three rounds of a windowed run of level 13 at one graphics level, each
// followed at once by the bare GL program drawing the frame it drew.
void like_for_like(const char* self, const char* what, const std::vector<std::string>& prefix, int graphics,
                   double goal) {
    std::printf(" %s:\n", what);
    const std::string dir = fresh_dir("figures");
    std::vector<double> game, bare, ratio, spread;
    DriveFigures d;
    for (int round = 0; round < 3; ++round) {
        const std::string file = dir + "/game" + std::to_string(round) + ".txt";
        windowed(self, "menu-level", prefix, graphics, file);
        double bare_median = 0;
        if (!read_last(file, d) || !bare_gl(prefix, d, dir + "/bare.txt", bare_median)) continue;
        game.push_back(d.median), bare.push_back(bare_median), ratio.push_back(d.median / bare_median);
        spread.push_back(d.p95 / d.median);
    }
    std::filesystem::remove_all(dir);
    if (game.empty()) return;
    std::printf(
        "  %s, min / median / max of %zu rounds (the last round's mean frame: %.0f triangles, %.0f of them "
        "in a %d px shadow map, "
        "3D view %dx%d):\n",
        what, game.size(), d.triangles, d.shadow_triangles, d.shadow_map, d.view_w, d.view_h);
    print_spread("level 13 median frame", game, " ms");
    print_spread("bare GL, same frame", bare, " ms");
    std::printf("   %-34s %.2f / %.2f / %.2f x (goal %.2f)\n", "game / bare GL",
                *std::min_element(ratio.begin(), ratio.end()), percentile(ratio, 0.5),
                *std::max_element(ratio.begin(), ratio.end()), goal);
    print_spread("game p95 / median", spread, " x (goal 1.30)");
}

void part_two_cores(const char* self) {
    std::printf(
        "\n6. Menu and level 13 in a window (llvmpipe, 1280x720, bot driving), beside the bare GL program\n"
        "   drawing the triangles, shadow map and 3D view size the game drew, each round the game then\n"
        "   the bare program (goals: 2 cores LOW median under 16.7 ms and p95 under 20 ms, menu under\n"
        "   16.7 ms; game / bare: all cores HIGH 1.10, two cores HIGH 1.25, two cores LOW 1.15)\n");
    if (!can_open_xvfb() || !have_program("taskset")) return;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // Other work on the machine may crowd cores 0 and 1; TRACTOR_BENCH_CORES
    // names two others ("12,13").
    const char* cores = std::getenv("TRACTOR_BENCH_CORES");
    const std::string pair = cores && *cores ? cores : "0,1";
    std::printf("   (pinned to cores %s)\n", pair.c_str());
    const std::vector<std::string> two = {"env", "LP_NUM_THREADS=2", "taskset", "-c", pair};
    like_for_like(self, "two cores, LOW", two, 0, 1.15);
    like_for_like(self, "two cores, HIGH", two, 2, 1.25);
    like_for_like(self, "all cores, HIGH", {}, 2, 1.10);
}

// ---- 4. stripped size ---------------------------------------------------------

void part_binary_size() {
    std::printf("\n4. Stripped size of the executable (goal under 20 MB)\n");
    const std::string dir = fresh_dir("strip");
    const std::string copy = dir + "/tractor";
    std::error_code ec;
    std::filesystem::copy_file(TRACTOR_EXE, copy, ec);
    if (ec) {
        std::printf("  cannot copy %s: %s\n", TRACTOR_EXE, ec.message().c_str());
        return;
    }
    const auto full = std::filesystem::file_size(copy, ec);
    if (!have_program("strip") || std::system(("strip " + copy).c_str()) != 0) {
        std::printf("  strip is not available or failed; unstripped %.1f MB\n", double(full) / 1048576.0);
    } else {
        const auto stripped = std::filesystem::file_size(copy, ec);
        std::printf("  %s: %.1f MB, stripped %.2f MB\n", TRACTOR_EXE, double(full) / 1048576.0,
                    double(stripped) / 1048576.0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode, data_dir, shot, figures;
    int only = 0, graphics = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--window"))
            mode = argv[++i];
        else if (!std::strcmp(argv[i], "--data-dir"))
            data_dir = argv[++i];
        else if (!std::strcmp(argv[i], "--only"))
            only = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--screenshot"))
            shot = argv[++i];
        else if (!std::strcmp(argv[i], "--graphics"))
            graphics = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--figures"))
            figures = argv[++i];
    }
    if (!mode.empty()) return window_run(mode, data_dir, shot, graphics, figures);
    screenshot_base = shot;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!only || only == 1) part_bot_runs();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    if (!only || only == 2) {
        part_cold_start();
        part_window_cold_start(self.c_str());
    }
    if (!only || only == 3) part_memory(self.c_str());
    if (!only || only == 4) part_binary_size();
    if (!only || only == 5) part_night_frames(self.c_str());
    if (!only || only == 6) part_two_cores(self.c_str());
    return 0;
}
