/*
 * Turns straight road segments into a graph once, in the constructor, then answers route queries
 * that leave the graph unchanged. The constructor drops very short segments, cuts each road at its
 * ends and crossings, merges nearby cut points in node() and joins neighbours along a road with
 * link(). route() snaps both places onto their nearest roads with place(), numbers those that fall
 * between stops after the stored points, and runs Dijkstra's search in shortest(). The extra stops
 * and links live only in that call.
 */
#include "missions/RoadNet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace missions {

namespace {

using engine::Vec2;

// Also the least length a road must exceed to be kept, so nearest() has no zero length to divide
// by.
constexpr float kSame = 0.5f;  // metres: points this close are one stop

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

float RoadNet::Segment::nearest(Vec2 p) const {
    const Vec2 d = b - a;
    // Projects p onto the road's line; the clamp holds the result on the segment. For a road
    // (0,0)-(10,0) and p (12,3) the share is 120/100 = 1.2, so 1, the far end.
    return std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f);
}

// Where two roads cross, as a share of the first; negative when they do not.
float RoadNet::crossing(const Segment& s, const Segment& o) {
    // Solves s.a + t*r = o.a + u*q. With s (0,0)-(10,0) and o (4,-5)-(4,5), den is 100, t is
    // 40/100 = 0.4 and u is 50/100 = 0.5, so they cross.
    const Vec2 r = s.b - s.a, q = o.b - o.a;
    const float den = cross(r, q);
    if (std::fabs(den) < 1e-6f) return -1;
    const float t = cross(o.a - s.a, q) / den, u = cross(o.a - s.a, r) / den;
    // Lets a road that ends exactly on another still count despite rounding. The clamp on the
    // result matters, as a slightly negative share would read as no crossing.
    const float slack = 1e-4f;
    return t >= -slack && t <= 1 + slack && u >= -slack && u <= 1 + slack ? std::clamp(t, 0.0f, 1.0f) : -1;
}

RoadNet::RoadNet(const std::vector<Vec2>& road_ends) {
    for (size_t k = 0; k + 1 < road_ends.size(); k += 2)
        if (glm::length(road_ends[k + 1] - road_ends[k]) > kSame)
            roads_.push_back({road_ends[k], road_ends[k + 1]});
    for (size_t k = 0; k < roads_.size(); ++k) {
        // Both ends are in the list from the start, so each road has at least two stops, which
        // place() relies on.
        std::vector<float> ts{0, 1};
        for (size_t o = 0; o < roads_.size(); ++o)
            if (o != k)
                if (const float t = crossing(roads_[k], roads_[o]); t >= 0) ts.push_back(t);
        std::sort(ts.begin(), ts.end());
        std::vector<Stop> along;
        // Each of two crossing roads works out the crossing from its own share; node() gives both
        // results one number, and that shared number is what connects the roads.
        for (float t : ts) along.push_back({t, node(roads_[k].at(t))});
        for (size_t s = 1; s < along.size(); ++s) link(along[s - 1].node, along[s].node);
        stops_.push_back(std::move(along));
    }
}

int RoadNet::node(Vec2 p) {
    for (size_t k = 0; k < points_.size(); ++k)
        if (glm::length(points_[k] - p) < kSame) return int(k);
    points_.push_back(p);
    // Grows together with points_, so one stop number indexes both.
    links_.emplace_back();
    return int(points_.size() - 1);
}

void RoadNet::link(int a, int b) {
    // Cuts closer than kSame merge into one stop, so neighbours along a road can be the same
    // number.
    if (a == b) return;
    const float d = glm::length(points_[size_t(a)] - points_[size_t(b)]);
    links_[size_t(a)].push_back({b, d});
    links_[size_t(b)].push_back({a, d});
}

