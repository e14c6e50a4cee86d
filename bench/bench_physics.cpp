// Headless physics of a gameplay-like field: a 256 x 256 heightfield, a tractor
// towing a car, a second tractor pulling a cargo trailer with 6 loose boxes,
// and 40 trigger volumes, for 60 000 fixed steps. The same field is then
// stepped by a bare Bullet loop with no engine around it, the limit the
// engine is measured against. Goals: 1 000 x real time, and the engine's loop
// at 0.8 of the bare loop or better.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <ctime>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Terrain.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleFactory.h"

namespace {

// Thread CPU time, so other work on the machine disturbs the figures less.
double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

constexpr long kSteps = 60000;
constexpr double kStep = 0.02;
constexpr int kSide = 256;
constexpr float kFieldSize = 500, kFieldHeight = 8;
constexpr int kTriggers = 40;
constexpr float kSecondX = 80;  // the second tractor circles apart from the first

// The scripted drive: weaving circles over the hills, never far from the middle.
float steer_at(long step) { return 0.5f + 0.25f * float(std::sin(double(step) * kStep * 0.15)); }
constexpr float kThrottle = 0.6f;

engine::Vec3 trigger_spot(int i) {
    float a = float(i) * 0.61f;
    float r = 6.0f + float(i % 10) * 3.0f;
    return engine::Vec3((i % 2 ? kSecondX : 0.0f) + r * std::cos(a), 1.0f, r * std::sin(a));
}

// ---- the engine -----------------------------------------------------------

void build_field(engine::World& w) {
    engine::GameObject* land = w.create("Terrain");
    land->set_active(false);
    land->set_position(engine::Vec3(-kFieldSize / 2, 0, -kFieldSize / 2));
    auto* t = land->add_component<engine::Terrain>();
    t->size = engine::Vec3(kFieldSize, kFieldHeight, kFieldSize);
    t->resolution = kSide;
    t->heightmap = "hills:2";
    land->add_component<engine::TerrainCollider>();
    land->set_active(true);
    float ground = t->height_at(0, 0);
    for (int i = 0; i < kTriggers; ++i) {
        engine::GameObject* g = w.create("Point" + std::to_string(i));
        engine::Vec3 p = trigger_spot(i);
        g->set_position(engine::Vec3(p.x, t->height_at(p.x, p.z) + p.y, p.z));
        auto* b = g->add_component<engine::BoxCollider>();
        b->size = engine::Vec3(4, 3, 4);
        b->is_trigger = true;
    }
    using namespace engine::vehicle;
    engine::GameObject* a = build_tractor("Tractor", 0, engine::Vec3(0, ground + 0.5f, 0));
    build_towed_car("Car", *a);
    engine::GameObject* b = build_tractor("Tractor2", 2, engine::Vec3(kSecondX, t->height_at(kSecondX, 0) + 0.5f, 0));
    engine::GameObject* trailer = build_cargo_trailer("Trailer", *b);
    for (int i = 0; i < 6; ++i) {
        engine::Vec3 at = trailer->transform_point(trailer_bed_point(i % 2 ? 0.45f : -0.45f, 1.0f - float(i / 2) * 0.7f));
        build_cargo("Box" + std::to_string(i), at + engine::Vec3(0, 0.05f, 0));
    }
}

double run_engine() {
    engine::EngineOptions o;
    o.log_to_stderr = false;
    engine::Engine eng(o);
    eng.add_service(engine::make_physics_service());
    build_field(eng.world());
    engine::time::set_fixed_delta(kStep);
    double t0 = cpu_seconds();
    for (long s = 0; s < kSteps; ++s) {
        engine::vehicle::DriveInput in;
        in.throttle = kThrottle;
        in.steer = steer_at(s);
        engine::vehicle::set_input(engine::vehicle::InputSource::Script, in);
        eng.step_frame(kStep);  // one fixed step per frame
    }
    double secs = cpu_seconds() - t0;
    engine::vehicle::clear_input(engine::vehicle::InputSource::Script);
    return secs;
}

// ---- the bare Bullet loop -------------------------------------------------

struct Bare {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    // Wheel rays that skip the vehicle's own body and the trigger volumes, as
    // any use of the raycast vehicle among triggers needs.
    struct Raycaster : btVehicleRaycaster {
        btDynamicsWorld* world = nullptr;
        const btCollisionObject* self = nullptr;
        void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
            struct Cb : btCollisionWorld::ClosestRayResultCallback {
                using ClosestRayResultCallback::ClosestRayResultCallback;
                const btCollisionObject* self = nullptr;
                bool needsCollision(btBroadphaseProxy* p) const override {
                    return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
                }
            } cb(from, to);
            cb.self = self;
            cb.m_collisionFilterMask = 1 | 2 | 4;
            world->rayTest(from, to, cb);
            if (!cb.hasHit()) return nullptr;
            result.m_hitPointInWorld = cb.m_hitPointWorld;
            result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
            result.m_distFraction = cb.m_closestHitFraction;
            return const_cast<btCollisionObject*>(cb.m_collisionObject);
        }
    };
    std::vector<std::unique_ptr<Raycaster>> raycasters;
    struct Vehicle {
        std::unique_ptr<btRaycastVehicle> v;
        float torque = 0, max_kmh = 0;
        bool player = false;
    };
    std::vector<Vehicle> vehicles;
    std::vector<float> heights;
    engine::Terrain terrain;

