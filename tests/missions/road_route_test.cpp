// The minimap's line follows the roads: through the crossings, from the
// nearest road to each end.
#include <gtest/gtest.h>

#include "missions/RoadRoute.h"

namespace {

using engine::Vec2;

// A square block: four roads of 100 m, and a spur east from its north-east corner.
const std::vector<Vec2> kBlock = {{0, 0},   {100, 0}, {100, 0}, {100, 100}, {100, 100},
                                  {0, 100}, {0, 100}, {0, 0},   {100, 100}, {150, 100}};

TEST(RoadRoute, GoesRoundTheCornersTheShortWay) {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> got = missions::road_route(kBlock, c.from, c.to);
        ASSERT_EQ(got.size(), c.route.size());
        for (size_t k = 0; k < got.size(); ++k) EXPECT_LT(glm::length(got[k] - c.route[k]), 0.01f) << k;
    }
}

TEST(RoadRoute, WithoutRoadsItIsAStraightLine) {
    EXPECT_EQ(missions::road_route({}, {1, 2}, {3, 4}), (std::vector<Vec2>{{1, 2}, {3, 4}}));
}

}  // namespace
