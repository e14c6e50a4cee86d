#pragma once
// The record of every level, per mission kind: the best stars (0..3) and the
// best time (whole seconds used, 0 for none) under "Stars<n>" / "Best<n>"
// (checkpoint missions) and "CargoStars<n>" / "CargoBest<n>" (cargo missions),
// n the level in decimal. Only a better result replaces the kept one.
#include <string>

namespace LevelRecord {

enum class Kind { Checkpoint, Cargo };

struct Result {
    int stars = 0;
    int seconds = 0;  // whole seconds used; 0 means no result
};

// Stars a level can give per kind, and the total the level list counts to.
inline constexpr int kMaxStars = 3;
// "★★☆": `stars` filled of kMaxStars.
std::string star_row(int stars);
int max_total();

std::string stars_key(Kind kind, int level);
std::string best_key(Kind kind, int level);

// Whether `run` should replace `kept`: any result beats none, more stars beat
// fewer, and the same stars beat in less time. A run without a result never
// does.
bool better(Result run, Result kept);

Result kept(Kind kind, int level);
// Stores `run` for the level when it is better than the kept one. Returns
// whether the record improved (what a caller keeping the best run's replay
// asks).
bool keep(Kind kind, int level, Result run);

// The better of the level's two kinds, in stars.
int best_stars(int level);
// Stars kept over every level and both kinds.
int star_total();

}  // namespace LevelRecord
