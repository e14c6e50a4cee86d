// Feeds arbitrary bytes to the scene loader, as a scene file would: it must
// refuse what it cannot build with one line, never crash or run away.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scenes/SceneLoader.h"

namespace {

engine::Engine& fuzz_engine() {
    static engine::Engine* e = [] {
        engine::EngineOptions o;
        o.headless = true;
        o.log_to_stderr = false;
        return new engine::Engine(o);
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& e = fuzz_engine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::SceneBuild b = engine::build_scene_from_text(e.world(), text, "fuzz.json");
    if (!b.scene && (b.error.empty() || b.error.find('\n') != std::string::npos)) __builtin_trap();
    engine::log::clear();
    return 0;
}
