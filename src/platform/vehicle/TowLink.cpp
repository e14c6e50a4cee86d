#include "platform/vehicle/TowLink.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/vehicle/Teleport.h"

namespace engine {

namespace vehicle {

// The hitch between two bodies: the ends stay together, the towed body
// swings and tips only so far, and the two bodies collide with each other, so
// a tight turn or a reverse cannot fold one into the other. Gone with either body.
class TowJoint : public physics::Attachment {
public:
    TowJoint(btRigidBody& a, btRigidBody& b, const btVector3& world_point, GameObject& tractor,
             const Vec3& limits)
        : tractor_(tractor.weak_from_this()) {
        // Both frames sit at the hitch with the tractor's axes: x across, y up, z along.
        btTransform at(a.getWorldTransform().getBasis(), world_point);
        joint_ = std::make_unique<btGeneric6DofConstraint>(a, b, a.getWorldTransform().inverse() * at,
                                                           b.getWorldTransform().inverse() * at, true);
        joint_->setLinearLowerLimit(btVector3(0, 0, 0));
        joint_->setLinearUpperLimit(btVector3(0, 0, 0));
        btVector3 lim(glm::radians(limits.x), glm::radians(limits.y), glm::radians(limits.z));
        joint_->setAngularLowerLimit(-lim);
        joint_->setAngularUpperLimit(lim);
        world_ = &physics::bullet_world()->dynamics();
        world_->addConstraint(joint_.get(), false);
        physics::bullet_world()->attach(&a, this);
        physics::bullet_world()->attach(&b, this);
    }
    ~TowJoint() override { release(); }
    void body_gone(btRigidBody*) override { release(); }
    bool alive() const { return joint_ != nullptr; }
    GameObject* tractor() const { return alive() ? tractor_.lock().get() : nullptr; }

private:
    void release() {
        if (joint_) world_->removeConstraint(joint_.get());
        joint_.reset();
    }
    std::weak_ptr<GameObject> tractor_;
    btDynamicsWorld* world_ = nullptr;
    std::unique_ptr<btGeneric6DofConstraint> joint_;
};

}  // namespace vehicle

namespace {

constexpr float kCasterMinSpeed = 0.3f;  // m/s; slower than this the wheels stay as they are
constexpr float kCasterRate = 240.0f;    // degrees/s the casters can swing

Quat yaw_of(Quat q) {
    Vec3 f = q * kForward;
    f.y = 0;
    if (glm::length(f) < 1e-4f) return Quat(1, 0, 0, 0);
    return look_rotation(glm::normalize(f), kUp);
}

btRigidBody* body_on(GameObject& o) {
    auto* rb = o.get_component<RigidBody>();
    physics::BulletWorld* bw = physics::bullet_world();
    return rb && bw ? bw->body_of(*rb) : nullptr;
}

// A towed car's steering wheels turn like casters: together they point where
// their axle is going, so the car trails on its rear axle without scrubbing.
// One angle for the axle, from its centre, keeps the pair parallel.
void caster_steering(GameObject& self, const RigidBody& rb, float max_deg, float dt) {
    std::vector<WheelCollider*> steering;
    Vec3 centre{0, 0, 0};
    for (auto& ch : self.children()) {
        auto* wc = ch->get_component_in_children<WheelCollider>();
        if (!wc || !wc->steer) continue;
        steering.push_back(wc);
        centre += wc->object().position();
    }
    if (steering.empty()) return;
    centre /= float(steering.size());
    Vec3 com = self.transform_point(rb.center_of_mass);
    Vec3 v = rb.velocity() + glm::cross(rb.angular_velocity(), centre - com);
    float side = glm::dot(v, self.right()), along = glm::dot(v, self.forward());
    if (std::hypot(side, along) < kCasterMinSpeed) return;
    if (along < 0) side = -side, along = -along;  // rolling backwards, the wheels still trail
    float target = std::clamp(std::atan2(side, along) * 180.0f / 3.14159265f, -max_deg, max_deg);
    float step = kCasterRate * dt;
    for (WheelCollider* wc : steering) {
        float now = wc->steer_angle();
        wc->set_steer_angle(now + std::clamp(target - now, -step, step));
    }
}

}  // namespace

TowLink::TowLink() = default;
TowLink::~TowLink() = default;

GameObject* TowLink::towing() const { return joint_ ? joint_->tractor() : nullptr; }
bool TowLink::joined() const { return towing() != nullptr; }

float TowLink::swing_degrees() const {
    const GameObject* t = towing();
    if (!t) return 0;
    Vec3 a = t->forward(), b = object().forward();
    return std::fabs(glm::degrees(std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z)));
}

TowLink* towed_by(const GameObject& tractor) {
    for (TowLink* link : World::current().active_components<TowLink>())
        if (link->towing() == &tractor) return link;
    return nullptr;
}

void TowLink::on_disable() { joint_.reset(); }

void TowLink::place_behind(GameObject& t) {
    Quat q = yaw_of(t.rotation());
    Vec3 h = t.transform_point(hitch);
    object().set_pose(h - q * anchor, q);
    joint_.reset();
    placed_ = true;
}

void TowLink::fixed_step() {
    GameObject* t = tractor ? tractor.get() : vehicle::player_vehicle();
    if (!t || t == &object() || !t->active_in_hierarchy()) {
        joint_.reset();
        return;
    }
    // A live joint is told when either body goes, so it stands for both.
    bool live = joint_ && joint_->tractor() == t;
    btRigidBody* a = live ? nullptr : body_on(*t);
    btRigidBody* b = live ? nullptr : body_on(object());
    if (!live && (!a || !b)) {
        if (!reported_)
            log::error("TowLink on " + object().path() + ": " + (a ? object().path() : t->path()) +
                       " has no RigidBody");
        reported_ = true;
        joint_.reset();
        return;
    }
    Vec3 h = t->transform_point(hitch);
    if (placed_) {
        placed_ = false;  // the bodies took the new poses in the last step
    } else if (glm::distance(h, object().transform_point(anchor)) > snap_distance) {
        place_behind(*t);
        return;
    }
    if (!live)
        joint_ = std::make_unique<vehicle::TowJoint>(
            *a, *b, physics::to_bt(h), *t, Vec3(max_tip_degrees, max_swing_degrees, max_roll_degrees));
    if (steer_front)
        caster_steering(object(), *object().get_component<RigidBody>(), max_steer_degrees,
                        float(time::fixed_delta()));
}

REGISTER_COMPONENT(TowLink) {
    t.field("tractor", &TowLink::tractor);
    t.field("hitch", &TowLink::hitch).range(-100, 100);
    t.field("anchor", &TowLink::anchor).range(-100, 100);
    t.field("steer_front", &TowLink::steer_front);
    t.field("max_steer_degrees", &TowLink::max_steer_degrees).range(0, 89);
    t.field("snap_distance", &TowLink::snap_distance).range(0, 1000);
    t.field("max_swing_degrees", &TowLink::max_swing_degrees).range(0, 180);
    t.field("max_tip_degrees", &TowLink::max_tip_degrees).range(0, 180);
    t.field("max_roll_degrees", &TowLink::max_roll_degrees).range(0, 180);
}

}  // namespace engine
