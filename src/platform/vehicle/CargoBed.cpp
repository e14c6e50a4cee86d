#include "platform/vehicle/CargoBed.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"
#include "platform/vehicle/CargoRiding.h"

namespace engine {

namespace {

using physics::from_bt;
using physics::to_bt;

constexpr float kTouch = 0.01f;      // a contact point closer than this touches
constexpr float kUnderCos = 0.7f;    // a contact normal this close to the bed's up is under the load
constexpr float kMinPress = 0.25f;   // of g: pressed less than this, a load is about to lift off
constexpr float kSettleSpin = 0.1f;  // rad/s against the bed
constexpr float kGravity = 9.81f;
constexpr float kWindow = 0.1f;  // s over which the bed's push along itself is judged

RigidBody* loose_body(GameObject* o) {
    auto* rb = o ? o->get_component<RigidBody>() : nullptr;
    return rb && rb->is_active_and_enabled() && !rb->is_kinematic && !rb->frozen() ? rb : nullptr;
}

bool touches(const btPersistentManifold& m) {
    for (int k = 0; k < m.getNumContacts(); ++k)
        if (m.getContactPoint(k).getDistance() <= kTouch) return true;
    return false;
}

}  // namespace

// A loose body's contacts with the bed this step, in the bed's frame, and
// whether it also touches something that is neither the bed nor a body on it.
struct CargoBed::Touching {
    const btRigidBody* body = nullptr;
    RigidBody* rb = nullptr;
    Hold hold;
    bool elsewhere = false;
};

int CargoBed::window_steps(float dt) { return std::clamp(int(std::lround(kWindow / dt)), 1, kPast); }

CargoBed::CargoBed() = default;
CargoBed::~CargoBed() = default;

void CargoBed::find_loose() {
    touching_count_ = 0;
    auto* self = object().get_component<RigidBody>();
    physics::BulletWorld& bw = *physics::bullet_world();
    btRigidBody& bed = *bw.body_of(*self);
    btDispatcher& d = *bw.dynamics().getDispatcher();
    const btTransform to_bed = bed.getWorldTransform().inverse();
    const btVector3 up = bed.getWorldTransform().getBasis().getColumn(1);
    auto find = [this](const btCollisionObject* co) -> Touching* {
        for (size_t i = 0; i < touching_count_; ++i)
            if (touching_[i].body == co) return &touching_[i];
        return nullptr;
    };
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *d.getManifoldByIndexInternal(i);
        bool bed_is_b = m.getBody1() == &bed;
        if (m.getBody0() != &bed && !bed_is_b) continue;
        const btCollisionObject* other = bed_is_b ? m.getBody0() : m.getBody1();
        // Scenery, and loads already riding (kinematic while they ride), are not loose.
        if (other->isStaticOrKinematicObject()) continue;
        Touching* t = find(other);
        if (!t) {
            RigidBody* rb = loose_body(bw.object_of(other));
            const btRigidBody* ob = btRigidBody::upcast(other);
            if (!rb || !ob || rb->mass >= self->mass) continue;
            if (touching_count_ == touching_.size()) touching_.emplace_back();
            t = &touching_[touching_count_++];
            t->body = ob, t->rb = rb, t->elsewhere = false;
            t->hold.under_normals.clear(), t->hold.under_points.clear(), t->hold.side_normals.clear();
            t->hold.friction = float(other->getFriction() * bed.getFriction());
            t->hold.centre = from_bt(to_bed * ob->getWorldTransform().getOrigin());
        }
        for (int k = 0; k < m.getNumContacts(); ++k) {
            const btManifoldPoint& pt = m.getContactPoint(k);
            if (pt.getDistance() > kTouch) continue;
            btVector3 n = bed_is_b ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            Vec3 local_n = from_bt(to_bed.getBasis() * n);
            if (n.dot(up) > kUnderCos) {
                t->hold.under_normals.push_back(local_n);
                t->hold.under_points.push_back(
                    from_bt(to_bed * ((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f)));
            } else {
                t->hold.side_normals.push_back(local_n);
            }
        }
    }
    // Bodies that lean on each other while both rest on the bed may settle
    // together; anything else they touch keeps them loose.
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *d.getManifoldByIndexInternal(i);
        if (m.getBody0() == &bed || m.getBody1() == &bed) continue;
        Touching* a = find(m.getBody0());
        Touching* b = find(m.getBody1());
        if (!a == !b || !touches(m)) continue;
        (a ? a : b)->elsewhere = true;
    }
}

