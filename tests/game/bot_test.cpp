// The bot plays every level with every tractor that carries a controller for
// it, through the real scenes and physics, and must win each within its limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/BotMission.h"
#include "app/Services.h"
#include "content/Content.h"
#include "missions/GamePlay.h"
#include "missions/GamePlay1.h"
#include "platform/engine/Engine.h"
#include "platform/time/Time.h"

namespace {

struct Outcome {
    int level = 0;
    int car = 0;
    std::string controller;
    bool won = false;
    double used = 0;
    int limit = 0;
    std::string counter;  // the points counter as the HUD shows it at the end
    std::string full;     // the counter when every point of the level is reached
};

// The HUD's counter, and what it reads with every point reached.
template <class Controller>
void read_counter(const engine::Component* c, Outcome& out) {
    auto* g = dynamic_cast<const Controller*>(c);
    if (!g) return;
    if (g->CheckText) out.counter = g->CheckText->text;
    out.full = std::to_string(g->count) + " / " + std::to_string(g->count);
}

Outcome play(int level, int car) {
    Outcome out;
    out.level = level;
    out.car = car;
    engine::Engine eng(tractor::game_scene_options(uint64_t(100 + level * 3 + car)));
    tractor::install_headless_services(eng);
    tractor::BotMission m = tractor::start_bot_run(eng, level, car);
    if (!m.controller) return out;
    out.controller = m.controller->type_name();
    out.limit = m.limit;
    const double give_up = engine::time::game_time() + m.limit + 15;
    while (engine::time::game_time() < give_up && !m.lost() && !(out.won = m.won())) eng.step_frame(1.0 / 60);
    out.used = m.limit - m.seconds_left();
    read_counter<GamePlay>(m.controller, out);
    read_counter<GamePlay1>(m.controller, out);
    return out;
}

TEST(Bot, WinsEveryLevelWithEveryTractorWithinItsLimit) {
    std::vector<Outcome> runs;
    for (int car = 0; car < content::tractor_count(); ++car)
        for (int level = 0; level < content::level_count(); ++level) runs.push_back(play(level, car));
    std::printf("%-6s %-7s %-10s %-8s %-9s %s\n", "level", "tractor", "controller", "result", "points",
                "seconds used / limit");
    for (auto& r : runs)
        std::printf("%-6d %-7d %-10s %-8s %-9s %5.0f / %d\n", r.level, r.car, r.controller.c_str(),
                    r.won ? "won" : "LOST", r.counter.c_str(), r.used, r.limit);
    for (auto& r : runs) {
        EXPECT_TRUE(r.won) << "level " << r.level << " with tractor " << r.car;
        // A won level shows every point reached.
        if (r.won) {
            EXPECT_EQ(r.counter, r.full) << "level " << r.level << " with tractor " << r.car;
        }
    }
}

}  // namespace
