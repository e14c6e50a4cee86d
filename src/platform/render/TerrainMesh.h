#pragma once
// The drawn form of a Terrain: a coarse faceted grid cut into square chunks,
// so the chunks out of view can be skipped.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace engine {
class Terrain;
}

namespace engine::render {

struct TerrainVertex {
    Vec3 position;  // world space
    Vec3 normal;
    Vec4 weights;  // texture layers 0..3
    Vec3 color;
};

struct TerrainChunk {
    std::vector<TerrainVertex> vertices;  // three per triangle
    Vec3 center;
    float radius = 0;
};

// Cells per side are capped (the grid is coarser than the height samples).
constexpr int kMaxTerrainCells = 64;
constexpr int kTerrainChunkCells = 8;

std::vector<TerrainChunk> build_terrain_chunks(const Terrain& terrain);
// Changes whenever the terrain's shape or position changes.
uint64_t terrain_signature(const Terrain& terrain);

}  // namespace engine::render
