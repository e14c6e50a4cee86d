/*
 * Finds a way along the roads by building a fresh graph on each call. Both places are first
 * snapped to their nearest roads, and their shares are then sorted in among the ends and crossings
 * of those roads, so they become ordinary nodes. Graph merges close points, links neighbours and
 * runs Dijkstra's search between the two. Nothing is kept between calls, so the cost of comparing
 * each road with the others is paid every time.
 */
#include "missions/RoadRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

namespace missions {

namespace {

using engine::Vec2;

// Roads no longer than this are left out too, which keeps the division in nearest() away from
// zero.
constexpr float kSame = 0.5f;  // metres: points this close are one crossing

struct Segment {
    Vec2 a, b;
    Vec2 at(float t) const { return a + (b - a) * t; }
    float nearest(Vec2 p) const {
        const Vec2 d = b - a;
        return std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f);
    }
};

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Where two segments cross, as a share of the first; negative when they do not.
float crossing(const Segment& s, const Segment& o) {
    const Vec2 r = s.b - s.a, q = o.b - o.a;
    const float den = cross(r, q);
    // Parallel roads have no single crossing, and dividing by a den near zero would give
    // meaningless shares.
    if (std::fabs(den) < 1e-6f) return -1;
    const float t = cross(o.a - s.a, q) / den, u = cross(o.a - s.a, r) / den;
    const float slack = 1e-4f;
    return t >= -slack && t <= 1 + slack && u >= -slack && u <= 1 + slack ? std::clamp(t, 0.0f, 1.0f) : -1;
}

// Nodes are indexes into both vectors, which grow in step and never shrink, so a number stays
// valid for the graph's life.
class Graph {
public:
    int node(Vec2 p) {
        // The first point within reach wins and keeps its position: after 10.0, a point at 10.3 on
        // the same line becomes the node at 10.0.
        for (size_t k = 0; k < points.size(); ++k)
            if (glm::length(points[k] - p) < kSame) return int(k);
        points.push_back(p);
        links.emplace_back();
        return int(points.size() - 1);
    }
    void link(int a, int b) {
        if (a == b) return;
        // Measured between the merged points, so a link's length matches the line drawn between
        // its nodes.
        const float d = glm::length(points[size_t(a)] - points[size_t(b)]);
        links[size_t(a)].push_back({b, d});
        links[size_t(b)].push_back({a, d});
    }
    // Nodes from `start` to `goal`, both included; empty when apart.
    std::vector<int> shortest(int start, int goal) const {
        std::vector<float> dist(points.size(), std::numeric_limits<float>::infinity());
        std::vector<int> from(points.size(), -1);
        using Item = std::pair<float, int>;
        // std::greater puts the shortest distance on top; the default order would hand out the
        // longest first.
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        dist[size_t(start)] = 0;
        open.push({0, start});
        while (!open.empty()) {
            const auto [d, n] = open.top();
            open.pop();
            if (d > dist[size_t(n)]) continue;
            for (const auto& [m, w] : links[size_t(n)])
                if (d + w < dist[size_t(m)]) {
                    dist[size_t(m)] = d + w;
                    from[size_t(m)] = n;
                    open.push({d + w, m});
                }
        }
        std::vector<int> path;
        // An infinite distance means the roads of the two places do not connect, and the route
        // then holds just `from` and `to`.
        if (!std::isfinite(dist[size_t(goal)])) return path;
        for (int n = goal; n != -1; n = from[size_t(n)]) path.push_back(n);
        std::reverse(path.begin(), path.end());
        return path;
    }
    std::vector<Vec2> points;
    std::vector<std::vector<std::pair<int, float>>> links;
};

// The segment nearest to p and the share along it.
std::pair<int, float> nearest_road(const std::vector<Segment>& roads, Vec2 p) {
    int best = -1;
    float best_t = 0, best_d = std::numeric_limits<float>::infinity();
    for (size_t k = 0; k < roads.size(); ++k) {
        const float t = roads[k].nearest(p);
        const float d = glm::length(roads[k].at(t) - p);
        // Strictly less, so the earlier road wins a tie; with no roads the index stays -1.
        if (d < best_d) best = int(k), best_t = t, best_d = d;
    }
    return {best, best_t};
}

}  // namespace

std::vector<Vec2> road_route(const std::vector<Vec2>& road_ends, Vec2 from, Vec2 to) {
    std::vector<Segment> roads;
    // Steps by pairs; an odd point left at the end is ignored.
    for (size_t k = 0; k + 1 < road_ends.size(); k += 2)
        if (glm::length(road_ends[k + 1] - road_ends[k]) > kSame)
            roads.push_back({road_ends[k], road_ends[k + 1]});
    const auto [from_road, from_t] = nearest_road(roads, from);
    const auto [to_road, to_t] = nearest_road(roads, to);
    if (from_road < 0 || to_road < 0) return {from, to};
    // Each road's stops in order along it: its ends, its crossings and the two places.
    Graph g;
    for (size_t k = 0; k < roads.size(); ++k) {
        std::vector<float> stops{0, 1};
        for (size_t o = 0; o < roads.size(); ++o)
            if (o != k)
                if (const float t = crossing(roads[k], roads[o]); t >= 0) stops.push_back(t);
        // Adding the places before sorting also links two on the same road directly: shares 0.2
        // and 0.6 give the stops 0, 0.2, 0.6, 1, and the way runs straight from 0.2 to 0.6.
        if (int(k) == from_road) stops.push_back(from_t);
        if (int(k) == to_road) stops.push_back(to_t);
        std::sort(stops.begin(), stops.end());
        for (size_t s = 1; s < stops.size(); ++s)
            g.link(g.node(roads[k].at(stops[s - 1])), g.node(roads[k].at(stops[s])));
    }
    // Asking for the same points again finds the nodes made in the loop, since points are only
    // ever appended and the first match wins.
    const int start = g.node(roads[size_t(from_road)].at(from_t));
    const int goal = g.node(roads[size_t(to_road)].at(to_t));
    std::vector<Vec2> out{from};
    for (int n : g.shortest(start, goal)) out.push_back(g.points[size_t(n)]);
    out.push_back(to);
    return out;
}

}  // namespace missions
