/*
 * Gives typed access to the saved values and moves the mission frontier when a level is completed.
 * Nothing is cached: a getter reads the settings store and a setter writes to it, so the rules
 * below see the latest values.
 */
#include "progress/SavedProgress.h"

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace SavedProgress {

using engine::settings::get_float;
using engine::settings::get_int;
using engine::settings::set_float;
using engine::settings::set_int;

int level() { return get_int(kLevel); }
void set_level(int level) { set_int(kLevel, level); }
int mission_check() { return get_int(kMissionCheck); }
void set_mission_check(int value) { set_int(kMissionCheck, value); }
int car_no() { return get_int(kCarNo); }
void set_car_no(int car) { set_int(kCarNo, car); }
float sound() { return get_float(kSound); }
void set_sound(float volume) { set_float(kSound, volume); }
int s1() { return get_int(kS1); }
void set_s1(int value) { set_int(kS1, value); }
float music() { return get_float(kMusic); }
void set_music(float volume) { set_float(kMusic, volume); }
int m1() { return get_int(kM1); }
void set_m1(int value) { set_int(kM1, value); }
int remove_ads() { return get_int(kRemoveAds); }
void set_remove_ads(int value) { set_int(kRemoveAds, value); }
int remove_ad() { return get_int(kRemoveAD); }
void set_remove_ad(int value) { set_int(kRemoveAD, value); }
// An unwritten key reads 0, the same as the low level, so a choice not yet made shows just in the
// key's absence.
bool has_graphics() { return engine::settings::has_key(kGraphics); }
int graphics() { return get_int(kGraphics); }
void set_graphics(int value) { set_int(kGraphics, value); }
int paint() { return get_int(kPaint); }
void set_paint(int index) { set_int(kPaint, index); }
bool map_north_up() { return get_int(kMapNorthUp) == 1; }
void set_map_north_up(bool on) { set_int(kMapNorthUp, on ? 1 : 0); }
// Stored inverted, so that a fresh store's 0 means on.
bool ghost_on() { return get_int(kGhost) == 0; }
void set_ghost_on(bool on) { set_int(kGhost, on ? 0 : 1); }

// With Level 3 and MissionCheck 3 it stores 4. Finishing level 3 again finds 4 against 3 and
// writes nothing, so replaying an old level never moves the frontier.
bool apply_unlock_rule() {
    const int frontier = mission_check();
    const int played = level();
    if (frontier != played) return false;
    set_mission_check(played + 1);
    return true;
}

bool apply_unlock_rule_logged() {
    if (!apply_unlock_rule()) return false;
    engine::log::info(next_mission_line(mission_check()));
    return true;
}

// With Level 3 and MissionCheck 4 it stores 5. Called after apply_unlock_rule() on the same level
// it moves the frontier a second step, from 3 to 4 to 5; called before it, with MissionCheck still
// 3, it does nothing.
bool apply_end_point_rule() {
    const int played = level();
    if (mission_check() != played + 1) return false;
    set_mission_check(played + 2);
    return true;
}

std::string next_mission_line(int mission_check) {
    return std::to_string(mission_check) + " is the next mission ";
}

}  // namespace SavedProgress
