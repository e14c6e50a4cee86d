#include "platform/vehicle/CargoRiding.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/physics/BulletWorld.h"

namespace engine::vehicle {

namespace {

using physics::BodyFacts;
using physics::BulletWorld;

class CargoRiding final : public physics::RideRule {
public:
    explicit CargoRiding(BulletWorld& world) : world_(world) {}

    bool start(const RigidBody& load, const RigidBody& carrier);
    void stop(btRigidBody* load) {
        if (Carrier* c = host_of(load)) free_rider(*c, load);
    }
    bool rides(const btRigidBody* load) { return host_of(load) != nullptr; }

    void before_step() override;
    // Only where a carrier moved since its riders were placed (code moved or
    // turned it): after a step the write-back has placed them already.
    void place_all() override {
        for (Carrier& c : carriers_)
            if (!(c.body->getWorldTransform() == c.placed_at)) place(c);
    }
    void placed(btRigidBody* body) override {
        if (Carrier* c = carrier_of(body)) place(*c);
    }
    void release(btRigidBody* body, bool riders_too) override;
    void body_leaving(btRigidBody* body) override;
    bool carries(const btRigidBody* body) const override { return carrier_of(body) != nullptr; }
    btRigidBody* part_at(btRigidBody* body, int child) const override;

private:
    // A load welded into its carrier's shape at `ride`, its body frame in the
    // carrier's body frame.
    struct Rider {
        btRigidBody* body;
        btTransform ride;
    };
    struct Carrier {
        btRigidBody* body;
        std::vector<Rider> riders;
        btTransform placed_at = btTransform::getIdentity();  // its pose when its riders were placed
    };

    Carrier* carrier_of(const btRigidBody* body) const;
    Carrier* host_of(const btRigidBody* load);
    const Rider* rider_in(const Carrier& c, const btRigidBody* load) const;
    void unweld(Carrier& c, btRigidBody* load);
    void free_rider(Carrier& c, btRigidBody* load);
    void free_riders(btRigidBody* carrier);
    void carrier_mass(btRigidBody* carrier);
    void place(Carrier& c);
    BodyFacts facts(const btRigidBody* body) const {
        BodyFacts f;
        world_.facts(body, f);
        return f;
    }

