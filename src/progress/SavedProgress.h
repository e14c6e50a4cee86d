#pragma once
// Saved progress: the keys of the settings store that outlive a run (the
// seven of the game's progress, the player's graphics level and paint), their
// typed readers and writers, and the unlock rules the mission controllers
// apply on completion. A key never written reads 0 / 0.0. Every game folder
// reads and writes the settings store through here only, or through the
// level record beside it (progress/LevelRecord.h).
#include <string>

namespace SavedProgress {

inline const std::string kLevel = "Level";
inline const std::string kMissionCheck = "MissionCheck";
inline const std::string kCarNo = "CarNo";
inline const std::string kSound = "Sound";
inline const std::string kS1 = "S1";
inline const std::string kRemoveAds = "RemoveAds";
inline const std::string kRemoveAD = "RemoveAD";
// The music level, 0..1 under "Sound" (0 is off), and its first-run marker:
// 1 once the menu has stored the first value.
inline const std::string kMusic = "Music";
inline const std::string kM1 = "M1";
inline constexpr float kFirstMusic = 0.6f;
// 0 low, 1 medium, 2 high; absent until the player picks one.
inline const std::string kGraphics = "Graphics";
// The starter tractor's paint: the index of its texture in the picker.
inline const std::string kPaint = "Paint";

// The ghost of the kept best run: 0 (a fresh store) shows it, 1 hides it.
inline const std::string kGhost = "Ghost";

// The minimap: 0 (a fresh store) turns it with the tractor, 1 keeps north up.
inline const std::string kMapNorthUp = "MapNorthUp";

int level();
void set_level(int level);
int mission_check();
void set_mission_check(int value);
int car_no();
void set_car_no(int car);
float sound();
void set_sound(float volume);
int s1();
void set_s1(int value);
float music();
void set_music(float volume);
int m1();
void set_m1(int value);
int remove_ads();
void set_remove_ads(int value);
int remove_ad();
void set_remove_ad(int value);
bool has_graphics();
int graphics();
void set_graphics(int value);
int paint();
void set_paint(int index);
bool ghost_on();
bool map_north_up();
void set_map_north_up(bool on);
void set_ghost_on(bool on);

// Completion unlock rule: when "MissionCheck" equals "Level", store
// "Level" + 1. Returns whether it wrote.
bool apply_unlock_rule();
// The same, and when it wrote, logs the new value followed by
// " is the next mission ".
bool apply_unlock_rule_logged();
// End-point rule: when "MissionCheck" equals "Level" + 1, store "Level" + 2.
// Returns whether it wrote.
bool apply_end_point_rule();

// The log line of a new unlock frontier.
std::string next_mission_line(int mission_check);

}  // namespace SavedProgress
