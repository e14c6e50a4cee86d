// The settings file: a read and a write while the file is free (a write with
// a full sync), the open with its integrity check, the longest frame while
// another process holds the file's lock for 15 s, and kill -9 during writes
// with and without a lock. Figures: time a call; the longest frame in ms;
// keys the file had taken that a kill lost (goal 0).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path bench_dir() {
    auto d = std::filesystem::temp_directory_path() / ("tractor-bench-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// Another process takes the write lock and holds it for `ms`; returns once it has it.
pid_t hold_lock(const std::string& path, int ms) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_busy_timeout(db, 10000);
        const bool ok = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (write(ready[1], ok ? "y" : "n", 1) != 1) _exit(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        _exit(0);
    }
    char c = 0;
    if (read(ready[0], &c, 1) != 1 || c != 'y') return -1;
    close(ready[0]);
    close(ready[1]);
    return pid;
}

void SettingsRead(benchmark::State& state) {
    engine::log::set_echo(false);
    const auto dir = bench_dir();
    auto s = engine::make_file_settings((dir / "settings.db").string());
    s->set_int("MissionCheck", 4);
    for (auto _ : state) benchmark::DoNotOptimize(s->get_int("RemoveAds"));
    s.reset();
    std::filesystem::remove_all(dir);
}

void SettingsWrite(benchmark::State& state) {
    engine::log::set_echo(false);
    const auto dir = bench_dir();
    auto s = engine::make_file_settings((dir / "settings.db").string());
    int i = 0;
    for (auto _ : state) s->set_int("MissionCheck", ++i);
    s.reset();
    std::filesystem::remove_all(dir);
}

// Opening a store of the game's keys, integrity check of table and index included.
void SettingsOpen(benchmark::State& state) {
    engine::log::set_echo(false);
    const auto dir = bench_dir();
    const std::string path = (dir / "settings.db").string();
    {
        auto s = engine::make_file_settings(path);
        for (const char* k : {"Level", "MissionCheck", "CarNo", "S1", "RemoveAds", "RemoveAD", "Graphics"})
            s->set_int(k, 1);
        s->set_float("Sound", 1);
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::make_file_settings(path));
    std::filesystem::remove_all(dir);
}

// 60 frames a second for 17 s; the lock is taken after 1 s and held 15 s.
// Each frame reads the ads switch, every half second the player picks a
// level and a tractor, each second the unlock frontier grows.
void SettingsFramesUnderA15SecondLock(benchmark::State& state) {
    engine::log::set_echo(false);
    const auto dir = bench_dir();
    const std::string path = (dir / "settings.db").string();
    for (auto _ : state) {
        auto s = engine::make_file_settings(path, 500, {"MissionCheck"});
        double longest_ms = 0, longest_locked_ms = 0;
        pid_t holder = -1;
        const auto start = Clock::now();
        for (int f = 0; f < 17 * 60; ++f) {
            if (f == 60) holder = hold_lock(path, 15000);
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(s->get_int("RemoveAds"));
            if (f % 30 == 0) {
                s->set_int("Level", f % 14);
                s->set_int("CarNo", f % 3);
            }
            if (f % 60 == 0) s->set_int("MissionCheck", f / 60);
            s->end_frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            longest_ms = std::max(longest_ms, ms);
            if (f >= 60 && f < 16 * 60) longest_locked_ms = std::max(longest_locked_ms, ms);
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667 * (f + 1)));
        }
        if (holder > 0) waitpid(holder, nullptr, 0);
        s.reset();
        const int saved = engine::make_file_settings(path)->get_int("MissionCheck");
        state.counters["longest_frame_ms"] = longest_ms;
        state.counters["longest_locked_frame_ms"] = longest_locked_ms;
        state.counters["MissionCheck_saved"] = saved;
        std::printf(
            "longest frame %.3f ms (%.3f ms while locked); \"MissionCheck\" on the file after: %d of 16\n",
            longest_ms, longest_locked_ms, saved);
    }
    std::filesystem::remove_all(dir);
}

// Built by appending (GCC 12 warns falsely on "literal" + string).
std::string key_of(int i) {
    std::string k = "K";
    k += std::to_string(i);
    return k;
}

// A writer acknowledges each write as set_int returns; it is killed with
// SIGKILL 300 ms in (with a lock: taken at 100 ms, held 100 ms). Lost: keys
// acknowledged before the lock (or the kill) that the file lacks, or holds
// wrong.
int killed_writer_lost(const std::string& path, bool with_lock) {
    int acks[2];
    if (pipe(acks) != 0) return -1;
    const pid_t writer = fork();
    if (writer == 0) {
        close(acks[0]);
        auto s = engine::make_file_settings(path);
        for (int i = 0;; ++i) {
            s->set_int(key_of(i), i);
            if (write(acks[1], &i, sizeof i) != sizeof i) _exit(1);
            usleep(500);
        }
    }
    close(acks[1]);
    int last = -1, before_lock = -1, i = 0;
    pid_t holder = -1;
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(300) && read(acks[0], &i, sizeof i) == sizeof i) {
        last = i;
        if (with_lock && holder < 0 && Clock::now() - start > std::chrono::milliseconds(100)) {
            before_lock = last;
            holder = hold_lock(path, 100);
        }
    }
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    if (holder > 0) waitpid(holder, nullptr, 0);
    close(acks[0]);
    auto s = engine::make_file_settings(path);
    const int must_have = with_lock ? before_lock : last;
    int lost = 0;
    for (int k = 0; k <= last; ++k) {
        const std::string key = key_of(k);
        if (s->has_key(key) ? s->get_int(key) != k : k <= must_have) ++lost;
    }
    return lost;
}

void SettingsKillDuringWrites(benchmark::State& state) {
    engine::log::set_echo(false);
    const bool with_lock = state.range(0) != 0;
    int lost = 0, runs = 0;
    for (auto _ : state) {
        const auto dir = bench_dir();
        lost += killed_writer_lost((dir / "settings.db").string(), with_lock);
        ++runs;
        std::filesystem::remove_all(dir);
    }
    state.counters["lost"] = lost;
    std::printf("kill -9 during writes %s a lock: %d keys lost in %d runs\n", with_lock ? "with" : "without",
                lost, runs);
}

BENCHMARK(SettingsRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettingsWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsFramesUnderA15SecondLock)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SettingsKillDuringWrites)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
