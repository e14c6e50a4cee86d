// Built-in low-poly primitives. Faces wind so that cross(b - a, c - a) points
// outwards.
#include <cmath>
#include <functional>
#include <map>

#include "platform/assets/Mesh.h"

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265f;

Vec3 on_circle(float angle, float radius, float y) {
    return {std::sin(angle) * radius, y, std::cos(angle) * radius};
}

std::shared_ptr<MeshData> cube() {
    MeshBuilder b;
    const float h = 0.5f;
    // One face per axis direction: normal n, with tangents s and t.
    const Vec3 dirs[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (auto& d : dirs) {
        Vec3 n = d[0] * h, s = d[1] * h, t = d[2] * h;
        b.quad(n - s - t, n - s + t, n + s + t, n + s - t, {0, 1}, {0, 0}, {1, 0}, {1, 1});
    }
    return b.finish("cube");
}

std::shared_ptr<MeshData> plane() {
    MeshBuilder b;
    b.quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1}, {0, 0}, {1, 0},
           {1, 1});
    return b.finish("plane");
}

// A closed shape of revolution around Y from rings of (radius, y), bottom to top.
void revolve(MeshBuilder& b, const std::vector<Vec2>& profile, int segments, bool cap_bottom, bool cap_top) {
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
        float u0 = float(i) / float(segments), u1 = float(i + 1) / float(segments);
        for (size_t k = 0; k + 1 < profile.size(); ++k) {
            Vec2 p = profile[k], q = profile[k + 1];
            float v0 = float(k) / float(profile.size() - 1), v1 = float(k + 1) / float(profile.size() - 1);
            Vec3 a = on_circle(a0, p.x, p.y), bb = on_circle(a1, p.x, p.y);
            Vec3 c = on_circle(a1, q.x, q.y), d = on_circle(a0, q.x, q.y);
            if (q.x <= 0.0001f)
                b.triangle(a, bb, d, {u0, v0}, {u1, v0}, {u0, v1});
            else if (p.x <= 0.0001f)
                b.triangle(a, c, d, {u0, v0}, {u1, v1}, {u0, v1});
            else
                b.quad(a, bb, c, d, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
        }
        if (cap_bottom && profile.front().x > 0) {
            Vec2 p = profile.front();
            b.triangle({0, p.y, 0}, on_circle(a1, p.x, p.y), on_circle(a0, p.x, p.y));
        }
        if (cap_top && profile.back().x > 0) {
            Vec2 p = profile.back();
            b.triangle({0, p.y, 0}, on_circle(a0, p.x, p.y), on_circle(a1, p.x, p.y));
        }
    }
}

// Round shapes from `segments` around and a coarse copy with half as many
// (and half the rings of a sphere), drawn where they are only a few pixels wide.
constexpr int kRoundSegments = 12;

std::shared_ptr<MeshData> cylinder(int segments) {
    MeshBuilder b;
    revolve(b, {{0.5f, -0.5f}, {0.5f, 0.5f}}, segments, true, true);
    return b.finish("cylinder");
}

std::shared_ptr<MeshData> cone(int segments) {
    MeshBuilder b;
    revolve(b, {{0.5f, -0.5f}, {0.0f, 0.5f}}, segments, true, false);
    return b.finish("cone");
}

std::shared_ptr<MeshData> sphere(int segments) {
    MeshBuilder b;
    std::vector<Vec2> profile;
    const int rings = segments == kRoundSegments ? 7 : 4;
    for (int i = 0; i <= rings; ++i) {
        float t = -kPi / 2 + kPi * float(i) / float(rings);
        profile.push_back({std::cos(t) * 0.5f, std::sin(t) * 0.5f});
    }
    profile.front().x = 0;
    profile.back().x = 0;
    revolve(b, profile, segments, false, false);
    return b.finish("sphere");
}

template <std::shared_ptr<MeshData> (*Make)(int)>
std::shared_ptr<MeshData> round_with_coarse() {
    auto m = Make(kRoundSegments);
    m->coarse = Make(kRoundSegments / 2);
    return m;
}

std::shared_ptr<MeshData> ring() {
    MeshBuilder b;
    const int major = 20, minor = 6;
    const float tube = 0.08f, centre = 0.5f - tube;
    auto at = [&](int i, int j) {
        float a = 2 * kPi * float(i) / float(major), t = 2 * kPi * float(j) / float(minor);
        float r = centre + tube * std::cos(t);
        return Vec3(std::cos(a) * r, std::sin(a) * r, tube * std::sin(t));
    };
    for (int i = 0; i < major; ++i)
        for (int j = 0; j < minor; ++j) {
            float u0 = float(i) / float(major), u1 = float(i + 1) / float(major);
            float v0 = float(j) / float(minor), v1 = float(j + 1) / float(minor);
            b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), {u0, v0}, {u1, v0}, {u1, v1},
                   {u0, v1});
        }
    return b.finish("ring");
}

