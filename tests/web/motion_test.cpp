// Tilt: small readings are a steady hand, larger ones grow from zero.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backends/web/Web.h"

TEST(Motion, DeadZoneThenGrowsFromZero) {
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},   {0.5f, 0.0f}, {-0.6f, 0.0f},    {1.6f, 1.0f},
        {-2.6f, -2.0f}, {NAN, 0.0f},  {INFINITY, 0.0f},
    };
    for (const auto& [in, want] : cases) EXPECT_NEAR(engine::web::without_dead_zone(in), want, 1e-6f) << in;
}
