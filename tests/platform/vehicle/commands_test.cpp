/*
 * Runs script commands by name against a live vehicle and checks both their effect and how they
 * report bad arguments. Each call goes through the shared context, whose failure count adds up
 * within a test.
 */
#include <sstream>

#include "VehicleFixture.h"
#include "app/ScriptCommands.h"

using engine::GameObject;
using engine::Vec3;

namespace {

struct CommandsTest : test::VehicleTest {
    std::ostringstream out;
    tractor::ScriptContext ctx{eng, out};
    void run(const std::string& name, const tractor::ScriptArgs& args) {
        const tractor::ScriptCommand* cmd = tractor::find_script_command(name);
        // A fatal assertion returns from run() alone: it prevents the null call below, but the
        // calling test goes on.
        ASSERT_NE(cmd, nullptr) << name;
        (*cmd)(ctx, args);
    }
};

TEST_F(CommandsTest, DriveHoldsTheInputForGameSecondsThenLetsGo) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 0));
    frames(10);
    double before = engine::time::game_time();
    run("drive", {"1", "0.5", "4"});
    EXPECT_NEAR(engine::time::game_time() - before, 4.0, 1.0 / 60);
    EXPECT_GT(speed(t), 10.0f);
    EXPECT_GT(t->position().x, 1.0f);  // steered right on the way
    EXPECT_EQ(engine::vehicle::combined_input().throttle, 0.0f);
    EXPECT_EQ(ctx.failed(), 0);
    // In turn: a throttle above the range, one that is not a number, a missing duration and a
    // negative one. Each adds one failure.
    for (const tractor::ScriptArgs& bad :
         std::vector<tractor::ScriptArgs>{{"2", "0", "1"}, {"x", "0", "1"}, {"1", "0"}, {"1", "0", "-1"}})
        run("drive", bad);
    EXPECT_EQ(ctx.failed(), 4);
}

TEST_F(CommandsTest, TeleportPlacesThePlayerOrFailsOnABadReference) {
    floor();
    GameObject* t = engine::vehicle::build_tractor("Tractor", 0, Vec3(0, 0, 0));
    GameObject* p = world().create("P1");
    p->set_position(Vec3(30, 0, 40));
    run("teleport", {"P1"});
    EXPECT_EQ(ctx.failed(), 0);
    EXPECT_EQ(t->position(), Vec3(30, 0, 40));
    run("teleport", {"NoSuchMarker"});
    EXPECT_EQ(ctx.failed(), 1);
}

}  // namespace
