/*
 * Runs the Bullet simulation for the scene's rigid bodies and colliders and keeps scene objects
 * and Bullet bodies in step. Enabling or disabling a component only updates a list and a dirty
 * flag; the next step or body lookup then builds what is needed, one Entry per body, which
 * Bullet's user pointer leads back to. A fixed step takes in changes made by code, lets the ride
 * rule act, simulates, writes poses back, calls the listeners and last delivers the contact
 * reports. An object's hierarchy version tells moves made by code from those physics wrote itself,
 * so each pose physics writes must be followed by storing the new version.
 */
#include "platform/physics/PhysicsService.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/core/EngineContext.h"
#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactReports.h"
#include "platform/physics/PairDispatcher.h"
#include "platform/physics/Raycast.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/scene/World.h"
#include "platform/time/Clock.h"

namespace engine::physics {

namespace {

// Poses beyond this distance from the origin are refused: a float world
// loses its precision there and a body that gets there has exploded.
constexpr float kMaxCoordinate = 1.0e5f;
// Compared with linear speed only. At 60 steps a second this is already more than 8 m of travel in
// one step.
constexpr float kMaxSpeed = 500.0f;       // m/s
// Bullet keeps contact points for shapes that are near but still apart, with a positive distance,
// so a manifold with points is not yet a touch.
constexpr float kTouchDistance = 0.005f;  // a solid contact closer than this touches
// Bullet takes a mass of 0 to mean a static body, so a dynamic one is never given less than this.
constexpr float kMinMass = 0.001f;
// Half of Bullet's default: every level is still won with every tractor at 4,
// and the solver is about a quarter of a cargo run's time.
constexpr int kSolverIterations = 5;

bool valid_pose(Vec3 p, Quat q) {
    return is_finite(p) && is_finite(q) && std::fabs(p.x) < kMaxCoordinate &&
           std::fabs(p.y) < kMaxCoordinate && std::fabs(p.z) < kMaxCoordinate &&
           std::fabs(glm::length(q) - 1.0f) < 0.01f;
}

// Built by appending: GCC 12 warns (-Wrestrict, wrongly) on a literal added
// before a temporary string.
std::string describe(Vec3 p) {
    std::string out = "(";
    out += std::to_string(p.x);
    out += ", ";
    out += std::to_string(p.y);
    out += ", ";
    out += std::to_string(p.z);
    out += ")";
    return out;
}

btTransform make_transform(Vec3 p, Quat q) { return btTransform(to_bt(q), to_bt(p)); }

// The settings of a body as last handed to Bullet, to spot field changes.
struct Applied {
    bool kinematic = false, frozen = false, freeze_rotation = false, gravity = true;
    float mass = 0, drag = 0, angular_drag = 0;
    bool operator==(const Applied&) const = default;
};

// Values are clamped before they are compared, so a change that makes no difference to Bullet is
// no change here: a mass going from 0 to 0.0005 gives 0.001 both times.
Applied wanted(const RigidBody& rb) {
    return {rb.is_kinematic,
            rb.frozen(),
            rb.freeze_rotation,
            rb.use_gravity,
            std::max(rb.mass, kMinMass),
            std::clamp(rb.drag, 0.0f, 1.0f),
            std::clamp(rb.angular_drag, 0.0f, 1.0f)};
}

}  // namespace

BulletWorld* bullet_world() { return EngineContext::current().physics; }
// Entries hold plain pointers to their attachments, so one that dies takes itself off every list
// first. Without a running service there is no list to leave.
Attachment::~Attachment() {
    if (BulletWorld* w = bullet_world()) w->detach(this);
}
RideRule::~RideRule() = default;

StepListener::~StepListener() {
    if (BulletWorld* w = bullet_world()) w->remove_listener(this);
}

// One Bullet body per RigidBody, and one per collider that is not part of a
// body (static scenery and trigger volumes).
struct Entry {
    // Names the entry in contact pairs and sets its place in order_. Reports look entries up by
    // it, so one removed in the middle of a delivery is simply not found.
    uint64_t id = 0;
    // The world tells the service before either goes away (on_component_disabled).
    GameObject* object = nullptr;
    Component* source = nullptr;  // the RigidBody or Collider it stands for
    // Null for a collider that stands alone, which is how the passes tell the two sorts of entry
    // apart.
    RigidBody* rb = nullptr;
    bool trigger = false;
    GameObject* carrier = nullptr;  // a trigger's moving body, which it does not report
    // Declared before body, so it is destroyed after it: the body points at these shapes.
    OwnedShape shape;
    std::unique_ptr<btRigidBody> body;
    // Body pose = object pose * this, and the inverse leads back. With the object at (10, 0, 0),
    // unturned, and a centre of mass of (0, -0.5, 0), the body is at (10, -0.5, 0). For a collider
    // that stands alone it is the shape's own offset.
    btTransform object_to_body = btTransform::getIdentity();  // centre of mass in the object's frame
    // From the last time the body was set up as dynamic. Carrying sets Bullet's own value to zero
    // but leaves this one, so the ride rule can still read it through facts.
    btVector3 inertia{0, 0, 0};
    uint64_t written_version = 0;  // the object's hierarchy version physics last saw or wrote
    // The solid colliders the current shape was made from, in walking order. ensure_body compares
    // them with a new walk to see whether the shape is out of date.
    std::vector<const Collider*> colliders;
    Applied applied;
    // The body's pose, not the object's, when it was last known to be valid; write_back returns to
    // it.
    btTransform last_good = btTransform::getIdentity();
    // Stays set once raised, so a body that goes bad again and again is logged once in the entry's
    // life.
    bool reported_bad = false;
    std::vector<Attachment*> attachments;
    bool carried = false;  // a load riding a carrier (the ride rule's)

