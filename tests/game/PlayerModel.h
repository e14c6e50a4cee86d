#pragma once
// A player model: plays a level as a person at the keyboard does, through the
// same input path as the window's keys. It looks every 0.25 s; between looks
// it only lets go of the keys whose pulse is over. It holds Up, steers with
// Left / Right in pulses of at least 0.1 s (held on through the next look for
// a sharp turn), and before each corner eases off to its corner speed (held
// with a load on until the trailer is in line behind it again): Up let
// go, then Down, and Space when far too fast. In a parking zone it stops and
// waits; stuck or with the point close behind it, it backs out; on foot it
// walks to the marker with the arrows.
#include <string>

#include "missions/RunOutcome.h"

namespace tractor_test {

struct DriverStyle {
    float corner_kmh = 18;  // the speed it takes corners at
    bool reckless = false;  // full throttle everywhere, corners too
    bool bot = false;       // the game's bot drives instead, for comparison
};

struct PlayerRun {
    int level = 0, car = 0;
    bool started = false;  // the scenes loaded and a mission controller runs
    RunOutcome::Result result = RunOutcome::Result::Open;
    RunOutcome::Reason reason = RunOutcome::Reason::None;
    double used = 0;  // seconds of the countdown used
    int limit = 0;
    bool won() const { return result == RunOutcome::Result::Completed; }
    // Lost because a load fell or left the bed (not the clock, not water).
    bool lost_load() const {
        return reason == RunOutcome::Reason::CargoFell || reason == RunOutcome::Reason::CargoDropped;
    }
    std::string result_text() const;  // "won", "TIME UP", "LOAD FELL", ...
};

// One run of `level` with tractor `car` from a fresh engine, until the run is
// decided or the limit has passed by 15 s.
PlayerRun play_as_player(int level, int car, DriverStyle style);

// Careful: corners at up to 18 km/h.
inline DriverStyle careful_driver() { return {}; }
// Reckless: full throttle everywhere.
inline DriverStyle reckless_driver() { return {0, true}; }
inline DriverStyle bot_driver() { return {0, false, true}; }

// The levels where the load is on the bed from the start and must stay there
// to win: the odd cargo levels from 5 on.
inline bool carries_from_start(int level) { return level >= 5 && level % 2 == 1; }

}  // namespace tractor_test
