// Scene files: the time and memory a load takes, for the real gameplay scene
// and for hostile files that must be refused early and cheaply (children
// thousands deep, a scene at the object cap, a small file of templates that
// would build a million objects), and leaving a scene at the cap. Figures: ms a load and the resident memory
// after the runs; the bound is a refusal in milliseconds at tens of MB.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/scenes/SceneLoader.h"

namespace {

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string nested_children(long levels) {
    std::string open, close;
    for (long i = 0; i < levels; ++i) {
        open += R"({"name":"L)" + std::to_string(i) + R"(","children":[)";
        close += "]}";
    }
    return R"({"scene":"x","objects":[)" + open + close + "]}";
}

std::string flat_objects(long n) {
    std::string s = R"({"scene":"x","objects":[)";
    for (long i = 0; i < n; ++i) s += (i ? ",{\"name\":\"O" : "{\"name\":\"O") + std::to_string(i) + "\"}";
    return s + "]}";
}

void load(benchmark::State& state, const std::string& text, bool should_load) {
    engine::EngineOptions o;
    o.headless = true;
    o.log_to_stderr = false;
    engine::Engine eng(o);
    for (auto _ : state) {
        engine::SceneBuild b = engine::build_scene_from_text(eng.world(), text, "bench.json");
        if (bool(b.scene) != should_load) state.SkipWithError(b.error.empty() ? "loaded" : b.error.c_str());
        benchmark::DoNotOptimize(b.scene);
    }
    state.counters["file_kb"] = double(text.size()) / 1024;
    state.counters["resident_mb"] = resident_mb();
}

void GameplayScene(benchmark::State& state) {
    load(state, read(std::string(TRACTOR_SOURCE_DIR) + "/data/scenes/gameplay.json"), true);
}
void ChildrenDeep(benchmark::State& state) { load(state, nested_children(state.range(0)), false); }
void FlatObjects(benchmark::State& state) {
    load(state, flat_objects(state.range(0)), state.range(0) <= 100000);
}
// Leaving a scene at the object cap for an empty one: the old objects go all at once.
void LeaveFlatObjects(benchmark::State& state) {
    engine::EngineOptions o;
    o.headless = true;
    o.log_to_stderr = false;
    engine::Engine eng(o);
    const std::string text = flat_objects(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        eng.world().activate_scene(engine::build_scene_from_text(eng.world(), text, "bench.json").scene);
        state.ResumeTiming();
        eng.world().activate_scene(eng.world().new_scene("empty"));
    }
}
void TemplateBomb(benchmark::State& state) {
    load(state, read(std::string(TRACTOR_SOURCE_DIR) + "/tests/scenes/bad/template_bomb.json"), false);
}

BENCHMARK(GameplayScene)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(ChildrenDeep)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(FlatObjects)->Arg(100000)->Arg(100001)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(LeaveFlatObjects)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(TemplateBomb)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
