#pragma once
// A terrain's heightfield that also answers, cheaply, whether a box is clear
// above its ground: the highest sample of each block of 8 x 8 is kept, and a
// small box is measured against the samples under it. The shapes of a load
// or a trailer's bed above the ground meet no triangles.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <vector>

namespace engine::physics {

class TerrainShape final : public btHeightfieldTerrainShape {
public:
    // `heights` (res x res samples, row by row along z) must outlive the shape.
    TerrainShape(int res, const float* heights, float top);
    // True when the box (in the shape's own frame) lies wholly over the grid
    // and its bottom is more than `gap` above every sample under it.
    bool clear_above(const btVector3& lo, const btVector3& hi, btScalar gap) const;
    // Bullet's walk over the triangles under a box, skipped where the box is
    // clear above every sample it would visit (it would pass none on).
    void processAllTriangles(btTriangleCallback* callback, const btVector3& lo,
                             const btVector3& hi) const override;

private:
    static constexpr int kBlock = 8;
    static constexpr int kFewSamples = 64;  // a box over no more is measured sample by sample
    const float* heights_;
    int res_, blocks_;
    float top_;
    std::vector<float> block_top_;  // the highest sample of each block, blocks_ x blocks_
};

}  // namespace engine::physics