    GameObject* obj() const { return object; }
    // False for a carried load although its own settings still say dynamic. That keeps it out of
    // the write-back and the waking pass.
    bool dynamic() const { return rb && !rb->is_kinematic && !carried; }
    // Scenery and fixed triggers: moved only by code.
    bool fixed() const { return !rb && !carrier; }
};

class PhysicsService final : public Service, public ComponentObserver, public BulletWorld {
public:
    PhysicsService();
    ~PhysicsService() override;

    // Service
    void fixed_step(double dt) override;
    void after_scene_change() override;
    // ComponentObserver
    void on_component_enabled(Component& c) override;
    void on_component_disabled(Component& c) override;
    // BulletWorld
    btDiscreteDynamicsWorld& dynamics() override { return *world_; }
    btRigidBody* body_of(const RigidBody& rb) override;
    GameObject* object_of(const btCollisionObject* co) const override;
    void attach(btRigidBody* body, Attachment* a) override;
    void detach(Attachment* a) override;
    void add_listener(StepListener* l) override { listeners_.push_back(l); }
    void remove_listener(StepListener* l) override {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
    }
    void turn_body(const RigidBody& rb, Quat rotation) override;
    void set_ride_rule(std::unique_ptr<RideRule> rule) override { ride_rule_ = std::move(rule); }
    RideRule* ride_rule() const override { return ride_rule_.get(); }
    bool facts(const RigidBody& rb, BodyFacts& out) const override;
    bool facts(const btRigidBody* body, BodyFacts& out) const override;
    void carry(btRigidBody* body) override;
    void set_free(btRigidBody* body, const btTransform& pose) override;
    void pose_object(btRigidBody* body, const btTransform& pose) override;

private:
    Entry* entry_for(const RigidBody& rb) const;
    // The ride rule's word on an entry (nothing without a rule).
    void release(Entry& e, bool riders_too);
    const Entry* part_at(const Entry* e, int child) const;
    void track(Component& c);
    void rebuild();
    void make_world();
    void ensure_body(RigidBody& rb);
    void ensure_standalone(Collider& c);
    RigidBody* owning_body(const Collider& c) const;
    std::vector<const Collider*> body_colliders(const RigidBody& rb) const;
    void collect(GameObject& o, bool root, std::vector<const Collider*>& out) const;
    bool build_body_shape(Entry& e);
    Entry& new_entry(Component& source, GameObject& obj);
    void add_to_world(Entry& e);
    void wake_bodies_in(const Entry& trigger);
    void apply_settings(Entry& e, bool force);
    void remove_entry(uint64_t id);
    void remove_for(const Component* c);
    bool still_valid(const Entry& e) const;
    void sync_from_objects();
    void sync_entry(Entry& e);
    void write_back();
    void collect_contacts();
    void note_touch(const Entry* a, const Entry* b, bool trigger);
    bool set_apart(const btCollisionObject* a, const btCollisionObject* b) const;
    Entry* entry_of(const btCollisionObject* co) const {
        return co ? static_cast<Entry*>(co->getUserPointer()) : nullptr;
    }

    // Bullet's world keeps plain pointers to the objects above it here. Members are destroyed in
    // reverse order, so world_ goes before them; keep it last in this group.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<PairDispatcher> dispatcher_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    World* scene_world_ = nullptr;
    // The service that was current before this one, put back when this one ends.
    BulletWorld* previous_ = nullptr;