    template <class S, class... A>
    S* shape(A&&... a) {
        shapes.push_back(std::make_unique<S>(std::forward<A>(a)...));
        return static_cast<S*>(shapes.back().get());
    }
    btRigidBody* body(float mass, btCollisionShape* s, const btTransform& t, int group, int mask) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
        info.m_startWorldTransform = t;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get(), group, mask);
        return bodies.back().get();
    }
    // A box body whose centre of mass sits `com` above its origin, like the engine's.
    btRigidBody* boxed(float mass, btVector3 half, btVector3 center, btVector3 com, btVector3 at) {
        auto* c = shape<btCompoundShape>();
        c->addChildShape(btTransform(btQuaternion::getIdentity(), center - com), shape<btBoxShape>(half));
        btRigidBody* b = body(mass, c, btTransform(btQuaternion::getIdentity(), at + com), 1, 1 | 2 | 4 | 16);
        b->setFriction(0.6f);
        b->setDamping(0, 0.1f);
        return b;
    }
    // Wheels as (x, y, z, radius): the wheel centre in the object's frame.
    void vehicle(btRigidBody* chassis, float mass, btVector3 com, const std::vector<btVector4>& wheels, float torque,
                 float max_kmh, bool player) {
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = 30;
        tuning.m_suspensionCompression = 0.5f * std::sqrt(30.0f);
        tuning.m_suspensionDamping = 0.7f * std::sqrt(30.0f);
        tuning.m_frictionSlip = 1.2f;
        tuning.m_maxSuspensionForce = mass * 9.81f * 4;
        tuning.m_maxSuspensionTravelCm = 30;
        raycasters.push_back(std::make_unique<Raycaster>());
        raycasters.back()->world = &world;
        raycasters.back()->self = chassis;
        auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, raycasters.back().get());
        v->setCoordinateSystem(0, 1, 2);
        chassis->setActivationState(DISABLE_DEACTIVATION);
        for (const btVector4& w : wheels) {
            btVector3 mount = btVector3(w.x(), w.y() + 0.3f, w.z()) - com;
            btWheelInfo& info = v->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, w.w(), tuning, w.z() > 1);
            info.m_rollInfluence = 0.1f;
        }
        world.addAction(v.get());
        vehicles.push_back({std::move(v), torque, max_kmh, player});
    }
    void joint(btRigidBody* a, btRigidBody* b, btVector3 world_point) {
        joints.push_back(std::make_unique<btPoint2PointConstraint>(*a, *b, a->getWorldTransform().inverse() * world_point,
                                                                   b->getWorldTransform().inverse() * world_point));
        world.addConstraint(joints.back().get(), true);
    }

    Bare() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        terrain.size = engine::Vec3(kFieldSize, kFieldHeight, kFieldSize);
        terrain.resolution = kSide;
        terrain.heightmap = "hills:2";
        for (float h : terrain.heights()) heights.push_back(h * kFieldHeight);
        auto* hf = shape<btHeightfieldTerrainShape>(kSide, kSide, heights.data(), 1.0f, 0.0f, kFieldHeight, 1, PHY_FLOAT, false);
        hf->setLocalScaling(btVector3(kFieldSize / (kSide - 1), 1, kFieldSize / (kSide - 1)));
        body(0, hf, btTransform(btQuaternion::getIdentity(), btVector3(0, kFieldHeight / 2, 0)), 2, 1);
        // The heightfield is centred on the origin; the detached terrain's corner is at 0, 0.
        auto h_at = [&](float x, float z) { return terrain.height_at(x + kFieldSize / 2, z + kFieldSize / 2); };
        for (int i = 0; i < kTriggers; ++i) {
            engine::Vec3 p = trigger_spot(i);
            btRigidBody* t = body(0, shape<btBoxShape>(btVector3(2, 1.5f, 2)),
                                  btTransform(btQuaternion::getIdentity(), btVector3(p.x, h_at(p.x, p.z) + p.y, p.z)), 16, 1 | 4);
            t->setCollisionFlags(t->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        // Tractor 0 and its car.
        float g0 = h_at(0, 0) + 0.5f;
        btRigidBody* t0 = boxed(3500, btVector3(0.8f, 0.55f, 1.9f), btVector3(0, 1.45f, 0), btVector3(0, 0.6f, 0.1f), btVector3(0, g0, 0));
        vehicle(t0, 3500, btVector3(0, 0.6f, 0.1f), {{-0.9f, 0.55f, 1.4f, 0.55f}, {0.9f, 0.55f, 1.4f, 0.55f}, {-0.95f, 0.8f, -1.2f, 0.8f}, {0.95f, 0.8f, -1.2f, 0.8f}},
                3000, 28, true);
        btRigidBody* car = boxed(1200, btVector3(0.85f, 0.5f, 2.0f), btVector3(0, 0.9f, 0), btVector3(0, 0.45f, 0), btVector3(0, g0, -4.9f));
        vehicle(car, 1200, btVector3(0, 0.45f, 0), {{-0.75f, 0.35f, 1.35f, 0.35f}, {0.75f, 0.35f, 1.35f, 0.35f}, {-0.75f, 0.35f, -1.35f, 0.35f}, {0.75f, 0.35f, -1.35f, 0.35f}},
                0, 0, false);
        joint(t0, car, btVector3(0, g0 + 0.8f, -2.3f));
        // Tractor 2, its trailer and the cargo.
        float g1 = h_at(kSecondX, 0) + 0.5f;
        btRigidBody* t1 = boxed(5000, btVector3(0.8f, 0.55f, 1.9f), btVector3(0, 1.45f, 0), btVector3(0, 0.6f, 0.1f), btVector3(kSecondX, g1, 0));
        vehicle(t1, 5000, btVector3(0, 0.6f, 0.1f), {{-0.9f, 0.55f, 1.4f, 0.55f}, {0.9f, 0.55f, 1.4f, 0.55f}, {-0.95f, 0.8f, -1.2f, 0.8f}, {0.95f, 0.8f, -1.2f, 0.8f}},
                4500, 40, true);
        btRigidBody* tr = boxed(900, btVector3(1.0f, 0.1f, 1.6f), btVector3(0, 0.85f, 0), btVector3(0, 0.6f, 0), btVector3(kSecondX, g1, -4.9f));
        // The tailgate and the headboard, like the engine's trailer.
        auto* bed = static_cast<btCompoundShape*>(tr->getCollisionShape());
        bed->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.025f - 0.6f, -1.56f)),
                           shape<btBoxShape>(btVector3(1.0f, 0.075f, 0.04f)));
        bed->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.2f - 0.6f, 1.56f)),
                           shape<btBoxShape>(btVector3(1.0f, 0.25f, 0.04f)));
        world.updateSingleAabb(tr);
        vehicle(tr, 900, btVector3(0, 0.6f, 0), {{-1.1f, 0.45f, -0.3f, 0.45f}, {1.1f, 0.45f, -0.3f, 0.45f}}, 0, 0, false);
        joint(t1, tr, btVector3(kSecondX, g1 + 0.8f, -2.3f));
        for (int i = 0; i < 6; ++i) {
            btVector3 at(kSecondX + (i % 2 ? 0.45f : -0.45f), g1 + 0.95f + 0.05f, -4.9f + 1.0f - float(i / 2) * 0.7f);
            btRigidBody* b = boxed(60, btVector3(0.3f, 0.3f, 0.3f), btVector3(0, 0.3f, 0), btVector3(0, 0, 0), at);
            b->setFriction(0.7f);
        }
    }

    void drive(long step) {
        for (Vehicle& v : vehicles) {
            float kmh = v.v->getCurrentSpeedKmHour();
            float engine = v.player ? kThrottle * std::clamp((v.max_kmh - kmh) / 2.0f, 0.0f, 1.0f) : 0;
            float grip = 1.2f * 9.81f / float(v.v->getRigidBody()->getInvMass());
            for (int i = 0; i < v.v->getNumWheels(); ++i) {
                const btWheelInfo& w = v.v->getWheelInfo(i);
                if (v.player && w.m_bIsFrontWheel) v.v->setSteeringValue(steer_at(step) * 35.0f * 3.14159265f / 180.0f, i);
                float f = std::clamp(engine * v.torque * 2.0f / w.m_wheelsRadius, -grip, grip);
                v.v->applyEngineForce(f / float(v.v->getNumWheels()), i);
                v.v->setBrake(v.player ? 0 : 0.01f * 6000 / w.m_wheelsRadius * kStep, i);
            }
        }
    }
};