// A flat arrow outline in XZ extruded 0.15 high, pointing +Z.
std::shared_ptr<MeshData> arrow() {
    MeshBuilder b;
    const float y0 = -0.075f, y1 = 0.075f;
    const std::vector<Vec2> outline = {{-0.15f, -0.5f}, {-0.15f, 0.05f}, {-0.4f, 0.05f}, {0.0f, 0.5f},
                                       {0.4f, 0.05f},   {0.15f, 0.05f},  {0.15f, -0.5f}};
    auto top = [&](Vec2 p) { return Vec3(p.x, y1, p.y); };
    auto bottom = [&](Vec2 p) { return Vec3(p.x, y0, p.y); };
    auto uv = [](Vec2 p) { return Vec2(p.x + 0.5f, 0.5f - p.y); };
    const int tris[3][3] = {{0, 1, 5}, {0, 5, 6}, {2, 3, 4}};
    for (auto& t : tris) {
        Vec2 p = outline[size_t(t[0])], q = outline[size_t(t[1])], r = outline[size_t(t[2])];
        b.triangle(top(p), top(q), top(r), uv(p), uv(q), uv(r));
        b.triangle(bottom(p), bottom(r), bottom(q), uv(p), uv(r), uv(q));
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        b.quad(bottom(p), bottom(q), top(q), top(p));
    }
    return b.finish("arrow");
}

// A tyre's radii and half-widths, around the X axis.
struct HubShape {
    float r_hub, r_in, half, hub_half, cap;
};

Vec3 on_tyre(float a, float r, float x) { return Vec3(x, std::sin(a) * r, std::cos(a) * r); }

// One step of a tyre's hub: the rim in the material colour between the hub
// and the inner wall, and a grey cap on each side.
void rim_and_cap(MeshBuilder& b, float a0, float a1, const HubShape& h) {
    auto p = on_tyre;
    b.quad(p(a0, h.r_hub, h.hub_half), p(a0, h.r_in, h.hub_half), p(a1, h.r_in, h.hub_half),
           p(a1, h.r_hub, h.hub_half));
    b.quad(p(a0, h.r_hub, -h.hub_half), p(a1, h.r_hub, -h.hub_half), p(a1, h.r_in, -h.hub_half),
           p(a0, h.r_in, -h.hub_half));
    b.quad(p(a0, h.r_in, h.half), p(a1, h.r_in, h.half), p(a1, h.r_in, h.hub_half),
           p(a0, h.r_in, h.hub_half));
    b.quad(p(a0, h.r_in, -h.half), p(a0, h.r_in, -h.hub_half), p(a1, h.r_in, -h.hub_half),
           p(a1, h.r_in, -h.half));
    b.set_color({0.7f, 0.7f, 0.72f});
    b.triangle({h.hub_half + h.cap, 0, 0}, p(a0, h.r_hub, h.hub_half), p(a1, h.r_hub, h.hub_half));
    b.triangle({-h.hub_half - h.cap, 0, 0}, p(a1, h.r_hub, -h.hub_half), p(a0, h.r_hub, -h.hub_half));
}

// A tyre around the X axis: a dark tread and walls, and a hub that keeps the
// material colour.
std::shared_ptr<MeshData> wheel() {
    MeshBuilder b;
    const int seg = 14;
    const float r_out = 0.5f, r_in = 0.3f, half = 0.2f, hub_half = 0.12f, r_hub = 0.1f;
    auto p = on_tyre;
    b.set_flip(true);  // the faces below are listed inside out
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * float(i) / float(seg), a1 = 2 * kPi * float(i + 1) / float(seg);
        b.set_color({0.16f, 0.16f, 0.17f});
        b.quad(p(a0, r_out, -half), p(a1, r_out, -half), p(a1, r_out, half), p(a0, r_out, half));
        b.quad(p(a0, r_in, half), p(a0, r_out, half), p(a1, r_out, half), p(a1, r_in, half));
        b.quad(p(a0, r_in, -half), p(a1, r_in, -half), p(a1, r_out, -half), p(a0, r_out, -half));
        b.set_color({1, 1, 1});
        rim_and_cap(b, a0, a1, {r_hub, r_in, half, hub_half, 0.03f});
    }
    return b.finish("wheel");
}