    std::vector<std::weak_ptr<Component>> tracked_;  // in the order they were enabled
    std::map<uint64_t, std::unique_ptr<Entry>> entries_;
    std::vector<Entry*> order_;   // the entries by id, for the per-step passes
    std::vector<Entry*> moving_;  // those not fixed(), by id; remade when order_ changes
    bool moving_stale_ = false;
    // Keyed by address, so an entry has to go before its component does; on_component_disabled
    // sees to that.
    std::unordered_map<const Component*, Entry*> by_source_;
    uint64_t next_id_ = 1;
    // Set when the tracked components, or the colliders a body is made of, may have changed.
    // rebuild clears it.
    bool dirty_ = false;
    // Starts at a value no real count is expected to have, so the first sync visits the fixed
    // entries too.
    uint64_t seen_fixed_moves_ = ~uint64_t(0);  // watched pose changes at the last sync
    std::vector<StepListener*> listeners_;
    std::unique_ptr<RideRule> ride_rule_;
    ContactReports contacts_;
};

PhysicsService::PhysicsService()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      filter_(std::make_unique<PairFilter>(
          [this](const btCollisionObject* a, const btCollisionObject* b) { return set_apart(a, b); })) {
    // The filter is made once and handed to each new world, while the rest of Bullet's objects are
    // made anew in make_world.
    make_world();
    previous_ = EngineContext::current().physics;
    EngineContext::current().physics = this;
    if (World::has_current()) {
        scene_world_ = &World::current();
        scene_world_->add_observer(this);
        // The observer hears only of components enabled from now on, so those already live are
        // picked up here.
        for (Component* c : scene_world_->live_components())
            if (c && c->is_active_and_enabled()) track(*c);
    }
}

// Entries go newest first, while the Bullet world and the ride rule still exist and this service
// is still the current one, so attachments can take their joints out and detach as usual.
PhysicsService::~PhysicsService() {
    if (scene_world_) scene_world_->remove_observer(this);
    while (!entries_.empty()) remove_entry(entries_.rbegin()->first);
    if (EngineContext::current().physics == this) EngineContext::current().physics = previous_;
}

void PhysicsService::make_world() {
    // The old world goes first: its destructor still uses the broadphase and dispatcher that the
    // next lines replace.
    world_.reset();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    dispatcher_ = std::make_unique<PairDispatcher>(config_.get());
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    world_->getSolverInfo().m_numIterations = kSolverIterations;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static scenery is moved only by code, which updates its bounds itself.
    world_->setForceUpdateAllAabbs(false);
    // A moved body's new pairs are found in the broadphase's one pass a step,
    // not with a tree search at each body's move.
    broadphase_->m_deferedcollide = true;
}

// A scene that starts with nothing left in the world of the one before gets a
// fresh world: the broadphase's tree and its pair order then depend on this
// scene alone, so a run plays the same whatever ran before it.
void PhysicsService::after_scene_change() {
    if (!entries_.empty() || world_->getNumCollisionObjects() > 0 || world_->getNumConstraints() > 0) return;
    make_world();
    // No entry is left and each removal dropped its stored contact pairs, so numbering can start
    // over. Ids set the order of the passes and of the reports, and starting from 1 makes them
    // repeat.
    next_id_ = 1;
}

// Only notes the component; nothing is built before rebuild. Enabling a component that is already
// listed keeps its place and does not raise the dirty flag.
void PhysicsService::track(Component& c) {
    if (!dynamic_cast<RigidBody*>(&c) && !dynamic_cast<Collider*>(&c)) return;
    for (auto& w : tracked_)
        if (w.lock().get() == &c) return;
    tracked_.push_back(c.weak_from_this());
    dirty_ = true;
}

void PhysicsService::on_component_enabled(Component& c) { track(c); }

void PhysicsService::on_component_disabled(Component& c) {
    if (!dynamic_cast<RigidBody*>(&c) && !dynamic_cast<Collider*>(&c)) return;
    tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(),
                                  [&](const std::weak_ptr<Component>& w) {
                                      auto s = w.lock();
                                      return !s || s.get() == &c;
                                  }),
                   tracked_.end());
    // A collider with an entry of its own was no body's part: no shape changes.
    auto it = by_source_.find(&c);
    // Looked up before remove_for erases it. A fixed collider or trigger simply goes. A collider
    // merged into a body has no entry, so that body needs a new shape; a RigidBody leaves
    // colliders behind that may now stand alone. The last two raise the dirty flag.
    const bool own_entry = it != by_source_.end() && !it->second->rb;
    remove_for(&c);
    // A collider that left a body (or a body that left its colliders) changes shapes.
    if (!own_entry) dirty_ = true;
}

void PhysicsService::remove_for(const Component* c) {
    auto it = by_source_.find(c);
    if (it != by_source_.end()) remove_entry(it->second->id);
}

// The order matters. The entry leaves the lookup tables first, then the ride rule and the
// attachments take their parts out while the body is still in the world, and only then is the body
// removed. The body and its shapes are deleted when the local pointer goes out of scope.
void PhysicsService::remove_entry(uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    std::unique_ptr<Entry> e = std::move(it->second);
    entries_.erase(it);
    order_.erase(std::find(order_.begin(), order_.end(), e.get()));
    // moving_ still holds this pointer; the flag makes the next sync remake the list before using
    // it.
    moving_stale_ = true;
    for (auto i = by_source_.begin(); i != by_source_.end();)
        i = i->second == e.get() ? by_source_.erase(i) : std::next(i);
    contacts_.forget(id);
    // A rider's shapes leave its carrier; a carrier's riders go free.
    if (ride_rule_ && e->body) ride_rule_->body_leaving(e->body.get());
    // Moved to a local list, so an attachment that detaches itself inside body_gone does not
    // change the list being walked.
    auto attachments = std::move(e->attachments);
    for (Attachment* a : attachments) a->body_gone(e->body.get());
    if (e->body) {
        world_->removeRigidBody(e->body.get());
        // The dispatcher keeps last step's trigger overlaps as plain pointers, which would
        // otherwise outlive the body.
        dispatcher_->forget(e->body.get());
    }
}

// Starts at the collider's own object and climbs, so the nearest enabled RigidBody wins: a wheel
// with its own body inside a truck keeps its colliders from the truck.
RigidBody* PhysicsService::owning_body(const Collider& c) const {
    for (const GameObject* o = c.object_ptr(); o; o = o->parent())
        for (auto& comp : o->components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->is_active_and_enabled()) return rb;
    return nullptr;
}

