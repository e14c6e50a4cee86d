// Headless physics of a gameplay-like field: a 256 x 256 heightfield, a tractor
// towing a car, a second tractor pulling a cargo trailer with 6 loose boxes,
// and 40 trigger volumes, for 60 000 fixed steps. The same field is then
// stepped by a bare Bullet loop with no engine around it, the limit the
// engine is measured against. Goals: 1 000 x real time, and the engine's loop
// at 0.8 of the bare loop or better. Then the same field with 1, 5, 10 and 20
// crates in one layer on the trailer, driven on a gentle route that
// keeps them on the bed, each beside its bare loop with the same loads resting
// on the same bed, to show how the cost of carried cargo grows with the loads.
// The bare loop of a cargo run drives with the wheel commands the engine gave
// on the same route (steering, engine force and brake of every wheel, every
// step), taken from an untimed engine run: a bare loop of its own would drive
// faster and steer harder than the engine lets a player, and throw the loads
// off. A figure whose loads did not all stay on the bed is flagged.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/assets/Terrain.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsService.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/vehicle/CargoBed.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFactory.h"
#include "platform/vehicle/VehicleRig.h"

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

// The scripted drives: weaving circles over the hills, never far from the
// middle, or slow wide circles set off gently, for loads on a trailer's bed.
struct Route {
    float throttle, steer, weave, weave_rate;
    float ramp_seconds;    // throttle and steering eased in from a standstill
    float cruise_kmh = 0;  // above it the driver lets go of the throttle (0: never)
    float ease(long step) const {
        return ramp_seconds > 0 ? std::min(1.0f, float(double(step) * kStep) / ramp_seconds) : 1.0f;
    }
    float throttle_at(long step) const { return throttle * ease(step); }
    float steer_at(long step) const {
        return ease(step) * (steer + weave * float(std::sin(double(step) * kStep * double(weave_rate))));
    }
};
constexpr Route kWeaving{0.6f, 0.5f, 0.25f, 0.15f, 0};
// Circling away from the first tractor, at a careful driver's 15 km/h.
constexpr Route kGentle{0.15f, -0.16f, 0.0f, 0.0f, 10.0f, 15.0f};

engine::Vec3 trigger_spot(int i) {
    float a = float(i) * 0.61f;
    float r = 6.0f + float(i % 10) * 3.0f;
    return engine::Vec3((i % 2 ? kSecondX : 0.0f) + r * std::cos(a), 1.0f, r * std::sin(a));
}

// ---- the engine -----------------------------------------------------------

constexpr int kFieldLoads = 6;
constexpr long kCargoSteps = 10000;
constexpr int kSettleSteps = 150;  // before loading a trailer, standing still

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
    engine::GameObject* b =
        build_tractor("Tractor2", 2, engine::Vec3(kSecondX, t->height_at(kSecondX, 0) + 0.5f, 0));
    build_cargo_trailer("Trailer", *b);
}

// Crates of 45 cm, up to 24 in one layer on the trailer's bed as it stands
// now (four across, six along, a few centimetres apart): stacked crates
// topple off a moving bed on their own, whatever carries them.
constexpr float kCrate = 0.45f, kCrateMass = 30.0f, kCrateSpacing = 0.48f;

void load_trailer(engine::World& w, int loads) {
    engine::GameObject* trailer = w.find("Trailer");
    for (int i = 0; trailer && i < loads && i < 24; ++i) {
        engine::Vec3 at = engine::vehicle::trailer_bed_point(kCrateSpacing * (float(i % 4) - 1.5f),
                                                             kCrateSpacing * (2.5f - float(i / 4)));
        engine::vehicle::build_cargo("Box" + std::to_string(i),
                                     trailer->transform_point(at + engine::Vec3(0, 0.05f, 0)),
                                     engine::Vec3(kCrate), kCrateMass);
    }
}

