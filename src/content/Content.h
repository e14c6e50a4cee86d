#pragma once
// The game's content table (data/levels.json) as the code sees it: the
// counts, unlock thresholds and per-level facts that would otherwise be
// constants. The scenes carry the rest, written from the same table. The
// build makes the rows from the table; a level or tractor outside it reads as
// the answers below say.
namespace content {

struct Level {
    bool tows;   // the starter tractor pulls a car
    int group;   // the cargo runs' mission group
    int number;  // what SetLevelNumber maps the level to
    bool has_camera;
    float camera_distance;
    float camera_height;
    float engine_torque;  // 0: the preset's
};

struct Tractor {
    int unlock;  // levels won before the picker lets it start
    float mass;
    float engine_torque;
    float max_speed_kmh;
};

int level_count();
int tractor_count();
// The highest level and tractor numbers.
int last_level();
int last_car();

// Null outside the table.
const Level* level(int number);
const Tractor* tractor(int number);

// Whether tractor `car` is locked while "MissionCheck" is `frontier`; the
// first tractor and numbers outside the table never are.
bool tractor_locked(int car, int frontier);
// The entry of the level's car among the towing levels' cars; -1 when it tows none.
int tow_index(int number);
// The cargo runs' mission group; levels past the last take the last one's.
int mission_group(int number);

struct CameraTuning {
    float distance;
    float height;
};
// The level's driving camera; the four levels past the last repeat the last
// four's. False where the scene's camera stays.
bool camera_tuning(int number, CameraTuning& out);

}  // namespace content