RoadNet::Place RoadNet::place(Vec2 p) const {
    Place out;
    float best_t = 0, best_d = std::numeric_limits<float>::infinity();
    for (size_t k = 0; k < roads_.size(); ++k) {
        const float t = roads_[k].nearest(p);
        const float d = glm::length(roads_[k].at(t) - p);
        if (d < best_d) out.road = int(k), best_t = t, best_d = d;
    }
    if (out.road < 0) return out;
    out.at = roads_[size_t(out.road)].at(best_t);
    const std::vector<Stop>& along = stops_[size_t(out.road)];
    // Finds the first stop at or past the share. With stops at 0, 0.4 and 1, a share of 0.3 lies
    // between the first two; a share of 0 finds the first stop and moves on one, so that a stop
    // before it exists.
    auto after =
        std::lower_bound(along.begin(), along.end(), best_t, [](const Stop& s, float t) { return s.t < t; });
    if (after == along.begin()) ++after;
    if (after == along.end()) --after;
    out.before = std::prev(after)->node;
    out.after = after->node;
    for (int n : {out.before, out.after})
        if (glm::length(points_[size_t(n)] - out.at) < kSame) out.node = n;
    return out;
}

std::vector<Vec2> RoadNet::route(Vec2 from, Vec2 to) const {
    const Place start = place(from), goal = place(to);
    if (start.road < 0 || goal.road < 0) return {from, to};
    // The two places join the net for this search only, as two more stops.
    std::vector<Vec2> places;
    std::vector<Link> extra;
    auto join = [&](const Place& p) {
        if (p.node >= 0) return p.node;
        places.push_back(p.at);
        // Numbers from points_.size() upward mean entries of `places`, the split that point()
        // undoes.
        const int n = int(points_.size() + places.size() - 1);
        extra.push_back({n, p.before});
        extra.push_back({n, p.after});
        return n;
    };
    const int a = join(start);
    int b = glm::length(goal.at - start.at) < kSame ? a : join(goal);
    // Two places between the same two stops need a direct link, or the way would detour through a
    // stop. With stops 100 m apart and places at 40 and 60, that is 20 m instead of 100.
    if (start.node < 0 && b != a && goal.node < 0 && start.before == goal.before && start.after == goal.after)
        extra.push_back({a, b});
    std::vector<Vec2> out{from};
    for (int n : shortest(a, b, places, extra)) out.push_back(point(n, places));
    out.push_back(to);
    return out;
}

Vec2 RoadNet::point(int n, const std::vector<Vec2>& places) const {
    return size_t(n) < points_.size() ? points_[size_t(n)] : places[size_t(n) - points_.size()];
}

// Stops from `start` to `goal`, both included; empty when apart.
std::vector<int> RoadNet::shortest(int start, int goal, const std::vector<Vec2>& places,
                                   const std::vector<Link>& extra) const {
    const size_t count = points_.size() + places.size();
    std::vector<float> dist(count, std::numeric_limits<float>::infinity());
    std::vector<int> from(count, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    auto reach = [&](int n, int m, float d) {
        if (d < dist[size_t(m)]) {
            dist[size_t(m)] = d;
            from[size_t(m)] = n;
            open.push({d, m});
        }
    };
    dist[size_t(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [d, n] = open.top();
        open.pop();
        // A stop is pushed again when a shorter way turns up, so older, longer entries are skipped
        // here.
        if (d > dist[size_t(n)]) continue;
        // The search's own places have no entry in links_; they are reached through `extra` alone.
        if (size_t(n) < links_.size())
            for (const auto& [m, w] : links_[size_t(n)]) reach(n, m, d + w);
        for (const Link& l : extra)
            if (l.a == n || l.b == n) {
                const int m = l.a == n ? l.b : l.a;
                reach(n, m, d + glm::length(point(m, places) - point(n, places)));
            }
    }
    std::vector<int> path;
    if (!std::isfinite(dist[size_t(goal)])) return path;
    // The start keeps -1 as its predecessor, since no way improves on distance 0, and that ends
    // the walk back.
    for (int n = goal; n != -1; n = from[size_t(n)]) path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace missions