// The field with its loads: on a trailer just built (it settles with them on
// it), or on one that has settled on the ground first, standing still, so
// the loads are placed on a bed at rest.
void build_loaded_field(engine::Engine& eng, int loads, const Route& route) {
    build_field(eng.world());
    if (route.ramp_seconds > 0)
        for (int s = 0; s < kSettleSteps; ++s) eng.step_frame(kStep);
    load_trailer(eng.world(), loads);
}

// Loads on the trailer's bed now (their objects' poses).
int loads_on_bed(engine::World& w, int loads) {
    engine::GameObject* trailer = w.find("Trailer");
    const engine::Vec3 bed = engine::vehicle::trailer_bed_point(0, 0);
    int on = 0;
    for (int i = 0; trailer && i < loads; ++i)
        if (engine::GameObject* box = w.find("Box" + std::to_string(i))) {
            engine::Vec3 p = trailer->inverse_transform_point(box->position());
            on += std::fabs(p.x) <= 1.0f && std::fabs(p.z) <= 1.6f && p.y > bed.y - 0.15f && p.y < bed.y + 3;
        }
    return on;
}

struct Run {
    double seconds = 0;
    int on_bed = 0;
    double riding = 0, awake = 0;  // a recording run's: share of load-steps riding, bodies awake a step
};

// Bodies the world keeps awake: dynamic ones not asleep and moving kinematic
// ones (riding loads, carried triggers).
int awake_bodies() {
    const btCollisionObjectArray& all = engine::physics::bullet_world()->dynamics().getCollisionObjectArray();
    int n = 0;
    for (int i = 0; i < all.size(); ++i)
        n += all[i]->isActive() && (!all[i]->isStaticObject() || all[i]->isKinematicObject());
    return n;
}

// The field's raycast vehicles, in the order the world keeps them.
std::vector<btRaycastVehicle*> raycast_vehicles(engine::World& w) {
    std::vector<btRaycastVehicle*> out;
    for (auto* vc : w.active_components<engine::VehicleController>())
        if (btRaycastVehicle* v = vc->rig() ? vc->rig()->raycast_vehicle() : nullptr) out.push_back(v);
    return out;
}

// Every wheel's steering, engine force and brake, vehicle by vehicle, step by step.
using WheelCommands = std::vector<btScalar>;

void note_wheels(engine::World& w, WheelCommands& out) {
    for (btRaycastVehicle* v : raycast_vehicles(w))
        for (int i = 0; i < v->getNumWheels(); ++i) {
            const btWheelInfo& wheel = v->getWheelInfo(i);
            out.insert(out.end(), {wheel.m_steering, wheel.m_engineForce, wheel.m_brake});
        }
}

// With `record`, the wheel commands the vehicles stepped with are kept (the
// bare loop's route) and the loads riding and bodies awake are counted; such
// a run is not timed for a figure.
Run run_engine(int loads, long steps, const Route& route, WheelCommands* record = nullptr) {
    engine::EngineOptions o;
    o.log_to_stderr = false;
    engine::Engine eng(o);
    eng.add_service(engine::make_physics_service());
    engine::time::set_fixed_delta(kStep);
    build_loaded_field(eng, loads, route);
    engine::GameObject* trailer = eng.world().find("Trailer");
    const engine::CargoBed* bed = trailer ? trailer->get_component<engine::CargoBed>() : nullptr;
    engine::GameObject* puller = eng.world().find("Tractor2");
    const engine::VehicleController* cruising =
        route.cruise_kmh > 0 && puller ? puller->get_component<engine::VehicleController>() : nullptr;
    Run run;
    double t0 = cpu_seconds();
    for (long s = 0; s < steps; ++s) {
        engine::vehicle::DriveInput in;
        in.throttle = cruising && cruising->speed_kmh() > route.cruise_kmh ? 0 : route.throttle_at(s);
        in.steer = route.steer_at(s);
        engine::vehicle::set_input(engine::vehicle::InputSource::Script, in);
        eng.step_frame(kStep);  // one fixed step per frame
        if (record) {
            note_wheels(eng.world(), *record);
            run.riding += bed ? bed->riders() : 0;
            run.awake += awake_bodies();
        }
    }
    run.seconds = cpu_seconds() - t0;
    engine::vehicle::clear_input(engine::vehicle::InputSource::Script);
    run.on_bed = loads_on_bed(eng.world(), loads);
    run.riding /= double(std::max(1L, steps) * std::max(1, loads));
    run.awake /= double(std::max(1L, steps));
    return run;
}

