/*
 * Collects triangles into a flat vertex list, three vertices per face without an index list, and
 * measures the box and sphere around them. Lookup by name goes through one process-wide cache,
 * then the built-in primitives, then glTF files.
 */
#include "platform/assets/Mesh.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/log/Log.h"

namespace engine::render {

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
    // The normal is computed after the swap, so it turns round with the winding; the uvs move with
    // their corners.
    if (flip_) {
        std::swap(b, c);
        std::swap(ub, uc);
    }
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-12f) return;  // degenerate: nothing to see
    n /= len;
    v_.push_back({a, n, ua, color_});
    v_.push_back({b, n, ub, color_});
    v_.push_back({c, n, uc, color_});
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
    triangle(a, b, c, ua, ub, uc);
    triangle(a, c, d, ua, uc, ud);
}

std::shared_ptr<MeshData> MeshBuilder::finish(const std::string& name) {
    auto m = std::make_shared<MeshData>();
    m->name = name;
    m->vertices = std::move(v_);
    // A moved-from vector has no promised contents. Clearing it lets the builder start another
    // mesh, with colour and flip carried over.
    v_.clear();
    compute_bounds(*m);
    return m;
}

void compute_bounds(MeshData& m) {
    if (m.vertices.empty()) return;
    Vec3 lo = m.vertices[0].position, hi = lo;
    for (auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    m.bounds_min = lo;
    m.bounds_max = hi;
    // The sphere sits at the middle of the box: it holds each vertex but need not be the smallest
    // one.
    m.center = (lo + hi) * 0.5f;
    float r2 = 0;
    for (auto& v : m.vertices) r2 = std::max(r2, glm::dot(v.position - m.center, v.position - m.center));
    m.radius = std::sqrt(r2);
}

std::shared_ptr<MeshData> find_mesh(const std::string& name) {
    static std::map<std::string, std::shared_ptr<MeshData>> cache;
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = make_primitive(key);
    if (!m) {
        bool is_file = key.ends_with(".gltf") || key.ends_with(".glb");
        // The loader gets the name as written, since file systems may tell letter case apart.
        if (is_file)
            m = load_gltf(name);
        else
            log::error("unknown mesh \"" + name + "\"");
    }
    cache[key] = m;  // a bad name is reported once
    return m;
}

}  // namespace engine::render
