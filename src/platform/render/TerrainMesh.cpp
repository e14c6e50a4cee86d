/*
 * Turns a heightfield into flat-shaded triangles grouped in square chunks, and hashes the inputs
 * that shape them. The builder samples heights on a capped grid, splits each cell into two
 * triangles and gives each corner layer weights and a tint from its world position and facet
 * normal. The noise comes from hashed integer coordinates with no stored state, so the same
 * terrain builds the same mesh.
 */
#include "platform/render/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/assets/Terrain.h"
#include "platform/scene/GameObject.h"

namespace engine::render {

namespace {

float hash01(int x, int z) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Smooth value noise over cells of `cell` metres.
float patches(float x, float z, float cell = 37.0f) {
    float u = x / cell, v = z / cell;
    // Floor, unlike a plain cast, rounds down below zero too: x = -10 with 37 m cells gives u of
    // about -0.27, so i = -1 and fu = 0.73.
    int i = int(std::floor(u)), j = int(std::floor(v));
    float fu = u - float(i), fv = v - float(j);
    fu = fu * fu * (3 - 2 * fu);
    fv = fv * fv * (3 - 2 * fv);
    float a = hash01(i, j) + (hash01(i + 1, j) - hash01(i, j)) * fu;
    float b = hash01(i, j + 1) + (hash01(i + 1, j + 1) - hash01(i, j + 1)) * fu;
    return a + (b - a) * fv;
}

// Broad patches of drier and lusher grass, tens of metres across.
Vec3 meadow_tint(Vec3 p) {
    float dry = glm::smoothstep(0.3f, 0.8f, patches(p.x + 500.0f, p.z - 300.0f, 55.0f));
    float lush = glm::smoothstep(0.55f, 0.9f, patches(p.x - 200.0f, p.z + 700.0f, 23.0f));
    return glm::mix(glm::mix(Vec3(1.0f), Vec3(1.08f, 1.02f, 0.80f), dry), Vec3(0.86f, 1.0f, 0.88f),
                    lush * 0.7f);
}

void mix_hash(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

}  // namespace

// Position, size and heights are chained into one running hash, so their order matters. Texture
// layers are left out because the vertices carry only weights, which follow from the shape.
uint64_t terrain_signature(const Terrain& t) {
    uint64_t h = 1469598103934665603ull;
    Vec3 pos = t.object().position();
    mix_hash(h, &pos, sizeof pos);
    mix_hash(h, &t.size, sizeof t.size);
    const auto& hs = t.heights();
    if (!hs.empty()) mix_hash(h, hs.data(), hs.size() * sizeof(float));
    return h;
}

std::vector<TerrainChunk> build_terrain_chunks(const Terrain& t) {
    Vec3 origin = t.object().position();
    int res = std::max(2, int(std::sqrt(double(t.heights().size()))));
    // 129 x 129 samples would give 128 cells a side, capped to 64; an empty heightfield still
    // gives one cell.
    int cells = std::clamp(res - 1, 1, kMaxTerrainCells);
    float dx = t.size.x / float(cells), dz = t.size.z / float(cells);
    auto point = [&](int i, int j) {
        float x = origin.x + float(i) * dx, z = origin.z + float(j) * dz;
        return Vec3(x, t.height_at(x, z), z);
    };
    // The weights are not normalised: the first layer stays at 1 and layer_blend() divides by the
    // sum. Rock fades in on slopes from about 39 to 57 degrees (n.y from 0.78 down to 0.55).
    auto weights = [&](Vec3 p, Vec3 n) {
        float rel = t.size.y > 0 ? (p.y - origin.y) / t.size.y : 0;
        float dirt = glm::smoothstep(0.58f, 0.72f, patches(p.x, p.z));
        float rock = glm::smoothstep(0.22f, 0.45f, 1.0f - n.y);
        float high = glm::smoothstep(0.75f, 0.9f, rel);
        return Vec4(1.0f, dirt, rock, high);
    };
    // Rounds up, so 20 cells make 3 chunks, the last one 4 cells wide.
    int chunks = (cells + kTerrainChunkCells - 1) / kTerrainChunkCells;
    std::vector<TerrainChunk> out;
    for (int cz = 0; cz < chunks; ++cz)
        for (int cx = 0; cx < chunks; ++cx) {
            TerrainChunk c;
            Vec3 lo(1e30f), hi(-1e30f);
            for (int j = cz * kTerrainChunkCells; j < std::min(cells, (cz + 1) * kTerrainChunkCells); ++j)
                for (int i = cx * kTerrainChunkCells; i < std::min(cells, (cx + 1) * kTerrainChunkCells);
                     ++i) {
                    Vec3 a = point(i, j), b = point(i, j + 1), cc = point(i + 1, j + 1), d = point(i + 1, j);
                    // Alternate the diagonal for a less regular facet pattern.
                    bool flip = ((i + j) & 1) != 0;
                    // Both splits keep the same winding, so the cross product below points up;
                    // reordering corners would turn normals downwards.
                    Vec3 tris[2][3] = {{a, b, cc}, {a, cc, d}};
                    if (flip) {
                        Vec3 alt[2][3] = {{a, b, d}, {b, cc, d}};
                        std::memcpy(tris, alt, sizeof tris);
                    }
                    for (int k = 0; k < 2; ++k) {
                        Vec3 n = glm::normalize(glm::cross(tris[k][1] - tris[k][0], tris[k][2] - tris[k][0]));
                        float shade = 0.95f + 0.1f * hash01(i * 2 + k, j);
                        for (Vec3 p : tris[k]) {
                            c.vertices.push_back({p, n, weights(p, n), shade * meadow_tint(p)});
                            lo = glm::min(lo, p);
                            hi = glm::max(hi, p);
                        }
                    }
                }
            if (c.vertices.empty()) continue;
            // The sphere around the bounding box's centre, with half its diagonal as radius, holds
            // every vertex of the chunk.
            c.center = (lo + hi) * 0.5f;
            c.radius = glm::length(hi - lo) * 0.5f;
            out.push_back(std::move(c));
        }
    return out;
}

}  // namespace engine::render