// ---- the bare Bullet loop -------------------------------------------------

// The same field, built by the engine and then stepped by Bullet alone: each
// step sets the vehicles' wheel forces and steering directly and steps the
// world, with no engine loop, components, transforms or contact reports.
// Given `commands`, the wheels take those instead of the route's own sums.
Run run_bare(int loads, long steps, const Route& route, const WheelCommands* commands = nullptr) {
    engine::EngineOptions o;
    o.log_to_stderr = false;
    engine::Engine eng(o);
    eng.add_service(engine::make_physics_service());
    engine::time::set_fixed_delta(kStep);
    build_loaded_field(eng, loads, route);
    eng.step_frame(kStep);  // bodies, vehicles and tow joints are built
    eng.step_frame(kStep);
    struct Vehicle {
        btRaycastVehicle* v;
        float wheel_torque, max_kmh, grip;
        bool player;
    };
    std::vector<Vehicle> vehicles;
    for (auto* vc : eng.world().active_components<engine::VehicleController>()) {
        btRaycastVehicle* v = vc->rig() ? vc->rig()->raycast_vehicle() : nullptr;
        if (!v) continue;
        float mass = 1.0f / float(v->getRigidBody()->getInvMass());
        vehicles.push_back({v, vc->engine_torque * vc->gear_ratio, vc->max_speed_kmh,
                            mass * 9.81f * vc->wheel_friction, vc->player});
    }
    btDiscreteDynamicsWorld& world = engine::physics::bullet_world()->dynamics();
    const std::vector<btRaycastVehicle*> replayed = raycast_vehicles(eng.world());
    size_t next = 0;
    double t0 = cpu_seconds();
    for (long s = 0; s < steps; ++s) {
        if (commands) {
            for (btRaycastVehicle* v : replayed)
                for (int i = 0; i < v->getNumWheels() && next + 3 <= commands->size(); ++i, next += 3) {
                    v->setSteeringValue((*commands)[next], i);
                    v->applyEngineForce((*commands)[next + 1], i);
                    v->setBrake((*commands)[next + 2], i);
                }
            world.stepSimulation(btScalar(kStep), 0, btScalar(kStep));
            continue;
        }
        for (Vehicle& v : vehicles) {
            float kmh = v.v->getCurrentSpeedKmHour();
            float share =
                v.player ? route.throttle_at(s) * std::clamp((v.max_kmh - kmh) / 2.0f, 0.0f, 1.0f) : 0;
            for (int i = 0; i < v.v->getNumWheels(); ++i) {
                const btWheelInfo& w = v.v->getWheelInfo(i);
                if (v.player && w.m_bIsFrontWheel)
                    v.v->setSteeringValue(route.steer_at(s) * 35.0f * 3.14159265f / 180.0f, i);
                float f = std::clamp(share * v.wheel_torque / w.m_wheelsRadius, -v.grip, v.grip);
                v.v->applyEngineForce(f / float(v.v->getNumWheels()), i);
                v.v->setBrake(v.player ? 0 : 0.01f * 6000 / w.m_wheelsRadius * float(kStep), i);
            }
        }
        world.stepSimulation(btScalar(kStep), 0, btScalar(kStep));
    }
    const double secs = cpu_seconds() - t0;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i)
        world.getCollisionObjectArray()[i]->activate(true);
    eng.step_frame(kStep);  // the objects take the bodies' poses, for the count
    return {secs, loads_on_bed(eng.world(), loads)};
}

