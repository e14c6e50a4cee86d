#pragma once
// The farm's roads as a network, for the minimap's line along them: built
// once from the roads (straight segments, given as pairs of ends x, z) with a
// stop at every end and crossing; a way through it is then searched as often
// as asked, from the nearest road to the start, through the crossings, to the
// nearest road to the goal. Pure code.
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace missions {

class RoadNet {
public:
    explicit RoadNet(const std::vector<engine::Vec2>& road_ends = {});

    // from, its nearest road point, the crossings on the way, the goal's
    // nearest road point, to. Without roads: from and to.
    std::vector<engine::Vec2> route(engine::Vec2 from, engine::Vec2 to) const;

private:
    struct Segment {
        engine::Vec2 a, b;
        engine::Vec2 at(float t) const { return a + (b - a) * t; }
        float nearest(engine::Vec2 p) const;
    };
    struct Stop {
        float t;  // the share along its road
        int node;
    };
    // Where a place meets the roads: a stop of the net, or a point between
    // two stops of one road.
    struct Place {
        engine::Vec2 at{0, 0};
        int road = -1;
        int node = -1;  // the stop it falls on, else -1
        int before = -1, after = -1;
    };
    struct Link {
        int a, b;
    };

    static float crossing(const Segment& s, const Segment& o);
    int node(engine::Vec2 p);
    void link(int a, int b);
    Place place(engine::Vec2 p) const;
    // Stop n: a stop of the net, or after them one of the search's places.
    engine::Vec2 point(int n, const std::vector<engine::Vec2>& places) const;
    std::vector<int> shortest(int start, int goal, const std::vector<engine::Vec2>& places,
                              const std::vector<Link>& extra) const;

    std::vector<Segment> roads_;
    std::vector<std::vector<Stop>> stops_;  // each road's, in order along it
    std::vector<engine::Vec2> points_;
    std::vector<std::vector<std::pair<int, float>>> links_;
};

}  // namespace missions
