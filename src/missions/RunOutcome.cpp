/*
 * Holds one record for the running scene and lets only the first decision stand. The accessors go
 * through record(), which starts afresh when the scene's serial changes, so no caller has to reset
 * anything. Before the decision, controllers feed in the countdown and the mission kind; decide()
 * then freezes the countdown, and keep_record() and the panel texts read from it. The ending's
 * scale and volume are stored beside the engine's, so restore_ending() can put them back.
 */
#include "missions/RunOutcome.h"

#include <algorithm>

#include "missions/Haptics.h"
#include "platform/audio/Audio.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "progress/SavedProgress.h"

namespace RunOutcome {

namespace {

struct Record {
    uint64_t scene = 0;
    Result result = Result::Open;
    Reason reason = Reason::None;
    int limit = 0;
    int left = 0;
    double scale = 1;
    float volume = 1;
    LevelRecord::Kind kind = LevelRecord::Kind::Checkpoint;
    bool kept = false;
    bool improved = false;
    // Negative means not started, so a start at game time 0 still counts as one.
    double started_at = -1;
};

void (*decision_listener)() = nullptr;

uint64_t running_scene() {
    return engine::World::has_current() ? engine::World::current().scene().serial() : 0;
}

// The record of the running scene, fresh when the scene changed.
Record& record() {
    static Record r;
    const uint64_t now = running_scene();
    // Naming just the scene puts the other fields back to their defaults. Without a current world
    // the serial is 0.
    if (r.scene != now) r = Record{now};
    return r;
}

int seconds_used(const Record& r) { return std::max(r.limit - r.left, 1); }

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + string.
std::string two_digits(int n) {
    std::string s = n < 10 ? "0" : "";
    s += std::to_string(n);
    return s;
}

// 65 seconds gives "1:05"; the minutes are not padded.
std::string clock_text(int seconds) { return std::to_string(seconds / 60) + ":" + two_digits(seconds % 60); }

}  // namespace

bool decide(Result result, Reason reason) {
    Record& r = record();
    // Claiming with Open is refused as well, so a run cannot be put back to undecided.
    if (r.result != Result::Open || result == Result::Open) return false;
    r.result = result;
    r.reason = reason;
    r.scale = 1;
    // Taken at the decision, so restore_ending() has a volume to return to even when mute() is not
    // called.
    r.volume = SavedProgress::sound();
    Haptics::outcome(result, reason);
    // Comes after the record is filled, so a listener that asks for the result, reason or
    // countdown gets the decided values.
    if (decision_listener) decision_listener();
    return true;
}

void set_decision_listener(void (*listener)()) { decision_listener = listener; }

bool decided() { return record().result != Result::Open; }
Result result() { return record().result; }
Reason reason() { return record().reason; }

void mark_started() {
    Record& r = record();
    if (r.started_at < 0) r.started_at = engine::time::game_time();
}

double started_at() { return record().started_at; }

void track_countdown(int limit, int left) {
    Record& r = record();
    if (r.result != Result::Open) return;
    r.limit = limit;
    r.left = left;
}

int time_limit() { return record().limit; }
int time_left() { return record().left; }

int stars() {
    const Record& r = record();
    // Multiplying avoids the rounding of a halved or quartered limit. With a limit of 90, 45 left
    // gives 3 stars, 44 gives 2, 23 gives 2 (92 >= 90) and 22 gives 1 (88 < 90).
    if (r.limit <= 0 || r.left * 2 >= r.limit) return 3;
    return r.left * 4 >= r.limit ? 2 : 1;
}

void set_kind(LevelRecord::Kind kind) { record().kind = kind; }
LevelRecord::Kind kind() { return record().kind; }

void keep_record() {
    Record& r = record();
    if (r.result != Result::Completed || r.kept) return;
    // Marks the run as offered, so a repeated call cannot compare it with its own record and clear
    // `improved`.
    r.kept = true;
    r.improved = LevelRecord::keep(r.kind, SavedProgress::level(), {stars(), seconds_used(r)});
}

bool record_improved() { return record().improved; }

void set_ending_scale(double scale) {
    record().scale = scale;
    engine::time::set_scale(scale);
}

void mute() {
    record().volume = 0;
    engine::audio::set_volume(0);
}

bool restore_ending() {
    const Record& r = record();
    if (r.result == Result::Open) return false;
    engine::time::set_scale(r.scale);
    engine::audio::set_volume(r.volume);
    return true;
}

std::string failure_text() {
    if (result() != Result::Failed) return "";
    switch (reason()) {
        case Reason::Water:
            return "YOU DROVE INTO THE WATER";
        case Reason::TimeUp:
            return "TIME IS UP";
        case Reason::CargoFell:
            return "THE CARGO FELL OFF";
        case Reason::CargoDropped:
            return "YOU DROPPED THE CARGO";
        case Reason::None:
            break;
    }
    return "MISSION FAILED";
}

std::string stars_text() {
    if (result() != Result::Completed) return "";
    return LevelRecord::star_row(stars());
}

std::string time_text() {
    const Record& r = record();
    if (r.result != Result::Completed || r.limit <= 0) return "";
    return "TIME USED " + clock_text(r.limit - r.left) + " OF " + clock_text(r.limit);
}

std::string new_best_text() {
    const Record& r = record();
    // Set by keep_record() alone, so the text is empty until the run has been offered.
    if (!r.improved) return "";
    return "NEW BEST " + clock_text(seconds_used(r));
}

}  // namespace RunOutcome
