#pragma once
// Small steps the mission behaviours share: guarded per-level table access,
// freezing the tractor, the progress label, turning the arrow.
#include <algorithm>
#include <string>
#include <vector>

#include "missions/Haptics.h"
#include "platform/assets/Material.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace missions {

// The entry of a per-level table, or null with one error line naming the
// table and the index: a saved number without an entry skips its step.
template <class T>
T* table_entry(std::vector<T>& table, int index, const char* table_name) {
    if (index >= 0 && index < static_cast<int>(table.size())) return &table[index];
    engine::log::error(std::string(table_name) + " has no entry " + std::to_string(index));
    return nullptr;
}

// Switches a table entry's object on or off when the entry exists.
void set_entry_active(std::vector<engine::Ref<engine::GameObject>>& table, int index, const char* table_name,
                      bool on);
// Deactivates entries 0 through last inclusive (none when last is negative).
void deactivate_up_to(std::vector<engine::Ref<engine::GameObject>>& table, int last, const char* table_name);
// Gives `self` the position, then the rotation, of the pose object.
void take_pose(engine::GameObject& self, std::vector<engine::Ref<engine::GameObject>>& table, int index,
               const char* table_name);
// Makes the object's rigid body kinematic and freezes all its positions and rotations.
void freeze_body(engine::GameObject& obj);
// "counter / count".
std::string progress_text(int counter, int count);
// Turns the arrow to face the target when both still exist.
void face_target(const engine::Ref<engine::GameObject>& arrow, const engine::Ref<engine::GameObject>& target);
// Seconds held in a float field as a wait: rounded to microseconds, so 0.1
// waits six frames at 60 frames a second and not seven.
double wait_of(float seconds);
// Enables the Animation component of an object (one error line when there is none).
void enable_animation(engine::GameObject* obj, const char* what);
// Gathers the level's points: the direct children of the active object named
// "CheckPoints", in child order, with the "chechpointCount " log line. False
// (one error line naming `who`) when there is no such object.
bool gather_points(const engine::Component& who, engine::Ref<engine::GameObject>& cps, int& total, int& count,
                   std::vector<engine::Ref<engine::GameObject>>& points);
// The day or night draw of a run: 1 or 2 with equal odds; night sets the night
// sky and ambient colour and switches the rain on, day sets the day sky and colour.
void draw_day_or_night(const std::shared_ptr<engine::Material>& night,
                       const std::shared_ptr<engine::Material>& day, engine::Color night_colour,
                       engine::Color day_colour, const engine::Ref<engine::GameObject>& rain);
// The countdown's label shows the level's limit until the countdown runs.
template <class Controller>
void show_limit(Controller& c) {
    if (c.TimerText) c.TimerText->text = std::to_string(std::max(c.LevelTime, 0));
}
// A plain point reached (its index `i` is within the point list): the point
// sound, the point gone, the counter and its label up, and the next point
// switched on as the arrow's target, or "AllCollected" after the last one.
template <class Controller>
void reach_point(Controller& c, engine::GameObject& point, const char* table_name) {
    c.Source->play_one_shot(c.CpSound);
    Haptics::checkpoint();
    point.destroy();
    ++c.counter;
    c.CheckText->text = progress_text(c.counter, c.count);
    if (auto* reached = c.CheckPoint[c.i].get()) reached->destroy();
    ++c.i;
    if (c.i < c.TotalCheckPoints) {
        if (auto* next = table_entry(c.CheckPoint, c.i, table_name)) {
            c.target = *next;
            (*next)->set_active(true);
        }
    } else {
        engine::log::info("AllCollected");
    }
}
// The camera button: driving camera, camera 1, camera 2, driving camera again.
// `cam` is the position in that cycle; values outside it change nothing more.
void cycle_cameras(int& cam, const engine::Ref<engine::GameObject>& drive,
                   const engine::Ref<engine::GameObject>& camera1,
                   const engine::Ref<engine::GameObject>& camera2);

}  // namespace missions
