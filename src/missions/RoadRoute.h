#pragma once
// The way along the roads between two places on the farm, for the minimap's
// line: from the nearest road to the start, through the crossings, to the
// nearest road to the goal. Roads are straight segments, given as pairs of
// ends (x, z). Pure code.
#include <vector>

#include "platform/math/Math.h"

namespace missions {

// from, its nearest road point, the crossings on the way, the goal's nearest
// road point, to. Without roads: from and to.
std::vector<engine::Vec2> road_route(const std::vector<engine::Vec2>& road_ends, engine::Vec2 from,
                                     engine::Vec2 to);

}  // namespace missions
