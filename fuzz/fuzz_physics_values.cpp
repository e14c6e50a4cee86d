// A tractor-like body built from a scene whose physical values come from the
// input (wheel radius and travel, masses, sizes, stiffness, torques): either
// the scene is refused with one line naming the field, or the body is
// stepped through a second of physics without a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsService.h"
#include "platform/scenes/SceneLoader.h"

namespace {

engine::Engine& fuzz_engine() {
    static engine::Engine* e = [] {
        engine::EngineOptions o;
        o.headless = true;
        o.log_to_stderr = false;
        auto* eng = new engine::Engine(o);
        eng->add_service(engine::make_physics_service());
        return eng;
    }();
    return *e;
}

// The next value of the input: four bytes as a float, so every exponent,
// sign and edge shows up; the number as JSON writes it.
class Values {
public:
    Values(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    std::string next() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | (pos_ < size_ ? data_[pos_++] : 0);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", double(f));
        return buf;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The values in input order: per wheel its position, radius, travel, grip
// and spring (the front two steer, on a pivoting axle); then the ground's
// size, the body's mass, drag and centre of mass height, its box, and the
// controller's torque, stiffness, friction, roll and the axle's swing.
constexpr int kValues = 4 * 7 + 2 + 3 + 3 + 5;

std::string scene_text(Values& values) {
    std::string n[kValues];
    for (auto& x : n) x = values.next();
    int i = 0;
    auto v = [&] { return n[i++]; };
    std::string wheels;
    for (const char* name : {"FL", "FR", "RL", "RR"}) {
        if (!wheels.empty()) wheels += ",";
        wheels += std::string(R"({"name": ")") + name + R"(", "position": [)" + v();
        wheels += ", " + v();
        wheels += ", " + v();
        wheels += R"(], "components": [{"type": "WheelCollider", "radius": )" + v();
        wheels += R"(, "suspension_distance": )" + v();
        wheels += R"(, "grip": )" + v();
        wheels += R"(, "spring": )" + v();
        wheels += std::string(R"(, "steer": )") + (name[0] == 'F' ? "true" : "false") + "}]}";
    }
    std::string t = R"({"scene": "physics-fuzz", "objects": [
        {"name": "Ground", "position": [0, -1, 0], "components": [{"type": "BoxCollider", "size": [)" +
                    v();
    t += ", 2, " + v();
    t += R"(]}]},
        {"name": "Tractor", "position": [0, 1, 0], "components": [
            {"type": "RigidBody", "mass": )" +
         v();
    t += R"(, "drag": )" + v();
    t += R"(, "center_of_mass": [0, )" + v();
    t += R"(, 0]}, {"type": "BoxCollider", "size": [)" + v();
    t += ", " + v();
    t += ", " + v();
    t += R"(]}, {"type": "VehicleController", "engine_torque": )" + v();
    t += R"(, "suspension_stiffness": )" + v();
    t += R"(, "wheel_friction": )" + v();
    t += R"(, "roll_influence": )" + v();
    t += R"(, "pivot_stop_degrees": )" + v();
    t += R"(, "pivot_front_axle": true}], "children": [)" + wheels + "]}]}";
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& e = fuzz_engine();
    Values values(data, size);
    engine::SceneBuild b = engine::build_scene_from_text(e.world(), scene_text(values), "fuzz.json");
    if (!b.scene) {
        if (b.error.empty() || b.error.find('\n') != std::string::npos) __builtin_trap();
    } else {
        e.world().activate_scene(std::move(b.scene));
        for (int i = 0; i < 60; ++i) e.step_frame(1.0 / 60.0);
    }
    engine::log::clear();
    return 0;
}
