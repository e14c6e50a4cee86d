/*
 * Assembles tractors, towed cars, cargo trailers, loads and the on-foot walker out of scene
 * components. Each builder starts from an inactive object, adds or loads its parts, and activates
 * it last. Tractors come from templates in a JSON file, which also supplies the hitch point for
 * both towed builders; the rest is put together in code. A towed object is set behind its tractor
 * while being built, so the tractor must already stand in its pose.
 */
#include "platform/vehicle/VehicleFactory.h"

#include "platform/core/GameFolders.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/World.h"
#include "platform/scenes/TemplateFile.h"
#include "platform/vehicle/CargoBed.h"
#include "platform/vehicle/TowLink.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Walker.h"

namespace engine::vehicle {

namespace {

constexpr float kBedTop = 0.95f;  // trailer bed surface above the ground

std::string tractor_rigs() { return app::rig_folder() + "/tractors.json"; }

// Built inactive and switched on at the end, so every part exists at wake.
GameObject* begin(const std::string& name) {
    GameObject* o = World::current().create(name);
    o->set_active(false);
    return o;
}

void box(GameObject& o, Vec3 size, Vec3 center, float friction = 0.6f) {
    auto* b = o.add_component<BoxCollider>();
    b->size = size;
    b->center = center;
    b->friction = friction;
}

void part(GameObject& parent, const std::string& name, Vec3 size, Vec3 center, float friction) {
    GameObject* p = World::current().create(name, &parent);
    box(*p, size, center, friction);
}

void wheel(GameObject& parent, const std::string& name, Vec3 at, float radius, bool steer, bool drive) {
    GameObject* w = World::current().create(name, &parent);
    w->set_local_position(at);
    auto* wc = w->add_component<WheelCollider>();
    wc->radius = radius;
    wc->suspension_distance = 0.3f;
    wc->steer = steer;
    wc->drive = drive;
}

// With no player input and no torque, the controller still builds the wheel rig in its fixed step
// and applies a slight rolling drag. Its default preset of -1 leaves the mass set by the builder
// alone.
VehicleController* free_rolling(GameObject& o) {
    auto* vc = o.add_component<VehicleController>();
    vc->player = false;
    vc->engine_torque = 0;
    return vc;
}

}  // namespace

// Presets count from 0 but template names from 1, so preset 0 loads "Tractor1". If the template
// fails, the half-built object is destroyed and the caller gets null.
GameObject* build_tractor(const std::string& name, int preset, Vec3 position, float yaw_degrees) {
    GameObject* t = begin(name);
    if (std::string error = build_from_template(*t, tractor_rigs(), "Tractor" + std::to_string(preset + 1));
        !error.empty()) {
        log::error("build_tractor " + name + ": " + error);
        t->destroy();
        return nullptr;
    }
    t->set_pose(position, angle_axis(yaw_degrees, kUp));
    t->set_active(true);
    return t;
}

Vec3 tractor_hitch() {
    Vec3 hitch(0);
    if (std::string error = read_template_vec3(tractor_rigs(), "hitch", hitch); !error.empty())
        log::error("tractor_hitch: " + error);
    return hitch;
}

GameObject* build_towed_car(const std::string& name, GameObject& tractor) {
    GameObject* c = begin(name);
    auto* rb = c->add_component<RigidBody>();
    rb->mass = 1200;
    rb->center_of_mass = Vec3(0, 0.45f, 0);
    box(*c, Vec3(1.7f, 1.0f, 4.0f), Vec3(0, 0.9f, 0));
    free_rolling(*c);
    // Only the front pair is marked as steering: those are the wheels TowLink swings like casters,
    // while the rear axle stays straight and the car trails on it.
    wheel(*c, "WheelFL", Vec3(-0.75f, 0.35f, 1.35f), 0.35f, true, false);
    wheel(*c, "WheelFR", Vec3(0.75f, 0.35f, 1.35f), 0.35f, true, false);
    wheel(*c, "WheelRL", Vec3(-0.75f, 0.35f, -1.35f), 0.35f, false, false);
    wheel(*c, "WheelRR", Vec3(0.75f, 0.35f, -1.35f), 0.35f, false, false);
    auto* link = c->add_component<TowLink>();
    link->tractor = tractor.ref();
    link->hitch = tractor_hitch();
    link->anchor = Vec3(0, 0.8f, 2.6f);
    // Works out the pose from the hitch, the anchor and the tractor's current pose, so all three
    // must be set first.
    link->place_behind(tractor);
    c->set_active(true);
    return c;
}

GameObject* build_cargo_trailer(const std::string& name, GameObject& tractor) {
    GameObject* tr = begin(name);
    auto* rb = tr->add_component<RigidBody>();
    rb->mass = 900;
    rb->center_of_mass = Vec3(0, 0.6f, 0);
    // An open flat bed with a headboard and a low tailgate: cargo rides on
    // friction alone and slides off the sides when the trailer is thrown about.
    box(*tr, Vec3(2.0f, 0.2f, 3.2f), Vec3(0, kBedTop - 0.1f, 0), 0.8f);
    // Half the height is added to the bed top so the board stands on the surface: 0.95 + 0.075.
    // Its outer face, at -1.56 - 0.04 = -1.60, is flush with the end of the 3.2 long bed.
    part(*tr, "Tailgate", Vec3(2.0f, 0.15f, 0.08f), Vec3(0, kBedTop + 0.075f, -1.56f), 0.6f);
    part(*tr, "Headboard", Vec3(2.0f, 0.5f, 0.08f), Vec3(0, kBedTop + 0.25f, 1.56f), 0.6f);
    free_rolling(*tr);
    tr->add_component<CargoBed>();  // loads at rest on the bed ride with it
    // The single axle sits 0.3 behind the centre of mass, so the empty trailer rests about a tenth
    // of its weight on the hitch (0.3 / 2.9) and does not tip backwards.
    wheel(*tr, "WheelL", Vec3(-1.1f, 0.45f, -0.3f), 0.45f, false, false);
    wheel(*tr, "WheelR", Vec3(1.1f, 0.45f, -0.3f), 0.45f, false, false);
    auto* link = tr->add_component<TowLink>();
    link->tractor = tractor.ref();
    link->hitch = tractor_hitch();
    link->anchor = Vec3(0, 0.8f, 2.6f);
    link->steer_front = false;
    link->place_behind(tractor);
    tr->set_active(true);
    return tr;
}

// The point is in the trailer's own frame, so it needs the trailer's transform before it can serve
// as a world position for cargo.
Vec3 trailer_bed_point(float x, float z) { return Vec3(x, kBedTop, z); }

GameObject* build_cargo(const std::string& name, Vec3 position, Vec3 size, float mass) {
    GameObject* c = begin(name);
    c->set_tag("Cargo");
    c->set_position(position);
    auto* rb = c->add_component<RigidBody>();
    rb->mass = mass;
    // Raised by half its height, so the object's position is the middle of the load's underside
    // and can be put right on a surface.
    box(*c, size, Vec3(0, size.y * 0.5f, 0), 0.7f);
    c->set_active(true);
    return c;
}

GameObject* build_walker(const std::string& name, Vec3 position) {
    GameObject* w = begin(name);
    w->set_position(position);
    auto* rb = w->add_component<RigidBody>();
    rb->mass = 70;
    // Keeps contacts from toppling the upright capsule.
    rb->freeze_rotation = true;
    auto* cap = w->add_component<CapsuleCollider>();
    cap->radius = 0.35f;
    cap->height = 1.8f;
    cap->center = Vec3(0, 0.9f, 0);
    cap->friction = 0.0f;
    w->add_component<Walker>();
    w->set_active(true);
    return w;
}

}  // namespace engine::vehicle
