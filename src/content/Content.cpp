/*
 * Answers questions about levels and tractors from two row arrays numbered from 0. The range check
 * sits in level() and tractor(), and the other lookups start from their null result to choose a
 * default.
 */
#include "content/Content.h"

#include <iterator>

#include "content/LevelRows.h"

namespace content {

int level_count() { return static_cast<int>(std::size(rows::kLevels)); }
int tractor_count() { return static_cast<int>(std::size(rows::kTractors)); }
int last_level() { return level_count() - 1; }
int last_car() { return tractor_count() - 1; }

const Level* level(int number) {
    return number >= 0 && number < level_count() ? &rows::kLevels[number] : nullptr;
}

const Tractor* tractor(int number) {
    return number >= 0 && number < tractor_count() ? &rows::kTractors[number] : nullptr;
}

// With unlock 3, a frontier of 2 is locked and 3 is open.
bool tractor_locked(int car, int frontier) {
    const Tractor* row = car > 0 ? tractor(car) : nullptr;
    return row && frontier < row->unlock;
}

int tow_index(int number) {
    const Level* row = level(number);
    if (!row || !row->tows) return -1;
    int index = 0;
    // Counts the towing levels before this one: if levels 0, 2 and 3 tow, level 3 gives 2.
    for (int k = 0; k < number; ++k) index += rows::kLevels[k].tows ? 1 : 0;
    return index;
}

int mission_group(int number) {
    const Level* row = level(number < level_count() ? number : last_level());
    return row ? row->group : 0;
}

bool camera_tuning(int number, CameraTuning& out) {
    constexpr int kRepeat = 4;
    const Level* row = level(number);
    // With 10 levels, 10 to 13 read rows 6 to 9; 14 finds no row and gives false.
    if (!row && number > last_level()) row = level(number - kRepeat);
    if (!row || !row->has_camera) return false;
    out = {row->camera_distance, row->camera_height};
    return true;
}

}  // namespace content
