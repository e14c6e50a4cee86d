/*
 * Keeps the best result of a level and mission kind as two integers in the settings store, and
 * sums the stars for display. A finished run goes through keep(), which reads the kept result,
 * compares and writes both values or neither. The totals read the store afresh at each call.
 */
#include "progress/LevelRecord.h"

#include <algorithm>

#include "content/Content.h"
#include "platform/settings/Settings.h"
#include "progress/SavedProgress.h"

namespace LevelRecord {

namespace {
// The totals loop over this list and max_total() counts it, so a new kind must be added here too.
constexpr Kind kKinds[] = {Kind::Checkpoint, Kind::Cargo};
int level_total() { return content::level_count(); }

std::string prefix(Kind kind) { return kind == Kind::Cargo ? "Cargo" : ""; }
}  // namespace

// Ten levels would give 10 * 2 * 3 = 60.
int max_total() { return level_total() * static_cast<int>(std::size(kKinds)) * kMaxStars; }

std::string stars_key(Kind kind, int level) { return prefix(kind) + "Stars" + std::to_string(level); }
std::string best_key(Kind kind, int level) { return prefix(kind) + "Best" + std::to_string(level); }

std::string star_row(int stars) {
    std::string row;
    for (int k = 0; k < kMaxStars; ++k) row += k < stars ? "\u2605" : "\u2606";
    return row;
}

// With equal stars and equal seconds the kept run stays.
bool better(Result run, Result kept) {
    if (run.seconds <= 0) return false;
    if (kept.seconds <= 0) return true;
    if (run.stars != kept.stars) return run.stars > kept.stars;
    return run.seconds < kept.seconds;
}

Result kept(Kind kind, int level) {
    return {engine::settings::get_int(stars_key(kind, level)),
            engine::settings::get_int(best_key(kind, level))};
}

bool keep(Kind kind, int level, Result run) {
    if (!better(run, kept(kind, level))) return false;
    engine::settings::set_int(stars_key(kind, level), std::clamp(run.stars, 0, kMaxStars));
    engine::settings::set_int(best_key(kind, level), run.seconds);
    return true;
}

int best_stars(int level) {
    int best = 0;
    for (Kind kind : kKinds) best = std::max(best, kept(kind, level).stars);
    // Clamped on reading as well, since the store may hold a number outside the range.
    return std::clamp(best, 0, kMaxStars);
}

// A level with 2 checkpoint stars and 3 cargo stars adds 5 here, while best_stars() gives 3.
int star_total() {
    int total = 0;
    for (int level = 0; level < level_total(); ++level)
        for (Kind kind : kKinds) total += std::clamp(kept(kind, level).stars, 0, kMaxStars);
    return total;
}

}  // namespace LevelRecord