namespace {

// What a hold is asked: the press into the bed, and the push along it with
// the lever it tips the load over.
struct Ask {
    float press = 0, slide = 0, friction_share = 0, tip_share = 0;
};

Ask ask_of(const CargoBed::Hold& h, Vec3 need) {
    Ask a;
    Vec3 up(0);
    for (Vec3 n : h.under_normals) up += n;
    up = glm::normalize(up);
    // What pushes the load into a rim or a headboard, they take.
    Vec3 f = need;
    for (Vec3 s : h.side_normals)
        if (float d = glm::dot(f, s); d > 0) f -= d * s;
    a.press = glm::dot(f, up);
    if (a.press <= 0) return a;
    Vec3 along = f - a.press * up;
    a.slide = glm::length(along);
    a.friction_share = a.slide <= 0 ? 0 : h.friction > 0 ? a.slide / (h.friction * a.press) : 1e9f;
    if (a.slide < 1e-4f) return a;
    // It tips about the edge of its footing that it is thrown towards.
    Vec3 thrown = -along / a.slide;
    float reach = 0, height = 0;
    for (Vec3 p : h.under_points) {
        reach = std::max(reach, glm::dot(p - h.centre, thrown));
        height += glm::dot(h.centre - p, up);
    }
    height /= float(h.under_points.size());
    if (height > 1e-3f) a.tip_share = reach > 0 ? a.slide * height / (a.press * reach) : 1e9f;
    return a;
}

}  // namespace

bool CargoBed::holds(const Hold& h, Vec3 need, float fraction) {
    if (h.under_normals.empty()) return false;
    Ask a = ask_of(h, need);
    if (a.press < kMinPress * kGravity) return false;
    return a.friction_share <= fraction && a.tip_share <= fraction;
}

float CargoBed::strain_of(const Hold& h, Vec3 need) {
    if (h.under_normals.empty()) return 1;
    Ask a = ask_of(h, need);
    if (a.press <= 0) return 1;
    return std::max(a.friction_share, a.tip_share);
}

// Velocity and spin from the last two poses; their change over the last step,
// and over the last kWindow seconds. From one step to the next the bed shakes
// by millimetres (its hitch, its wheels, the tractor's throttle), which a load
// rides out; a kick that would slide it shows in the mean the step it comes.
CargoBed::Motion CargoBed::track(Vec3 position, Quat rotation, float dt) {
    Motion m;
    if (posed_ && dt > 0) {
        Vec3 velocity = (position - last_position_) / dt, spin(0);
        Quat d = rotation * glm::inverse(last_rotation_);
        if (d.w < 0) d = -d;
        float s = glm::length(Vec3(d.x, d.y, d.z));
        if (s > 1e-7f) spin = Vec3(d.x, d.y, d.z) / s * (2.0f * std::atan2(s, d.w) / dt);
        m.spin = spin;
        if (const int back = std::min(past_count_, window_steps(dt)); back > 0) {
            const int last = (past_next_ - 1 + kPast) % kPast, first = (past_next_ - back + kPast) % kPast;
            m.step_acceleration = (velocity - past_velocity_[last]) / dt;
            m.step_spin_rate = (spin - past_spin_[last]) / dt;
            m.acceleration = (velocity - past_velocity_[first]) / (float(back) * dt);
            m.spin_rate = (spin - past_spin_[first]) / (float(back) * dt);
        }
        past_velocity_[past_next_] = velocity, past_spin_[past_next_] = spin;
        past_next_ = (past_next_ + 1) % kPast;
        past_count_ = std::min(past_count_ + 1, kPast);
    }
    last_position_ = position, last_rotation_ = rotation, posed_ = true;
    return m;
}

