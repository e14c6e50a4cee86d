// The farm's ground as the game loads it: level roads, yards and fields,
// gentle bumps on the open grass, and the water in basins.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Services.h"
#include "platform/assets/Terrain.h"
#include "platform/engine/Engine.h"
#include "platform/scene/World.h"

namespace {

TEST(FarmGround, RoadsLevelGrassBumpyWaterInBasins) {
    engine::EngineOptions o;
    o.scene_dirs = {TRACTOR_SOURCE_DIR "/data/scenes"};
    o.log_to_stderr = false;
    engine::Engine eng(o);
    tractor::install_headless_services(eng);
    ASSERT_TRUE(eng.load_scene_now("Gameplay"));
    engine::GameObject* ground = engine::find_object("Terrain");
    ASSERT_NE(ground, nullptr);
    auto* t = ground->get_component<engine::Terrain>();
    ASSERT_NE(t, nullptr);
    const struct {
        const char* where;
        float x, z, lo, hi;
    } spots[] = {
        {"a crossing", 0, 40, -0.01f, 0.01f},
        {"the road between crossings", -30, 40, -0.01f, 0.01f},
        {"the road's edge", -30, 43.5f, -0.01f, 0.03f},
        {"a north-south road", -60, 0, -0.01f, 0.01f},
        {"the farmyard", -100, 80, -0.01f, 0.01f},
        {"the wheat field", -30, 80, -0.01f, 0.01f},
        {"the middle of the lake", -100, -80, -1.15f, -1.0f},
        {"the lake's edge", -100, -58.5f, -0.3f, 0.01f},
        {"the middle of the river", 110, 0, -1.15f, -1.0f},
        {"the river's bank", 121, 0, -0.01f, 0.01f},
    };
    for (const auto& s : spots) {
        float h = t->height_at(s.x, s.z);
        EXPECT_GE(h, s.lo) << s.where;
        EXPECT_LE(h, s.hi) << s.where;
    }
    // Open grass between the road and the river: bumps a suspension feels, nothing steep.
    float grass = 0, steepest = 0;
    for (float x = 62; x < 100; x += 1)
        for (float z = 50; z < 110; z += 1) {
            float h = t->height_at(x, z);
            grass = std::max(grass, h);
            steepest = std::max(steepest, std::abs(t->height_at(x + 1, z) - h));
        }
    EXPECT_GT(grass, 0.15f);
    EXPECT_LT(grass, 0.3f);
    EXPECT_LT(steepest, 0.15f);
}

}  // namespace
