/*
 * Steps that work only on what the caller passes in and keep no state of their own; counters,
 * tables and camera positions stay with the mission behaviour. Table lookups by a level number go
 * through table_entry, so a number out of range costs one log line and the step is skipped.
 */
#include "missions/MissionSteps.h"

#include <algorithm>
#include <cmath>

#include "content/ObjectNames.h"
#include "platform/app/App.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animation.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"

namespace missions {

using engine::GameObject;
using engine::Ref;

void set_entry_active(std::vector<Ref<GameObject>>& table, int index, const char* table_name, bool on) {
    if (auto* entry = table_entry(table, index, table_name)) (*entry)->set_active(on);
}

void deactivate_up_to(std::vector<Ref<GameObject>>& table, int last, const char* table_name) {
    if (last < 0) return;
    // Clamped to the table: with three entries and last = 5, entries 0 to 2 are switched off and
    // the call after the loop logs that entry 5 does not exist.
    const int n = std::min(last + 1, static_cast<int>(table.size()));
    for (int k = 0; k < n; ++k) table[k]->set_active(false);
    // Called for its error line alone; the null it returns is not needed.
    if (last >= static_cast<int>(table.size())) table_entry(table, last, table_name);
}

void take_pose(GameObject& self, std::vector<Ref<GameObject>>& table, int index, const char* table_name) {
    auto* entry = table_entry(table, index, table_name);
    // Without an entry the object keeps the pose it has.
    if (!entry) return;
    GameObject& pose = **entry;
    self.set_position(pose.position());
    self.set_rotation(pose.rotation());
}

void freeze_body(GameObject& obj) {
    auto* body = obj.get_component<engine::RigidBody>();
    if (!body) {
        engine::log::error(obj.name() + " has no rigid body to freeze");
        return;
    }
    body->set_kinematic(true);
    body->freeze_all();
}

std::string progress_text(int counter, int count) {
    return std::to_string(counter) + " / " + std::to_string(count);
}

void face_target(const Ref<GameObject>& arrow, const Ref<GameObject>& target) {
    GameObject* a = arrow.get();
    GameObject* t = target.get();
    if (a && t) a->look_at(t->position());
}

// 0.1f widened to double is about 0.1000000015, just over six frames of 1/60 s. Scaling to
// microseconds, rounding and dividing back gives the double nearest 0.1.
double wait_of(float seconds) { return std::round(static_cast<double>(seconds) * 1e6) / 1e6; }

void enable_animation(GameObject* obj, const char* what) {
    auto* anim = obj ? obj->get_component<engine::Animation>() : nullptr;
    if (!anim) {
        engine::log::error(std::string(what) + " has no animation to enable");
        return;
    }
    anim->set_enabled(true);
}

void cycle_cameras(int& cam, const engine::Ref<engine::GameObject>& drive,
                   const engine::Ref<engine::GameObject>& camera1,
                   const engine::Ref<engine::GameObject>& camera2) {
    // The position moves on before the switch, which works from the old value. Three presses from
    // 0 go to 1, 2 and back to 0, where case 2 overrides the 3 just stored. Each case switches off
    // the camera shown until now and switches on the next.
    const int was = cam++;
    switch (was) {
        case 0:
            drive->set_active(false);
            camera1->set_active(true);
            break;
        case 1:
            camera1->set_active(false);
            camera2->set_active(true);
            break;
        case 2:
            drive->set_active(true);
            camera2->set_active(false);
            cam = 0;
            break;
        default:
            break;
    }
}

bool gather_points(const engine::Component& who, engine::Ref<engine::GameObject>& cps, int& total, int& count,
                   std::vector<engine::Ref<engine::GameObject>>& points) {
    engine::GameObject* root = engine::find_object(ObjectNames::kCheckPoints);
    // Returns before any output is written, so the caller's values stay as they were when the root
    // is not found.
    if (!root) {
        engine::log::error(who.object().where() + ": " + who.type_name() + ": no object named CheckPoints");
        return false;
    }
    cps = root->ref();
    total = root->child_count();
    count = total;
    engine::log::info("chechpointCount " + std::to_string(count));
    // Replaces whatever the list held and sizes it to the child count, so each index in the loop
    // below is valid.
    points.assign(total, engine::Ref<engine::GameObject>());
    for (int k = 0; k < total; ++k) points[k] = root->child(k)->ref();
    return true;
}

void draw_day_or_night(const std::shared_ptr<engine::Material>& night,
                       const std::shared_ptr<engine::Material>& day, engine::Color night_colour,
                       engine::Color day_colour, const engine::Ref<engine::GameObject>& rain) {
    auto& render = engine::render::settings();
    // The upper bound is left out of the draw, so 3 never comes up and the odds are even.
    if (engine::app::random_range(1, 3) == 1) {
        render.skybox = night;
        render.ambient = night_colour;
        rain->set_active(true);
    } else {
        // Day does not touch the rain, which keeps the state the scene gave it.
        render.skybox = day;
        render.ambient = day_colour;
    }
}

}  // namespace missions
