// The HUD's map while the bot drives a checkpoint level: its dots are the
// points still to reach, the next one first, and it hides with the pause.
#include "missions/Minimap.h"

#include <gtest/gtest.h>

#include "app/BotMission.h"
#include "app/Services.h"
#include "missions/GamePlay.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Pointer.h"

namespace {

// Lets the bot drive level 2 and compares the minimap's dots with the checkpoints from the
// controller's current index on, as x and z pairs in order. The comparison is made at the start
// and after two more points; then a click on the pause button must hide the map.
std::vector<engine::Vec2> remaining(const GamePlay& g) {
    std::vector<engine::Vec2> out;
    for (size_t k = size_t(g.i); k < g.CheckPoint.size(); ++k)
        out.push_back({g.CheckPoint[k]->position().x, g.CheckPoint[k]->position().z});
    return out;
}

TEST(Minimap, ItsDotsAreThePointsStillToReach) {
    engine::Engine eng(tractor::game_scene_options(4));
    tractor::install_headless_services(eng);
    tractor::BotMission m = tractor::start_bot_run(eng, 2, 0);
    auto* g = dynamic_cast<GamePlay*>(m.controller);
    ASSERT_NE(g, nullptr);
    auto maps = eng.world().active_components<Minimap>();
    ASSERT_EQ(maps.size(), 1u);
    const Minimap& map = *maps[0];
    eng.step_frame(1.0 / 60);
    EXPECT_EQ(map.dots(), remaining(*g));
    const int first = g->i;
    // At most 7200 frames, 120 s of game time, so a bot that gets stuck fails the next assertion
    // instead of looping forever.
    for (int n = 0; n < 60 * 120 && g->i < first + 2; ++n) eng.step_frame(1.0 / 60);
    ASSERT_EQ(g->i, first + 2) << "the bot reached two points";
    // One more frame lets the map take in the point just reached.
    eng.step_frame(1.0 / 60);
    EXPECT_EQ(map.dots(), remaining(*g));
    EXPECT_TRUE(map.Map->object().active_self());

    engine::GameObject* pause = eng.world().find_path("/UI/Hud/PauseButton");
    ASSERT_TRUE(pause && engine::ui::click_object(*pause));
    eng.step_frame(1.0 / 60);
    EXPECT_FALSE(map.Map->object().active_self()) << "hidden while paused";
}

}  // namespace