// A tractor tyre around the X axis: a round carcass with staggered lugs on
// the tread (left and right halves offset by one step, like a chevron seen
// from afar), dark walls, and a hub that keeps the material colour.
std::shared_ptr<MeshData> tractor_tyre() {
    MeshBuilder b;
    const int seg = 28;
    const float r_out = 0.5f, r_base = 0.455f, r_in = 0.3f, half = 0.22f, hub_half = 0.14f, r_hub = 0.1f;
    auto p = on_tyre;
    b.set_flip(true);  // listed inside out, as the plain wheel
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * float(i) / float(seg), a1 = 2 * kPi * float(i + 1) / float(seg);
        float am = a0 + (a1 - a0) * 0.55f;  // each lug covers a little over half its step
        b.set_color({0.13f, 0.13f, 0.14f});
        b.quad(p(a0, r_base, -half), p(a1, r_base, -half), p(a1, r_base, half), p(a0, r_base, half));
        b.quad(p(a0, r_in, half), p(a0, r_base, half), p(a1, r_base, half), p(a1, r_in, half));
        b.quad(p(a0, r_in, -half), p(a1, r_in, -half), p(a1, r_base, -half), p(a0, r_base, -half));
        // One lug, on the left half at even steps and on the right at odd ones.
        float x0 = i % 2 ? -0.03f : -half, x1 = i % 2 ? half : 0.03f;
        b.set_color({0.18f, 0.18f, 0.19f});
        b.quad(p(a0, r_out, x0), p(am, r_out, x0), p(am, r_out, x1), p(a0, r_out, x1));
        b.quad(p(a0, r_base, x0), p(a0, r_out, x0), p(a0, r_out, x1), p(a0, r_base, x1));
        b.quad(p(am, r_base, x1), p(am, r_out, x1), p(am, r_out, x0), p(am, r_base, x0));
        b.quad(p(a0, r_base, x1), p(a0, r_out, x1), p(am, r_out, x1), p(am, r_base, x1));
        b.quad(p(a0, r_base, x0), p(am, r_base, x0), p(am, r_out, x0), p(a0, r_out, x0));
        b.set_color({1, 1, 1});
        rim_and_cap(b, a0, a1, {r_hub, r_in, half, hub_half, 0.04f});
    }
    return b.finish("tyre");
}

// A box whose four upright edges and four top edges are cut at 45 degrees
// (a hood, a cab, a roof): an octagon prism with a chamfered top.
std::shared_ptr<MeshData> bevel_box() {
    MeshBuilder b;
    b.set_flip(true);  // the faces below are listed inside out
    const float h = 0.5f, c = 0.1f;
    auto outline = [&](float inset) {
        const float e = h - inset, k = h - c - inset;
        return std::vector<Vec2>{{k, e}, {e, k}, {e, -k}, {k, -e}, {-k, -e}, {-e, -k}, {-e, k}, {-k, e}};
    };
    const auto side = outline(0), top = outline(c);
    const float y0 = -h, y1 = h - c, y2 = h;
    for (size_t i = 0; i < side.size(); ++i) {
        size_t j = (i + 1) % side.size();
        b.quad({side[i].x, y0, side[i].y}, {side[i].x, y1, side[i].y}, {side[j].x, y1, side[j].y},
               {side[j].x, y0, side[j].y});
        b.quad({side[i].x, y1, side[i].y}, {top[i].x, y2, top[i].y}, {top[j].x, y2, top[j].y},
               {side[j].x, y1, side[j].y});
        b.triangle({0, y2, 0}, {top[j].x, y2, top[j].y}, {top[i].x, y2, top[i].y});
        b.triangle({0, y0, 0}, {side[i].x, y0, side[i].y}, {side[j].x, y0, side[j].y});
    }
    auto m = b.finish("bevel");
    m->coarse = cube();
    return m;
}

// A mudguard over a wheel turning about X: a thick band 0.5 round (0.44
// inside) spanning 160 degrees over the top, 1 wide along X.
std::shared_ptr<MeshData> arch(int segments) {
    MeshBuilder b;
    b.set_flip(true);  // the faces below are listed inside out
    const float r_out = 0.5f, r_in = 0.44f, half = 0.5f, span = kPi * 160.0f / 180.0f;
    auto p = [](float a, float r, float x) { return Vec3(x, std::cos(a) * r, std::sin(a) * r); };
    for (int i = 0; i < segments; ++i) {
        float a0 = -span / 2 + span * float(i) / float(segments),
              a1 = -span / 2 + span * float(i + 1) / float(segments);
        b.quad(p(a0, r_out, -half), p(a0, r_out, half), p(a1, r_out, half), p(a1, r_out, -half));
        b.quad(p(a0, r_in, -half), p(a1, r_in, -half), p(a1, r_in, half), p(a0, r_in, half));
        b.quad(p(a0, r_in, half), p(a1, r_in, half), p(a1, r_out, half), p(a0, r_out, half));
        b.quad(p(a0, r_in, -half), p(a0, r_out, -half), p(a1, r_out, -half), p(a1, r_in, -half));
    }
    for (float a : {-span / 2, span / 2}) {
        bool start = a < 0;
        Vec3 q[4] = {p(a, r_in, -half), p(a, r_out, -half), p(a, r_out, half), p(a, r_in, half)};
        if (start)
            b.quad(q[0], q[1], q[2], q[3]);
        else
            b.quad(q[3], q[2], q[1], q[0]);
    }
    return b.finish("arch");
}

}  // namespace

std::shared_ptr<MeshData> make_primitive(const std::string& name) {
    static const std::map<std::string, std::function<std::shared_ptr<MeshData>()>> makers = {
        {"cube", cube},
        {"plane", plane},
        {"quad", plane},
        {"cylinder", round_with_coarse<cylinder>},
        {"cone", round_with_coarse<cone>},
        {"sphere", round_with_coarse<sphere>},
        {"ring", ring},
        {"bevel", bevel_box},
        {"arch", round_with_coarse<arch>},
        {"arrow", arrow},
        {"wheel", wheel},
        {"tyre", tractor_tyre},
    };
    auto it = makers.find(name);
    return it == makers.end() ? nullptr : it->second();
}

}  // namespace engine::render