// Walks down, the counterpart of owning_body. `root` lets the starting object pass although it has
// a RigidBody; the same thing on a child ends that branch. Triggers are left out because each has
// an entry of its own, even on a moving body.
void PhysicsService::collect(GameObject& o, bool root, std::vector<const Collider*>& out) const {
    if (!root)
        for (auto* rb : o.get_components<RigidBody>())
            if (rb->is_active_and_enabled()) return;  // a body of its own
    for (auto* c : o.get_components<Collider>())
        if (c->is_active_and_enabled() && !c->is_trigger) out.push_back(c);
    for (auto& ch : o.children())
        if (ch->active_self()) collect(*ch, false, out);
}

std::vector<const Collider*> PhysicsService::body_colliders(const RigidBody& rb) const {
    std::vector<const Collider*> out;
    collect(rb.object(), true, out);
    return out;
}

void PhysicsService::rebuild() {
    // Cleared before the work, so a change that arrives during it raises the flag again instead of
    // being lost.
    dirty_ = false;
    // A copy, so tracked_ may change while bodies are built. The order of the list does not decide
    // who owns a collider: ensure_standalone looks for the owning body itself, even when that body
    // comes later.
    auto tracked = tracked_;
    for (auto& w : tracked) {
        auto c = w.lock();
        if (!c || !c->is_active_and_enabled()) continue;
        if (auto* rb = dynamic_cast<RigidBody*>(c.get()))
            ensure_body(*rb);
        else if (auto* col = dynamic_cast<Collider*>(c.get()))
            ensure_standalone(*col);
    }
}

// The entry lives on the heap, so the reference and the pointers in the other tables stay good
// after the move into the map. Ids only rise, so appending keeps order_ sorted by id.
Entry& PhysicsService::new_entry(Component& source, GameObject& obj) {
    auto e = std::make_unique<Entry>();
    e->id = next_id_++;
    e->object = &obj;
    e->source = &source;
    Entry& ref = *e;
    by_source_[&source] = e.get();
    order_.push_back(e.get());
    moving_stale_ = true;
    entries_[e->id] = std::move(e);
    return ref;
}

bool PhysicsService::build_body_shape(Entry& e) {
    GameObject& obj = e.rb->object();
    e.shape = OwnedShape{};
    e.colliders = body_colliders(*e.rb);
    btTransform body_frame = make_transform(obj.position(), obj.rotation()) * e.object_to_body;
    btTransform to_body = body_frame.inverse();
    auto* compound = new btCompoundShape(true, int(e.colliders.size()));
    e.shape.parts.emplace_back(compound);
    for (const Collider* c : e.colliders) {
        GameObject& co = c->object();
        btTransform local;
        btCollisionShape* s = build_shape(*c, world_scale(co), true, e.shape, local);
        if (!s) continue;
        // World pose of the collider brought into the body's frame. With the object at (10, 0, 0)
        // and the body at (10, -0.5, 0), a collider at the object's origin becomes a child at (0,
        // 0.5, 0).
        btTransform child = to_body * make_transform(co.position(), co.rotation()) * local;
        compound->addChildShape(child, s);
    }
    if (compound->getNumChildShapes() == 0) {
        // A body without colliders still falls and carries its joints.
        auto* s = new btSphereShape(0.05f);
        e.shape.parts.emplace_back(s);
        compound->addChildShape(btTransform::getIdentity(), s);
    }
    e.shape.root = compound;
    return true;
}

void PhysicsService::ensure_body(RigidBody& rb) {
    auto it = by_source_.find(&rb);
    if (it != by_source_.end()) {
        Entry& e = *it->second;
        if (e.colliders == body_colliders(rb)) return;
        // Its colliders changed: same body, new shape.
        release(e, true);
        // Taken out while the shape is swapped: the bounds, pairs and contacts Bullet holds for
        // the body belong to the old shape. Adding it again makes new ones.
        world_->removeRigidBody(e.body.get());
        btTransform keep = e.body->getWorldTransform();
        build_body_shape(e);
        e.body->setCollisionShape(e.shape.root);
        e.body->setWorldTransform(keep);
        // Forced although no setting changed, because the inertia has to be worked out from the
        // new shape.
        apply_settings(e, true);
        add_to_world(e);
        return;
    }
    GameObject& obj = rb.object();
    Vec3 p = obj.position();
    Quat q = obj.rotation();
    // Tested before an entry exists, so a refusal leaves nothing half built. The component stays
    // tracked and is tried again at the next rebuild.
    if (!valid_pose(p, q)) {
        log::error("physics: " + obj.path() + ": pose " + describe(p) + " refused; the body is not built");
        return;
    }
    Entry& e = new_entry(rb, obj);
    e.rb = &rb;
    e.object_to_body.setIdentity();
    e.object_to_body.setOrigin(to_bt(is_finite(rb.center_of_mass) ? rb.center_of_mass : Vec3(0)));
    build_body_shape(e);
    // Solid children merged into this body no longer stand alone.
    for (const Collider* c : e.colliders) remove_for(c);
    // No motion state is given: poses are copied by sync_entry and write_back instead. The inertia
    // is left out too, since apply_settings sets it below.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, kMinMass), nullptr, e.shape.root);
    info.m_startWorldTransform = make_transform(p, q) * e.object_to_body;
    e.body = std::make_unique<btRigidBody>(info);
    e.body->setUserPointer(&e);
    // A Bullet body has one friction and one restitution for all its parts, so the highest wins:
    // colliders with 0.3 and 0.9 make a body with 0.9.
    float friction = 0, bounce = 0;
    for (const Collider* c : e.colliders)
        friction = std::max(friction, c->friction), bounce = std::max(bounce, c->bounciness);
    // Without colliders the maximum would stay 0 and the small sphere would slide without
    // friction; 0.6 is a collider's default.
    e.body->setFriction(e.colliders.empty() ? 0.6f : friction);
    e.body->setRestitution(bounce);
    e.last_good = info.m_startWorldTransform;
    apply_settings(e, true);
    // Velocities set before the body existed were kept on the component and are handed over now. A
    // kinematic or frozen body starts at rest.
    if (!rb.is_kinematic && !rb.frozen()) {
        e.body->setLinearVelocity(to_bt(rb.pending_velocity_));
        e.body->setAngularVelocity(to_bt(rb.pending_angular_velocity_));
    }
    add_to_world(e);
    e.written_version = obj.hierarchy_version();
}

