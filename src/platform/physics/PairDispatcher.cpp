/*
 * Decides how much narrow-phase work each broadphase pair gets. A dispatch first sets the previous
 * trigger overlaps aside, then Bullet calls near_callback for each pair: trigger pairs are
 * answered by the plain shape tests and listed for the physics service, bodies well above the
 * terrain are skipped, and the rest go to Bullet's default contact path. The skip depends on a
 * shape revision noted after the last full dispatch of that pair. PairFilter works earlier, when
 * the broadphase is about to create a pair.
 */
#include "platform/physics/PairDispatcher.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/TerrainShape.h"

namespace engine::physics {

namespace {

// Separating-axis test of two oriented boxes (half extents include margins,
// as the box contact path uses them).
bool boxes_overlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    const btVector3 ha = a.getHalfExtentsWithMargin(), hb = b.getHalfExtentsWithMargin();
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    btVector3 axes_a[3] = {ra.getColumn(0), ra.getColumn(1), ra.getColumn(2)};
    btVector3 axes_b[3] = {rb.getColumn(0), rb.getColumn(1), rb.getColumn(2)};
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    // Projects both boxes on the axis and compares the centre distance with the sum of the two
    // radii. The axis need not be unit length, since both sides scale with it. Two aligned cubes
    // with half extent 0.5 and centres 0.9 apart give 0.9 > 1.0, false, so they are not separated;
    // at 1.1 they are.
    auto separated_on = [&](const btVector3& axis) {
        if (axis.length2() < 1e-12f) return false;  // parallel edges: covered by the face axes
        btScalar pa = 0, pb = 0;
        for (int i = 0; i < 3; ++i) {
            pa += ha[i] * std::fabs(axes_a[i].dot(axis));
            pb += hb[i] * std::fabs(axes_b[i].dot(axis));
        }
        return std::fabs(d.dot(axis)) > pa + pb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated_on(axes_a[i]) || separated_on(axes_b[i])) return false;
    // The nine edge-against-edge axes, needed for boxes that cross at their edges while every face
    // axis still shows an overlap.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated_on(axes_a[i].cross(axes_b[j]))) return false;
    return true;
}

bool convex_overlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                    const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    // Distance() measures the shapes without their margins and is false when
    // those cores already intersect.
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, btVector3(0, 1, 0), r)) return true;
    // With margins of 0.04 each, cores 0.07 apart overlap (0.07 <= 0.08) and cores 0.09 apart do
    // not.
    return r.distance <= a->getMargin() + b->getMargin();
}

}  // namespace

// A compound is split one level per call and recursion deals with the other side, so two compounds
// end up compared child by child. One overlapping child settles the answer at once; an undecided
// child is remembered, so results 0, -1, 0 give -1 while -1, 1 gives 1. A compound without
// children gives 0.
int shapes_overlap(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                   const btTransform& tb) {
    if (a->isCompound() || b->isCompound()) {
        bool a_compound = a->isCompound();
        auto* c = static_cast<const btCompoundShape*>(a_compound ? a : b);
        const btCollisionShape* other = a_compound ? b : a;
        const btTransform& tc = a_compound ? ta : tb;
        const btTransform& to = a_compound ? tb : ta;
        int result = 0;
        btVector3 olo, ohi, clo, chi;
        other->getAabb(to, olo, ohi);  // once for all the children
        for (int i = 0; i < c->getNumChildShapes(); ++i) {
            btTransform tchild = tc * c->getChildTransform(i);
            const btCollisionShape* child = c->getChildShape(i);
            child->getAabb(tchild, clo, chi);
            if (!TestAabbAgainstAabb2(clo, chi, olo, ohi)) continue;
            int r = shapes_overlap(child, tchild, other, to);
            if (r == 1) return 1;
            if (r < 0) result = -1;
        }
        return result;
    }
    if (!a->isConvex() || !b->isConvex()) return -1;
    if (a->getShapeType() == BOX_SHAPE_PROXYTYPE && b->getShapeType() == BOX_SHAPE_PROXYTYPE)
        return boxes_overlap(*static_cast<const btBoxShape*>(a), ta, *static_cast<const btBoxShape*>(b), tb);
    return convex_overlap(static_cast<const btConvexShape*>(a), ta, static_cast<const btConvexShape*>(b), tb);
}

PairDispatcher::PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&PairDispatcher::near_callback);
}

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
    // The swap keeps the last answers before the list is emptied, and sorting is what makes the
    // binary search in near_callback valid. All this has to happen before the base call, which
    // fills overlaps_ again.
    last_.swap(overlaps_);
    std::sort(last_.begin(), last_.end());
    overlaps_.clear();
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

