// The settings file: a read and a write each go to the file (another game
// process may share it), a write with a full sync. Figures: time a call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace {

std::filesystem::path bench_dir() {
    auto d = std::filesystem::temp_directory_path() / ("tractor-bench-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
}

void SettingsRead(benchmark::State& state) {
    engine::log::set_echo(false);
    const auto dir = bench_dir();
    auto s = engine::make_file_settings((dir / "settings.db").string());
    s->set_int("MissionCheck", 4);
    for (auto _ : state) benchmark::DoNotOptimize(s->get_int("MissionCheck"));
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

BENCHMARK(SettingsRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(SettingsWrite)->Unit(benchmark::kMillisecond);

}  // namespace