void CargoBed::fixed_step() {
    auto* rb = object().get_component<RigidBody>();
    physics::BulletWorld* bw = physics::bullet_world();
    btRigidBody* bed = rb && bw ? bw->body_of(*rb) : nullptr;
    if (!bed || bed->isStaticOrKinematicObject()) {
        release_all();
        return;
    }
    const float dt = float(time::fixed_delta());
    const btTransform& bt = bed->getWorldTransform();
    const Motion motion = track(from_bt(bt.getOrigin()), from_bt(bt.getRotation()), dt);
    const btVector3 w = to_bt(motion.spin), gravity = bw->dynamics().getGravity();
    const btVector3 up = bt.getBasis().getColumn(1);
    // What the bed must give a load at a point (bed frame) to carry it along:
    // along the bed as the window shows it, against the bed as the last step
    // does, so that a bed dropping away frees its loads at once.
    auto need_at = [&](const btVector3& p) {
        btVector3 r = p - bt.getOrigin();
        auto at = [&](Vec3 acc, Vec3 spin_acc) {
            return to_bt(acc) + to_bt(spin_acc).cross(r) + w.cross(w.cross(r)) - gravity;
        };
        btVector3 mean = at(motion.acceleration, motion.spin_rate);
        btVector3 now = at(motion.step_acceleration, motion.step_spin_rate);
        return from_bt(bt.getBasis().transpose() * (mean + up * (now - mean).dot(up)));
    };

    strain_ = 0;
    for (size_t i = 0; i < riders_.size();) {
        auto c = riders_[i].body.lock();
        auto* load = static_cast<RigidBody*>(c.get());
        bool keep = load && load->is_active_and_enabled() && vehicle::riding(*load);
        const Vec3 need = keep ? need_at(bt * to_bt(riders_[i].hold.centre)) : Vec3(0);
        if (keep) strain_ = std::max(strain_, strain_of(riders_[i].hold, need));
        if (keep && !holds(riders_[i].hold, need, release_fraction)) {
            vehicle::stop_riding(*load);
            keep = false;
        }
        if (keep)
            ++i;
        else
            riders_.erase(riders_.begin() + long(i));
    }

    for (Settling& s : settling_) s.seen = false;
    const btTransform to_bed = bt.inverse();
    const int window = window_steps(dt);
    find_loose();
    for (size_t i = 0; i < touching_count_; ++i) {
        const Touching& t = touching_[i];
        auto it = std::find_if(settling_.begin(), settling_.end(),
                               [&](const Settling& s) { return s.body.lock().get() == t.rb; });
        bool fresh = it == settling_.end();
        if (fresh) {
            it = settling_.emplace(settling_.end());
            it->body = t.rb->weak_from_this();
        }
        it->seen = true;
        // Its motion on the bed: its turn since the last step, its drift over
        // the window (it rocks with the bed's shake, and rests all the same).
        const btTransform on_bed = to_bed * t.body->getWorldTransform();
        Vec3 at = from_bt(on_bed.getOrigin());
        Quat turn = from_bt(on_bed.getRotation());
        const int back = std::min(it->steps, window);
        float moved =
            back > 0 ? glm::length(at - it->path[(it->steps - back) % kPast]) / (float(back) * dt) : 0;
        float turned = 2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(turn, it->turn)))) / dt;
        it->path[it->steps % kPast] = at, it->turn = turn;
        ++it->steps;
        const btVector3 p = t.body->getWorldTransform().getOrigin();
        bool calm = !fresh && !t.elsewhere && moved < settle_speed && turned < kSettleSpin &&
                    holds(t.hold, need_at(p), settle_fraction);
        it->seconds = calm ? it->seconds + dt : 0;
        if (it->seconds >= settle_seconds && vehicle::start_riding(*t.rb, *rb)) {
            riders_.push_back({t.rb->weak_from_this(), t.hold});
            it->seen = false;
        }
    }
    std::erase_if(settling_, [](const Settling& s) { return !s.seen; });
}

void CargoBed::release_all() {
    for (Rider& r : riders_)
        if (auto c = r.body.lock()) vehicle::stop_riding(*static_cast<RigidBody*>(c.get()));
    riders_.clear();
    strain_ = 0;
    settling_.clear();
    posed_ = false;
    past_count_ = 0;
}

void CargoBed::on_disable() { release_all(); }

REGISTER_COMPONENT(CargoBed) {
    t.field("release_fraction", &CargoBed::release_fraction).range(0, 1);
    t.field("settle_fraction", &CargoBed::settle_fraction).range(0, 1);
    t.field("settle_seconds", &CargoBed::settle_seconds).range(0, 1000);
    t.field("settle_speed", &CargoBed::settle_speed).range(0, 1000);
}

}  // namespace engine