void PhysicsService::ensure_standalone(Collider& c) {
    // A trigger never merges into a body, so it always goes on to get an entry of its own.
    bool part_of_body = !c.is_trigger && owning_body(c);
    auto it = by_source_.find(&c);
    if (part_of_body) {
        // It stood alone until now and a body has taken it over; keeping both would put the same
        // solid shape into the world twice.
        if (it != by_source_.end()) remove_entry(it->second->id);
        return;
    }
    if (it != by_source_.end()) return;
    GameObject& obj = c.object();
    Vec3 p = obj.position();
    Quat q = obj.rotation();
    if (!valid_pose(p, q)) {
        log::error("physics: " + obj.path() + ": pose " + describe(p) +
                   " refused; the collider is not built");
        return;
    }
    OwnedShape shape;
    btTransform local;
    btCollisionShape* s = build_shape(c, world_scale(obj), false, shape, local);
    if (!s) return;
    shape.root = s;
    Entry& e = new_entry(c, obj);
    e.trigger = c.is_trigger;
    if (RigidBody* carrier = e.trigger ? owning_body(c) : nullptr) e.carrier = &carrier->object();
    e.shape = std::move(shape);
    e.object_to_body = local;
    // A mass of 0 makes the body static for Bullet.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, e.shape.root);
    info.m_startWorldTransform = make_transform(p, q) * local;
    e.body = std::make_unique<btRigidBody>(info);
    e.body->setUserPointer(&e);
    e.body->setFriction(c.friction);
    e.body->setRestitution(c.bounciness);
    if (e.trigger)
        e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A carried trigger moves with its body: kinematic, and awake to meet scenery.
    if (e.carrier)
        e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet puts a static body to sleep when it is added, so the activation state of a carried
    // trigger is set only after this call.
    add_to_world(e);
    if (e.carrier)
        e.body->setActivationState(DISABLE_DEACTIVATION);
    else
        obj.watch_pose();
    e.written_version = obj.hierarchy_version();
}

// Two objects become a pair only if each one's mask holds the other's group. A fixed trigger and
// scenery do not name each other and never meet, while a carried trigger and scenery do. A rider
// names only triggers, and no mask of a solid body names riders.
void PhysicsService::add_to_world(Entry& e) {
    int group, mask;
    if (e.trigger && e.carrier)
        group = kCarriedTrigger, mask = kDynamic | kKinematic | kStatic | kRider;
    else if (e.trigger)
        group = kTrigger, mask = kDynamic | kKinematic | kRider;
    else if (!e.rb)
        group = kStatic, mask = kDynamic | kCarriedTrigger;
    else if (e.carried)
        group = kRider, mask = kTrigger | kCarriedTrigger;
    else if (e.rb->is_kinematic)
        group = kKinematic, mask = kDynamic | kTrigger | kCarriedTrigger;
    else
        group = kDynamic, mask = kDynamic | kStatic | kKinematic | kTrigger | kCarriedTrigger;
    world_->addRigidBody(e.body.get(), group, mask);
    if (e.trigger) wake_bodies_in(e);
}

// Bodies asleep inside a trigger that appears or moves are woken, or the two
// sleeping sides would never be compared.
void PhysicsService::wake_bodies_in(const Entry& trigger) {
    // Compares bounds, not shapes, so a body merely near the trigger may be woken too; it can fall
    // asleep again by itself.
    btVector3 lo, hi, blo, bhi;
    trigger.body->getCollisionShape()->getAabb(trigger.body->getWorldTransform(), lo, hi);
    for (Entry* e : order_) {
        if (!e->dynamic() || e->body->isActive()) continue;
        e->body->getCollisionShape()->getAabb(e->body->getWorldTransform(), blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) e->body->activate(true);
    }
}