    BulletWorld& world_;
    std::vector<Carrier> carriers_;  // those with riders, in the order they took the first
};

CargoRiding::Carrier* CargoRiding::carrier_of(const btRigidBody* body) const {
    for (const Carrier& c : carriers_)
        if (c.body == body) return const_cast<Carrier*>(&c);
    return nullptr;
}

CargoRiding::Carrier* CargoRiding::host_of(const btRigidBody* load) {
    for (Carrier& c : carriers_)
        if (rider_in(c, load)) return &c;
    return nullptr;
}

const CargoRiding::Rider* CargoRiding::rider_in(const Carrier& c, const btRigidBody* load) const {
    for (const Rider& r : c.riders)
        if (r.body == load) return &r;
    return nullptr;
}

bool CargoRiding::start(const RigidBody& load, const RigidBody& carrier) {
    BodyFacts e, h;
    if (!world_.facts(load, e) || !world_.facts(carrier, h) || e.body == h.body || !e.free || !h.free ||
        carrier_of(e.body) || !e.shape || !h.shape)
        return false;
    const btTransform ride = h.body->getWorldTransform().inverse() * e.body->getWorldTransform();
    for (int i = 0; i < e.shape->getNumChildShapes(); ++i)
        h.shape->addChildShape(ride * e.shape->getChildTransform(i), e.shape->getChildShape(i));
    Carrier* c = carrier_of(h.body);
    if (!c) c = &carriers_.emplace_back(Carrier{h.body, {}});
    c->riders.push_back({e.body, ride});
    world_.carry(e.body);
    carrier_mass(h.body);
    place(*c);
    return true;
}

// The rider's shapes leave its carrier's, which takes its own mass back.
void CargoRiding::unweld(Carrier& c, btRigidBody* load) {
    btRigidBody* carrier = c.body;
    BodyFacts h = facts(carrier), e = facts(load);
    for (int i = 0; i < e.shape->getNumChildShapes(); ++i)
        h.shape->removeChildShape(e.shape->getChildShape(i));
    std::erase_if(c.riders, [&](const Rider& r) { return r.body == load; });
    if (c.riders.empty()) std::erase_if(carriers_, [&](const Carrier& k) { return k.body == carrier; });
    carrier_mass(carrier);
}

void CargoRiding::free_rider(Carrier& c, btRigidBody* load) {
    const btRigidBody& hb = *c.body;
    const btTransform t = hb.getWorldTransform() * rider_in(c, load)->ride;
    const btVector3 w = hb.getAngularVelocity();
    const btVector3 v = hb.getLinearVelocity() + w.cross(t.getOrigin() - hb.getWorldTransform().getOrigin());
    unweld(c, load);
    world_.set_free(load, t);
    load->setLinearVelocity(v);
    load->setAngularVelocity(w);
    load->setInterpolationLinearVelocity(v);
    load->setInterpolationAngularVelocity(w);
}

void CargoRiding::free_riders(btRigidBody* carrier) {
    while (Carrier* c = carrier_of(carrier)) free_rider(*c, c->riders.back().body);
}

void CargoRiding::release(btRigidBody* body, bool riders_too) {
    if (Carrier* c = host_of(body)) free_rider(*c, body);
    if (riders_too) free_riders(body);
}

void CargoRiding::body_leaving(btRigidBody* body) {
    if (Carrier* c = host_of(body)) unweld(*c, body);
    free_riders(body);
}

// The carrier's own mass and inertia about its centre of mass, and each
// rider's about the same point (its own inertia turned into the carrier's
// axes, and the parallel-axis term), diagonal as Bullet keeps it.
void CargoRiding::carrier_mass(btRigidBody* carrier) {
    const BodyFacts h = facts(carrier);
    float mass = h.mass;
    btVector3 inertia = h.inertia;
    if (const Carrier* c = carrier_of(carrier))
        for (const Rider& r : c->riders) {
            const BodyFacts f = facts(r.body);
            const btMatrix3x3& R = r.ride.getBasis();
            const btVector3& p = r.ride.getOrigin();
            for (int k = 0; k < 3; ++k) {
                btScalar own = 0;
                for (int j = 0; j < 3; ++j) own += R[k][j] * R[k][j] * f.inertia[j];
                inertia[k] += own + f.mass * (p.length2() - p[k] * p[k]);
            }
            mass += f.mass;
        }
    carrier->setMassProps(mass, inertia);
    carrier->updateInertiaTensor();
    carrier->activate(true);
}

// Riders and their objects where the carrier has them, moving as it moves.
void CargoRiding::place(Carrier& c) {
    const btTransform& ht = c.body->getWorldTransform();
    c.placed_at = ht;
    const btVector3 w = c.body->getAngularVelocity();
    for (const Rider& r : c.riders) {
        const btTransform t = ht * r.ride;
        btRigidBody& b = *r.body;
        b.setWorldTransform(t);
        b.setInterpolationWorldTransform(t);
        b.setLinearVelocity(c.body->getLinearVelocity() + w.cross(t.getOrigin() - ht.getOrigin()));
        b.setAngularVelocity(w);
        world_.pose_object(r.body, t);
    }
}

// The carrier's gravity pulls at its own centre of mass; a rider's weight
// also turns it about that point, as the load pressing on the bed would.
void CargoRiding::before_step() {
    const btVector3 g = world_.dynamics().getGravity();
    for (const Carrier& c : carriers_) {
        btVector3 torque(0, 0, 0);
        const btTransform& ht = c.body->getWorldTransform();
        for (const Rider& r : c.riders)
            torque += (ht.getBasis() * r.ride.getOrigin()).cross(g * facts(r.body).mass);
        c.body->applyTorque(torque);
    }
}

btRigidBody* CargoRiding::part_at(btRigidBody* body, int child) const {
    const Carrier* c = carrier_of(body);
    if (!c || child < 0) return body;
    const BodyFacts h = facts(body);
    if (!h.shape || child >= h.shape->getNumChildShapes()) return body;
    const btCollisionShape* s = h.shape->getChildShape(child);
    for (const Rider& r : c->riders) {
        const BodyFacts f = facts(r.body);
        for (int i = 0; i < f.shape->getNumChildShapes(); ++i)
            if (f.shape->getChildShape(i) == s) return r.body;
    }
    return body;
}

// The running world's rule; made on first need when `make` is set.
CargoRiding* rule(bool make) {
    BulletWorld* world = physics::bullet_world();
    if (!world) return nullptr;
    if (auto* r = dynamic_cast<CargoRiding*>(world->ride_rule())) return r;
    if (!make || world->ride_rule()) return nullptr;
    world->set_ride_rule(std::make_unique<CargoRiding>(*world));
    return static_cast<CargoRiding*>(world->ride_rule());
}

btRigidBody* built_body(const RigidBody& rb) {
    BodyFacts f;
    BulletWorld* world = physics::bullet_world();
    return world && world->facts(rb, f) ? f.body : nullptr;
}

}  // namespace

bool start_riding(const RigidBody& load, const RigidBody& carrier) {
    CargoRiding* r = rule(true);
    return r && r->start(load, carrier);
}

void stop_riding(const RigidBody& load) {
    if (CargoRiding* r = rule(false))
        if (btRigidBody* b = built_body(load)) r->stop(b);
}

bool riding(const RigidBody& load) {
    CargoRiding* r = rule(false);
    btRigidBody* b = r ? built_body(load) : nullptr;
    return b && r->rides(b);
}

}  // namespace engine::vehicle