double run_bare() {
    Bare bare;
    double t0 = cpu_seconds();
    for (long s = 0; s < kSteps; ++s) {
        bare.drive(s);
        bare.world.stepSimulation(btScalar(kStep), 0, btScalar(kStep));
    }
    return cpu_seconds() - t0;
}

void PhysicsField(benchmark::State& state) {
    double engine_s = 0, bare_s = 0;
    for (auto _ : state) {
        engine_s = run_engine();
        bare_s = run_bare();
    }
    double engine_rate = double(kSteps) / engine_s, bare_rate = double(kSteps) / bare_s;
    state.counters["engine_steps_per_s"] = engine_rate;
    state.counters["engine_x_real_time"] = engine_rate * kStep;
    state.counters["bare_steps_per_s"] = bare_rate;
    state.counters["bare_x_real_time"] = bare_rate * kStep;
    state.counters["engine_vs_bare"] = engine_rate / bare_rate;
    std::printf("physics field, %ld steps of %.2f s, thread CPU time: engine %.0f steps/s (%.0f x real time), bare Bullet %.0f steps/s "
                "(%.0f x real time), engine / bare = %.2f\n",
                kSteps, kStep, engine_rate, engine_rate * kStep, bare_rate, bare_rate * kStep, engine_rate / bare_rate);
}

BENCHMARK(PhysicsField)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