// `force` applies the settings even when they look unchanged. Its callers have the body out of the
// world at that time and add it themselves afterwards.
void PhysicsService::apply_settings(Entry& e, bool force) {
    if (!e.rb) return;
    Applied want = wanted(*e.rb);
    if (!force && want == e.applied) return;
    // Riding is for free bodies as they were: a change to either side ends it.
    release(e, true);
    // Worked out after release: if that freed this body through set_free, its settings are applied
    // and its group is right already, and applied now equals want. Otherwise a change of kinematic
    // needs a new group, which Bullet takes only when a body is added.
    bool regroup = !force && want.kinematic != e.applied.kinematic;
    if (regroup) world_->removeRigidBody(e.body.get());
    btRigidBody& b = *e.body;
    int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (want.kinematic) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // Kinematic bodies stay awake, so Bullet goes on updating their bounds as code moves them.
        b.setActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(flags);
        e.shape.root->calculateLocalInertia(want.mass, e.inertia);
        b.setMassProps(want.mass, e.inertia);
        b.updateInertiaTensor();
        // Bullet's plain setActivationState does not leave this state, so a body that was
        // kinematic or carried would otherwise never sleep again.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    // A frozen body stays dynamic and keeps its mass; zero factors stop forces and impacts from
    // moving it.
    b.setLinearFactor(want.frozen ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    b.setAngularFactor(want.frozen || want.freeze_rotation ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    if (want.frozen) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    }
    // addRigidBody gives a body the world's gravity unless this flag is set, so a zero gravity
    // alone would be lost at the next add.
    if (want.gravity)
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Comes after setMassProps because Bullet stores gravity as a force for the mass of the
    // moment: 2 kg gives 19.62 N downwards.
    b.setGravity(want.gravity && !want.kinematic ? world_->getGravity() : btVector3(0, 0, 0));
    b.setDamping(want.drag, want.angular_drag);
    e.applied = want;
    if (regroup) add_to_world(e);
}

// Deactivation and destruction reach the service as disable calls; an object
// asked to be destroyed this frame leaves before the next step.
bool PhysicsService::still_valid(const Entry& e) const { return !e.object->is_destroyed(); }

void PhysicsService::sync_entry(Entry& e) {
    GameObject& obj = *e.obj();
    apply_settings(e, false);
    // Repeated each step, so a velocity given to a frozen body since the last one does not last.
    if (e.dynamic() && e.applied.frozen) {
        e.body->setLinearVelocity(btVector3(0, 0, 0));
        e.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    uint64_t version = obj.hierarchy_version();
    // The same number means nothing but physics has moved the object since the last step.
    if (version == e.written_version) return;
    release(e, false);  // moved by code: it goes where it was put, at rest
    Vec3 p = obj.position();
    Quat q = obj.rotation();
    if (!valid_pose(p, q)) {
        log::error("physics: " + obj.path() + ": pose " + describe(p) + " refused");
        // The object goes back to where its body is. Storing the new version below keeps this
        // correction from looking like a move by code in the next step.
        btTransform t = e.body->getWorldTransform() * e.object_to_body.inverse();
        obj.set_pose(from_bt(t.getOrigin()), from_bt(t.getRotation()));
        e.written_version = obj.hierarchy_version();
        return;
    }
    // Moved by code: a teleport. The body follows and loses its speed.
    btTransform t = make_transform(p, q) * e.object_to_body;
    e.body->setWorldTransform(t);
    // Bullet works out a kinematic body's velocity from the gap between this transform and the
    // world transform. Setting both makes the move a jump that pushes nothing along.
    e.body->setInterpolationWorldTransform(t);
    e.last_good = t;
    if (e.dynamic()) {
        e.body->setLinearVelocity(btVector3(0, 0, 0));
        e.body->setAngularVelocity(btVector3(0, 0, 0));
        e.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        e.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        e.body->clearForces();
        e.body->activate(true);
    } else {
        // Bullet refreshes bounds each step only for awake bodies, and fixed ones sleep, so their
        // new place has to be announced here.
        world_->updateSingleAabb(e.body.get());
        if (e.trigger) wake_bodies_in(e);
    }
    e.written_version = version;
}

void PhysicsService::sync_from_objects() {
    // Only an object asked to be destroyed and not yet gone is invalid.
    if (!scene_world_ || scene_world_->destroys_pending()) {
        // Ids are gathered first because remove_entry takes entries out of order_.
        std::vector<uint64_t> gone;
        for (Entry* e : order_)
            if (!still_valid(*e)) gone.push_back(e->id);
        for (uint64_t id : gone) remove_entry(id);
    }
    // Fixed entries are visited only in a step after code moved one of them
    // (or an object above one): there are hundreds and they rarely move.
    bool fixed_moved = dirty_ || GameObject::watched_pose_changes() != seen_fixed_moves_;
    if (dirty_) rebuild();
    // After the rebuild, which may have added or removed entries.
    if (moving_stale_) {
        moving_.clear();
        for (Entry* e : order_)
            if (!e->fixed()) moving_.push_back(e);
        moving_stale_ = false;
    }
    for (Entry* e : fixed_moved ? order_ : moving_) sync_entry(*e);
    // Read after the pass, so objects put back by a refused pose do not count as moved by code
    // next time.
    seen_fixed_moves_ = GameObject::watched_pose_changes();
    // A carrier that code moved takes its riders along before the step meets triggers.
    if (ride_rule_) ride_rule_->place_all();
}

void PhysicsService::write_back() {
    for (Entry* e : moving_) {
        // A sleeping body has not moved, so its object already has the right pose.
        if (!e->dynamic() || !e->body->isActive()) continue;
        GameObject* obj = e->obj();
        if (!obj) continue;
        btRigidBody& b = *e->body;
        btTransform t = b.getWorldTransform() * e->object_to_body.inverse();
        Vec3 p = from_bt(t.getOrigin());
        Quat q = glm::normalize(from_bt(t.getRotation()));
        bool sane = valid_pose(p, q) && is_finite(from_bt(b.getLinearVelocity())) &&
                    b.getLinearVelocity().length() < kMaxSpeed && is_finite(from_bt(b.getAngularVelocity()));
        // The body is set back to its last valid pose at rest, and its object follows through the
        // same set_pose as a healthy one.
        if (!sane) {
            if (!e->reported_bad)
                log::error("physics: " + obj->path() + ": the body left the valid range and was put back");
            e->reported_bad = true;
            b.setWorldTransform(e->last_good);
            b.setInterpolationWorldTransform(e->last_good);
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            t = e->last_good * e->object_to_body.inverse();
            p = from_bt(t.getOrigin());
            q = glm::normalize(from_bt(t.getRotation()));
        } else {
            e->last_good = b.getWorldTransform();
        }
        obj->set_pose(p, q);
        // Without this the next sync would take the pose just written for a teleport and stop the
        // body.
        e->written_version = obj->hierarchy_version();
        if (ride_rule_) ride_rule_->placed(e->body.get());
    }
}

// A trigger is never compared with the body that carries it (nor any body
// with itself).
bool PhysicsService::set_apart(const btCollisionObject* a, const btCollisionObject* b) const {
    const Entry* ea = entry_of(a);
    const Entry* eb = entry_of(b);
    return ea && eb && (ea->object == eb->object || ea->carrier == eb->object || eb->carrier == ea->object);
}

// Repeats the test of set_apart because a contact may now name a rider instead of its carrier. A
// trigger carried by the rider can meet the rider's shape inside the carrier's compound, and that
// touch has to be dropped here.
void PhysicsService::note_touch(const Entry* a, const Entry* b, bool trigger) {
    if (a && b && a != b && a->object != b->object && a->carrier != b->object && b->carrier != a->object)
        contacts_.touch(a->id, b->id, trigger);
}

void PhysicsService::collect_contacts() {
    contacts_.begin_step();
    // These pairs were decided by the dispatcher without contact points; the loop below covers
    // those that have a manifold.
    for (const auto& [a, b] : dispatcher_->trigger_overlaps()) note_touch(entry_of(a), entry_of(b), true);
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        Entry* a = entry_of(m->getBody0());
        Entry* b = entry_of(m->getBody1());
        bool trigger = (a && a->trigger) || (b && b->trigger);
        // Positive distances are gaps. Solids 3 mm apart count as touching, while a trigger needs
        // its contact at zero or deeper.
        float limit = trigger ? 0.0f : kTouchDistance;
        // A carrier's contacts name the riding load whose shape touched.
        bool carrying = ride_rule_ && ((a && ride_rule_->carries(a->body.get())) ||
                                       (b && ride_rule_->carries(b->body.get())));
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > limit) continue;
            note_touch(part_at(a, pt.m_index0), part_at(b, pt.m_index1), trigger);
            // One touching point is enough for a plain pair. With a carrier, each point may lie on
            // another load, so all are read; deliver merges the repeats.
            if (!carrying) break;
        }
    }
}

