// The bot plays every level with every tractor that carries a controller for
// it, through the real scenes and physics, and must win each within its limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/Autopilot.h"
#include "app/Services.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"

namespace {

using engine::Component;
using engine::Value;

struct Outcome {
    int level = 0;
    int car = 0;
    std::string controller;
    bool won = false;
    double used = 0;
    int limit = 0;
};

Component* active_of(const std::string& type) {
    for (Component* c : engine::World::current().live_components())
        if (c && c->type_name() == type && c->is_active_and_enabled()) return c;
    return nullptr;
}

Value field(Component& c, const std::string& name) {
    const auto* info = engine::Registry::instance().find(c.type_name());
    const auto* f = info ? info->field(name) : nullptr;
    return f ? f->get(c) : Value();
}

bool shown(Component& c, const std::string& name) {
    Value v = field(c, name);
    auto* o = v.is<engine::Ref<engine::GameObject>>() ? v.as<engine::Ref<engine::GameObject>>().get() : nullptr;
    return o && o->active_in_hierarchy();
}

Outcome play(int level, int car) {
    Outcome out{level, car};
    engine::EngineOptions o;
    o.scene_dirs = {TRACTOR_SOURCE_DIR "/data/scenes"};
    o.seeded = true;
    o.seed = uint64_t(100 + level * 3 + car);
    o.log_to_stderr = false;
    engine::Engine eng(o);
    tractor::AppOptions app;
    app.headless = true;
    tractor::install_services(eng, app);
    engine::settings::set_int("Level", level);
    engine::settings::set_int("CarNo", car);
    engine::settings::set_float("Sound", 1);
    engine::settings::set_int("S1", 1);
    if (!eng.load_scene_now("loading") || !eng.load_scene_now("Gameplay")) return out;
    tractor::autopilot(eng).enabled = true;
    eng.step_frame(1.0 / 60);
    Component* ctl = active_of("GamePlay");
    std::string done_panel = "LevelCompletePanel", fail_panel = "GameOverPanel";
    if (ctl) {
        // The player closes the instruction panel, which starts the countdown.
        engine::Registry::instance().find("GamePlay")->op("InstExit")->call(*ctl, Value());
    } else {
        ctl = active_of("GamePlay1");
        fail_panel = "LevelFailPanel";
    }
    if (!ctl) return out;
    out.controller = ctl->type_name();
    Value limits = field(*ctl, "SetLevelTime");
    if (limits.is<engine::ValueList>() && level < int(limits.as<engine::ValueList>().size()))
        out.limit = int(limits.as<engine::ValueList>()[size_t(level)].as<int64_t>());
    double start = engine::time::game_time();
    double give_up = start + out.limit + 15;
    while (engine::time::game_time() < give_up) {
        eng.step_frame(1.0 / 60);
        if (shown(*ctl, fail_panel)) break;
        if (shown(*ctl, done_panel)) {
            out.won = true;
            break;
        }
    }
    Value left = field(*ctl, "LevelTime");
    out.used = out.limit - (left.is<int64_t>() ? double(left.as<int64_t>()) : 0.0);
    return out;
}

TEST(Bot, WinsEveryLevelWithEveryTractorWithinItsLimit) {
    std::vector<Outcome> runs;
    for (int car = 0; car < 3; ++car)
        for (int level = 0; level < 14; ++level) runs.push_back(play(level, car));
    std::printf("%-6s %-7s %-10s %-8s %s\n", "level", "tractor", "controller", "result", "seconds used / limit");
    for (auto& r : runs)
        std::printf("%-6d %-7d %-10s %-8s %5.0f / %d\n", r.level, r.car, r.controller.c_str(), r.won ? "won" : "LOST",
                    r.used, r.limit);
    for (auto& r : runs) EXPECT_TRUE(r.won) << "level " << r.level << " with tractor " << r.car;
}

}  // namespace