void PhysicsField(benchmark::State& state) {
    // The best of three interleaved runs of each, so a busy machine disturbs the ratio less.
    double engine_s = 1e9, bare_s = 1e9;
    for (auto _ : state)
        for (int round = 0; round < 3; ++round) {
            engine_s = std::min(engine_s, run_engine(kFieldLoads, kSteps, kWeaving).seconds);
            bare_s = std::min(bare_s, run_bare(kFieldLoads, kSteps, kWeaving).seconds);
        }
    double engine_rate = double(kSteps) / engine_s, bare_rate = double(kSteps) / bare_s;
    state.counters["engine_steps_per_s"] = engine_rate;
    state.counters["engine_x_real_time"] = engine_rate * kStep;
    state.counters["bare_steps_per_s"] = bare_rate;
    state.counters["bare_x_real_time"] = bare_rate * kStep;
    state.counters["engine_vs_bare"] = engine_rate / bare_rate;
    std::printf(
        "physics field, %ld steps of %.2f s, thread CPU time: engine %.0f steps/s (%.0f x real time), bare "
        "Bullet %.0f steps/s "
        "(%.0f x real time), engine / bare = %.2f\n",
        kSteps, kStep, engine_rate, engine_rate * kStep, bare_rate, bare_rate * kStep,
        engine_rate / bare_rate);
}

BENCHMARK(PhysicsField)->Iterations(1)->Unit(benchmark::kSecond);

std::vector<double> sorted(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v;
}
double median(const std::vector<double>& v) { return sorted(v)[v.size() / 2]; }

void CargoLoads(benchmark::State& state) {
    const int loads = int(state.range(0));
    std::vector<double> engine_x, bare_x, ratio;
    int engine_fell = 0, bare_fell = 0;  // loads off the bed at the end, worst run
    WheelCommands route;
    const Run recorded = run_engine(loads, kCargoSteps, kGentle, &route);
    for (auto _ : state)
        for (int round = 0; round < 3; ++round) {
            const Run e = run_engine(loads, kCargoSteps, kGentle),
                      b = run_bare(loads, kCargoSteps, kGentle, &route);
            engine_x.push_back(double(kCargoSteps) / e.seconds * kStep);
            bare_x.push_back(double(kCargoSteps) / b.seconds * kStep);
            ratio.push_back(engine_x.back() / bare_x.back());
            engine_fell = std::max(engine_fell, loads - e.on_bed);
            bare_fell = std::max(bare_fell, loads - b.on_bed);
        }
    state.counters["engine_x_real_time"] = median(engine_x);
    state.counters["bare_x_real_time"] = median(bare_x);
    state.counters["engine_vs_bare"] = median(ratio);
    std::printf(
        "cargo carried, %2d loads, %ld steps, min / median / max of 3: engine %.0f / %.0f / %.0f x real "
        "time, bare Bullet %.0f / %.0f / %.0f x, engine / bare %.2f / %.2f / %.2f\n",
        loads, kCargoSteps, sorted(engine_x)[0], median(engine_x), sorted(engine_x)[2], sorted(bare_x)[0],
        median(bare_x), sorted(bare_x)[2], sorted(ratio)[0], median(ratio), sorted(ratio)[2]);
    if (engine_fell || bare_fell)
        std::printf("  FLAGGED: loads off the bed at the end (worst run): engine %d, bare %d of %d\n",
                    engine_fell, bare_fell, loads);
    else
        std::printf("  every load on the bed at the end of every run\n");
    std::printf(
        "  engine (untimed run of the route): loads riding %.1f%% of load-steps, %.1f bodies awake a step\n",
        100 * recorded.riding, recorded.awake);
}

BENCHMARK(CargoLoads)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
