#include "platform/physics/TerrainShape.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

TerrainShape::TerrainShape(int res, const float* heights, float top)
    : btHeightfieldTerrainShape(res, res, heights, 1.0f, 0.0f, top, 1, PHY_FLOAT, false),
      heights_(heights),
      res_(res),
      blocks_((res + kBlock - 1) / kBlock),
      top_(top),
      block_top_(size_t(blocks_) * size_t(blocks_), -1e30f) {
    for (int j = 0; j < res; ++j)
        for (int i = 0; i < res; ++i) {
            float& b = block_top_[size_t(j / kBlock) * size_t(blocks_) + size_t(i / kBlock)];
            b = std::max(b, heights[size_t(j) * size_t(res) + size_t(i)]);
        }
}

bool TerrainShape::clear_above(const btVector3& lo, const btVector3& hi, btScalar gap) const {
    // Samples sit at (i - (res - 1) / 2) * scale along x and z, at their height
    // less half the top (Bullet centres the field on its bounds).
    const btVector3& s = getLocalScaling();
    const float half = float(res_ - 1) * 0.5f;
    const float i0 = std::floor(lo.x() / s.x() + half) - 1, i1 = std::ceil(hi.x() / s.x() + half) + 1;
    const float j0 = std::floor(lo.z() / s.z() + half) - 1, j1 = std::ceil(hi.z() / s.z() + half) + 1;
    if (!(i0 >= 0 && j0 >= 0 && i1 <= float(res_ - 1) && j1 <= float(res_ - 1))) return false;
    float highest = -1e30f;
    if ((i1 - i0 + 1) * (j1 - j0 + 1) <= float(kFewSamples)) {
        for (int j = int(j0); j <= int(j1); ++j)
            for (int i = int(i0); i <= int(i1); ++i)
                highest = std::max(highest, heights_[size_t(j) * size_t(res_) + size_t(i)]);
    } else {
        for (int bj = int(j0) / kBlock; bj <= int(j1) / kBlock; ++bj)
            for (int bi = int(i0) / kBlock; bi <= int(i1) / kBlock; ++bi)
                highest = std::max(highest, block_top_[size_t(bj) * size_t(blocks_) + size_t(bi)]);
    }
    return lo.y() > highest - top_ * 0.5f + gap;
}

// clear_above looks at a sample or more beyond each side of Bullet's own
// range, and a triangle's height is a sample's less half the top as there.
void TerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& lo,
                                       const btVector3& hi) const {
    if (clear_above(lo, hi, 0)) return;
    btHeightfieldTerrainShape::processAllTriangles(callback, lo, hi);
}

}  // namespace engine::physics
