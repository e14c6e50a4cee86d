// The minimap's line follows the roads: through the crossings, from the
// nearest road to each end; one net answers every search the same.
#include <gtest/gtest.h>

#include "missions/RoadNet.h"

namespace {

using engine::Vec2;

// A square block: four roads of 100 m, and a spur east from its north-east corner.
const std::vector<Vec2> kBlock = {{0, 0},   {100, 0}, {100, 0}, {100, 100}, {100, 100},
                                  {0, 100}, {0, 100}, {0, 0},   {100, 100}, {150, 100}};

TEST(RoadNet, GoesRoundTheCornersTheShortWay) {
    const missions::RoadNet net(kBlock);
    const struct {
        const char* what;
        Vec2 from, to;
        std::vector<Vec2> route;
    } cases[] = {
        {"along one road", {10, 0}, {90, 0}, {{10, 0}, {10, 0}, {90, 0}, {90, 0}}},
        {"round one corner", {50, 0}, {100, 50}, {{50, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 50}}},
        {"off the roads at both ends",
         {50, -8},
         {130, 108},
         {{50, -8}, {50, 0}, {100, 0}, {100, 100}, {130, 100}, {130, 108}}},
        {"the short way round", {5, 0}, {0, 95}, {{5, 0}, {5, 0}, {0, 0}, {0, 95}, {0, 95}}},
        {"from a corner", {100, 0}, {100, 50}, {{100, 0}, {100, 0}, {100, 50}, {100, 50}}},
        {"back along one road", {90, 0}, {10, 0}, {{90, 0}, {90, 0}, {10, 0}, {10, 0}}},
        {"to where it starts", {40, 3}, {40, -3}, {{40, 3}, {40, 0}, {40, -3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> got = net.route(c.from, c.to);
        ASSERT_EQ(got.size(), c.route.size());
        for (size_t k = 0; k < got.size(); ++k) EXPECT_LT(glm::length(got[k] - c.route[k]), 0.01f) << k;
    }
}

TEST(RoadNet, WithoutRoadsItIsAStraightLine) {
    EXPECT_EQ(missions::RoadNet().route({1, 2}, {3, 4}), (std::vector<Vec2>{{1, 2}, {3, 4}}));
}

}  // namespace