void PhysicsService::fixed_step(double dt) {
    if (dt <= 0) return;
    sync_from_objects();
    if (ride_rule_) ride_rule_->before_step();
    // With zero substeps Bullet makes exactly one step of dt, with no time saved up and no
    // interpolation.
    world_->stepSimulation(btScalar(dt), 0, btScalar(dt));
    write_back();
    // A copy of the list, so a listener can add or remove entries in it without upsetting the
    // loop.
    for (auto* l : std::vector<StepListener*>(listeners_)) l->after_physics_step(dt);
    collect_contacts();
    Clock& clock = Clock::current();
    // Restored afterwards, so behaviours called by the reports see themselves inside a fixed step
    // whatever the flag was before.
    bool was_fixed = clock.in_fixed;
    clock.in_fixed = true;
    // Asked again for each delivery, since an earlier report may have removed the entry or asked
    // for its object to be destroyed; either gives null.
    contacts_.deliver([this](uint64_t id) -> GameObject* {
        auto it = entries_.find(id);
        if (it == entries_.end() || !still_valid(*it->second)) return nullptr;
        return it->second->obj();
    });
    clock.in_fixed = was_fixed;
}

// Builds pending changes at once, so a component enabled a moment ago has its body before the next
// step. The result is null when the pose was refused.
btRigidBody* PhysicsService::body_of(const RigidBody& rb) {
    if (dirty_) rebuild();
    auto it = by_source_.find(&rb);
    if (it == by_source_.end()) return nullptr;
    return it->second->body.get();
}

GameObject* PhysicsService::object_of(const btCollisionObject* co) const {
    Entry* e = entry_of(co);
    return e ? e->obj() : nullptr;
}

void PhysicsService::attach(btRigidBody* body, Attachment* a) {
    Entry* e = entry_of(body);
    if (!e || !a) return;
    if (std::find(e->attachments.begin(), e->attachments.end(), a) == e->attachments.end())
        e->attachments.push_back(a);
}

// Looks through all entries because one attachment, a joint for example, may be attached to
// several bodies.
void PhysicsService::detach(Attachment* a) {
    for (auto& [id, e] : entries_)
        e->attachments.erase(std::remove(e->attachments.begin(), e->attachments.end(), a),
                             e->attachments.end());
}