// The lists are keyed by address, so an entry left behind could be taken for a new object
// allocated at the same place.
void PairDispatcher::forget(const btCollisionObject* co) {
    auto involves = [co](const Overlap& o) { return o.first == co || o.second == co; };
    std::erase_if(overlaps_, involves);
    std::erase_if(last_, involves);
    std::erase_if(shape_revisions_, [&](const auto& r) { return involves(r.first); });
}

namespace {

// Farther above the ground than any contact margin reaches.
constexpr btScalar kGroundGap = 0.25f;

const TerrainShape* terrain_of(const btCollisionObject* co) {
    const btCollisionShape* s = co->getCollisionShape();
    return s->getShapeType() == TERRAIN_SHAPE_PROXYTYPE ? dynamic_cast<const TerrainShape*>(s) : nullptr;
}

}  // namespace

// Skipped only where a full dispatch would change nothing: the pair's
// algorithm exists and holds no contact, the body's compound shape is as it
// was at the last full dispatch (a change rebuilds the algorithm's parts), and
// the body's bounds (margins and this step's motion included) are clear above
// the ground.
bool PairDispatcher::clear_of_ground(const btBroadphasePair& pair, const btCollisionObject* a,
                                     const btCollisionObject* b) {
    const TerrainShape* ground = terrain_of(a);
    const btCollisionObject* body = b;
    const btCollisionObject* field = a;
    if (!ground) ground = terrain_of(b), body = a, field = b;
    // False means a full dispatch. That is the answer when neither side or both sides are terrain,
    // and for a new pair, whose algorithm has yet to be created by the default path.
    if (!ground || !pair.m_algorithm || terrain_of(body) || !body->getBroadphaseHandle()) return false;
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i)
        if (manifolds_[i]->getNumContacts() > 0) return false;
    if (const btCollisionShape* s = body->getCollisionShape(); s->isCompound()) {
        auto it = shape_revisions_.find(Overlap(a, b));
        if (it == shape_revisions_.end() ||
            it->second != static_cast<const btCompoundShape*>(s)->getUpdateRevision())
            return false;
    }
    const btBroadphaseProxy* p = body->getBroadphaseHandle();
    btVector3 lo, hi;
    // The bounds are brought into the terrain's own frame, the one clear_above is asked in.
    btTransformAabb(p->m_aabbMin, p->m_aabbMax, 0, field->getWorldTransform().inverse(), lo, hi);
    return ground->clear_above(lo, hi, kGroundGap);
}

void PairDispatcher::note_shape(const btCollisionObject* a, const btCollisionObject* b) {
    const btCollisionObject* body = terrain_of(a) ? b : terrain_of(b) ? a : nullptr;
    if (body && body->getCollisionShape()->isCompound())
        shape_revisions_[Overlap(a, b)] =
            static_cast<const btCompoundShape*>(body->getCollisionShape())->getUpdateRevision();
}

void PairDispatcher::near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    if (trigger && !pair.m_algorithm) {
        auto& self = static_cast<PairDispatcher&>(dispatcher);
        int r = 0;
        // Bullet needs no collision when both sides are inactive; the pair then keeps the answer
        // it had in the previous dispatch.
        if (!dispatcher.needsCollision(a, b))
            r = std::binary_search(self.last_.begin(), self.last_.end(), Overlap(a, b)) ? 1 : 0;
        else
            r = shapes_overlap(a->getCollisionShape(), a->getWorldTransform(), b->getCollisionShape(),
                               b->getWorldTransform());
        // An undecided pair (-1) falls through to the default callback. Once that has given it an
        // algorithm, the test above is bypassed and the pair stays on the contact path.
        if (r >= 0) {
            if (r == 1) self.overlaps_.emplace_back(a, b);
            return;
        }
    }
    auto& self = static_cast<PairDispatcher&>(dispatcher);
    if (!trigger && self.clear_of_ground(pair, a, b)) return;
    defaultNearCallback(pair, dispatcher, info);
    // The default callback does nothing for a pair that needs no collision, so the revision is
    // noted only when the algorithm has really seen the shape.
    if (!trigger && dispatcher.needsCollision(a, b)) self.note_shape(a, b);
}

// This replaces Bullet's own group test, so both directions are checked here: each side's mask
// must contain the other's group. It is asked when a pair is created, so a body that changes group
// must leave the world and be added again.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    bool collides = (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                    (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    return collides && !set_apart_(static_cast<const btCollisionObject*>(a->m_clientObject),
                                   static_cast<const btCollisionObject*>(b->m_clientObject));
}

}  // namespace engine::physics
