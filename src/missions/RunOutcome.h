#pragma once
// One outcome per run. The first completion or failure of a gameplay scene
// decides the run; every later ending trigger of that scene is refused, so a
// run never shows two panels, calls two interstitials or unlocks after a
// failure. The record belongs to the scene that made it: a newly loaded
// scene starts undecided. It also keeps what the result panels show (why the
// run failed, the countdown at the deciding moment) and the ending's own
// time scale and volume, which a resume from the pause menu returns to.
#include <string>

#include "progress/LevelRecord.h"

namespace RunOutcome {

enum class Result { Open, Completed, Failed };
enum class Reason { None, Water, TimeUp, CargoFell, CargoDropped };

// Claims the running scene's run. True for the first claim only.
bool decide(Result result, Reason reason = Reason::None);
bool decided();
// Called inside the frame that decides a run, as it is decided, before any
// panel shows it (the replay recorder keeps the run here). Null: none.
void set_decision_listener(void (*listener)());
Result result();
Reason reason();

// The moment the player closed the mission's instructions (START): the run's
// drive begins there, and the ghost and the kept pose track count from it.
// The first call of a run counts; started_at() is negative until then.
void mark_started();
double started_at();

// The countdown as its controller runs it: the level's limit and the whole
// seconds left. Ignored once the run is decided, so the deciding moment stays.
void track_countdown(int limit, int left);
int time_limit();
int time_left();
// 3 with half the limit or more left, 2 with a quarter or more, else 1
// (3 on a level without a limit).
int stars();

// The kind of mission the scene's controller runs (checkpoint until told).
void set_kind(LevelRecord::Kind kind);
LevelRecord::Kind kind();
// Once per completed run, before its panel shows: offers the run (its stars
// and the whole seconds used, at least 1) to the level's record. Nothing for
// an open or failed run.
void keep_record();
// Whether this run improved the level's record (false until kept).
bool record_improved();

// The time scale a decided run ends at: not 0, so the frame loop and the
// physics keep ticking under the result panel. A dropped cargo ends faster.
inline constexpr double kEndingScale = 0.0001;
inline constexpr double kCargoDropScale = 0.001;

// The ending's own state: these set the engine's scale or volume and keep it
// as the ending's. A run decides at scale 1 with the stored sound volume.
void set_ending_scale(double scale);
void mute();
// Puts the ending's scale and volume back. False (nothing done) while open.
bool restore_ending();

// "YOU DROVE INTO THE WATER", "TIME IS UP", ... ("" while not failed).
std::string failure_text();
// For the result panel ("" while not completed): three stars, filled as
// stars() says, and "TIME USED 0:42 OF 1:30" ("" on a level without a limit).
std::string stars_text();
std::string time_text();
// "NEW BEST 0:42" when the run improved the record, else "".
std::string new_best_text();

}  // namespace RunOutcome
