// The driving HUD's speedometer on the real scenes: it reads the player's
// tractor's speed as the body moves, without a sign in reverse, and hides
// with the TIME box's run while paused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Autopilot.h"
#include "app/BotMission.h"
#include "app/Services.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleController.h"

namespace {

std::string reading(float kmh) { return std::to_string(int(std::lround(std::fabs(kmh)))) + " km/h"; }

TEST(Speedometer, ReadsTheTractorsSpeedForwardAndInReverseAndHidesWhilePaused) {
    engine::Engine eng(tractor::game_scene_options(3));
    tractor::install_headless_services(eng);
    tractor::BotMission m = tractor::start_bot_run(eng, 5, 1);
    ASSERT_NE(m.controller, nullptr);
    auto* vc = m.controller->object().get_component<engine::VehicleController>();
    engine::GameObject* value = eng.world().find_path("/UI/Hud/Speedometer/Value");
    ASSERT_TRUE(vc && value);
    auto* text = value->get_component<engine::Text>();
    // The run's panel is closed as a player closes it.
    engine::GameObject* start = eng.world().find_path("/UI/CargoPanel2/Board/StartButton");
    ASSERT_TRUE(start && engine::ui::click_object(*start));
    int checked = 0;
    for (int f = 0; f < 60 * 12; ++f) {
        eng.step_frame(1.0 / 60);
        if (f % 30 != 0) continue;
        ASSERT_TRUE(value->active_in_hierarchy());
        EXPECT_EQ(text->text, reading(vc->speed_kmh())) << "frame " << f;
        checked += std::fabs(vc->speed_kmh()) > 5;
    }
    EXPECT_GT(checked, 5);  // it read real speeds, not a standing tractor

    tractor::autopilot(eng).enabled = false;
    engine::vehicle::clear_input(engine::vehicle::InputSource::Autopilot);
    engine::vehicle::DriveInput back;
    back.throttle = -1;
    engine::vehicle::set_input(engine::vehicle::InputSource::Script, back);
    for (int f = 0; f < 60 * 6; ++f) eng.step_frame(1.0 / 60);
    ASSERT_LT(vc->speed_kmh(), -3.0f);
    EXPECT_EQ(text->text, reading(vc->speed_kmh()));

    engine::GameObject* pause = eng.world().find_path("/UI/Hud/PauseButton");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(engine::ui::click_object(*pause));
    eng.step_frame(1.0 / 60);
    EXPECT_FALSE(value->active_in_hierarchy());
}

}  // namespace
