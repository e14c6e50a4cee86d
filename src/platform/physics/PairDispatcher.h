#pragma once
// Pair handling for the physics service (platform code only). A trigger only
// needs to know whether it overlaps something, so trigger pairs of boxes,
// spheres, capsules and hulls get a plain overlap test instead of contact
// points that would be thrown away; other trigger pairs (meshes, terrain) take
// the contact path. A pair whose sides are both asleep keeps its last answer,
// as a contact manifold would. A trigger never meets the body that carries it.
// A body with no contact on a terrain and whose bounds lie well above the
// ground under them is not compared with the terrain's triangles (which would
// find nothing and change nothing).
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace engine::physics {

class PairDispatcher final : public btCollisionDispatcher {
public:
    using Overlap = std::pair<const btCollisionObject*, const btCollisionObject*>;
    explicit PairDispatcher(btCollisionConfiguration* config);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    // The trigger pairs that overlapped in the last dispatch (decided here,
    // without a contact manifold).
    const std::vector<Overlap>& trigger_overlaps() const { return overlaps_; }
    // An object about to be deleted leaves the overlaps it is part of.
    void forget(const btCollisionObject* co);

private:
    static void near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                              const btDispatcherInfo& info);
    bool clear_of_ground(const btBroadphasePair& pair, const btCollisionObject* a,
                         const btCollisionObject* b);
    void note_shape(const btCollisionObject* a, const btCollisionObject* b);
    std::vector<Overlap> overlaps_;
    std::vector<Overlap> last_;  // the previous dispatch's overlaps, sorted
    // Per pair of a body and the ground, the revision of the body's compound
    // shape when the pair was last dispatched in full.
    std::map<Overlap, int> shape_revisions_;
    btManifoldArray manifolds_;  // reused from pair to pair
};

// The broadphase filter: collision groups and masks as usual, and pairs that
// `set_apart` names never become pairs at all.
class PairFilter final : public btOverlapFilterCallback {
public:
    using SetApart = std::function<bool(const btCollisionObject*, const btCollisionObject*)>;
    explicit PairFilter(SetApart set_apart) : set_apart_(std::move(set_apart)) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    SetApart set_apart_;
};

// Whether two shapes at these poses overlap: 1 yes, 0 no, -1 undecided (a
// shape this test does not handle). Exposed for the tests.
int shapes_overlap(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                   const btTransform& tb);

}  // namespace engine::physics