void PhysicsService::turn_body(const RigidBody& rb, Quat rotation) {
    btRigidBody* b = body_of(rb);
    if (!b || !is_finite(rotation)) return;
    Entry& e = *entry_of(b);
    release(e, false);
    // The turn is about the object's origin, not the centre of mass. With the object at the origin
    // and the centre of mass at (0, -0.5, 0), half a turn about z takes the body to (0, 0.5, 0).
    // The object is left alone, so its version does not change and sync_entry sees no teleport.
    btTransform obj_t = b->getWorldTransform() * e.object_to_body.inverse();
    obj_t.setRotation(to_bt(glm::normalize(rotation)));
    btTransform t = obj_t * e.object_to_body;
    b->setWorldTransform(t);
    b->setInterpolationWorldTransform(t);
}

Entry* PhysicsService::entry_for(const RigidBody& rb) const {
    auto it = by_source_.find(&rb);
    return it == by_source_.end() ? nullptr : it->second;
}

void PhysicsService::release(Entry& e, bool riders_too) {
    if (ride_rule_ && e.body) ride_rule_->release(e.body.get(), riders_too);
}

bool PhysicsService::facts(const RigidBody& rb, BodyFacts& out) const {
    const Entry* e = entry_for(rb);
    return e && facts(e->body.get(), out);
}

bool PhysicsService::facts(const btRigidBody* body, BodyFacts& out) const {
    const Entry* e = entry_of(body);
    if (!e || !e->rb) return false;
    out.body = e->body.get();
    out.object = e->object;
    out.shape = e->shape.root->isCompound() ? static_cast<btCompoundShape*>(e->shape.root) : nullptr;
    // Taken from the settings, because a carried body has a mass of 0 in Bullet.
    out.mass = e->applied.mass;
    out.inertia = e->inertia;
    out.object_to_body = e->object_to_body;
    out.free = e->dynamic() && !e->applied.frozen;
    return true;
}

// `applied` is left as it was, so the next sync finds no changed setting and the load stays
// carried. The flag is set before add_to_world, which picks the rider group by it.
void PhysicsService::carry(btRigidBody* body) {
    Entry* e = entry_of(body);
    if (!e) return;
    world_->removeRigidBody(body);
    e->carried = true;
    btRigidBody& b = *body;
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setGravity(btVector3(0, 0, 0));
    b.forceActivationState(DISABLE_DEACTIVATION);
    add_to_world(*e);
}

void PhysicsService::set_free(btRigidBody* body, const btTransform& pose) {
    Entry* e = entry_of(body);
    if (!e) return;
    // Cleared before apply_settings and add_to_world, so the body gets back the group its own
    // settings ask for.
    e->carried = false;
    btRigidBody& b = *body;
    world_->removeRigidBody(&b);
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    e->last_good = pose;
    // Forced because `applied` still matches the settings although carry changed the body. This
    // comes back to the rule through release, so the rule must have dropped the body from its own
    // records before it calls set_free.
    apply_settings(*e, true);
    add_to_world(*e);
}

void PhysicsService::pose_object(btRigidBody* body, const btTransform& pose) {
    Entry* e = entry_of(body);
    if (!e) return;
    e->last_good = pose;
    btTransform o = pose * e->object_to_body.inverse();
    e->object->set_pose(from_bt(o.getOrigin()), glm::normalize(from_bt(o.getRotation())));
    // Recorded as physics' own move, or the next sync would release the load as one moved by code.
    e->written_version = e->object->hierarchy_version();
}

// The entry a contact on child shape `child` of this entry's body is on.
const Entry* PhysicsService::part_at(const Entry* e, int child) const {
    // Without a ride rule no shape belongs to another body, so the entry itself is the answer.
    if (!e || !ride_rule_ || !e->body) return e;
    btRigidBody* part = ride_rule_->part_at(e->body.get(), child);
    return part ? entry_of(part) : e;
}

}  // namespace engine::physics

namespace engine {

std::unique_ptr<Service> make_physics_service() { return std::make_unique<physics::PhysicsService>(); }

// Finds the nearest solid body along a ray. `hit` is written only when the result is true.
bool raycast(Vec3 origin, Vec3 direction, float max_distance, RaycastHit& hit) {
    physics::BulletWorld* bw = physics::bullet_world();
    float len = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused as well.
    if (!bw || !is_finite(origin) || !is_finite(direction) || len < 1e-6f || !(max_distance > 0))
        return false;
    // The direction may have any length. From (0, 5, 0) along (0, -2, 0) with a maximum of 10 the
    // ray ends at (0, -5, 0), and a hit at fraction 0.5 is 5 away.
    Vec3 to = origin + direction / len * max_distance;
    btCollisionWorld::ClosestRayResultCallback cb(physics::to_bt(origin), physics::to_bt(to));
    // The ray poses as a dynamic body because scenery accepts that group. Triggers accept it too,
    // so they are kept out by the mask on the next line.
    cb.m_collisionFilterGroup = physics::kDynamic;
    cb.m_collisionFilterMask = physics::kDynamic | physics::kStatic | physics::kKinematic;
    bw->dynamics().rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    if (!cb.hasHit()) return false;
    hit.object = bw->object_of(cb.m_collisionObject);
    hit.point = physics::from_bt(cb.m_hitPointWorld);
    hit.normal = physics::from_bt(cb.m_hitNormalWorld);
    hit.distance = float(cb.m_closestHitFraction) * max_distance;
    return true;
}

}  // namespace engine
