#pragma once
// Scenario script commands. A script is one command a line; the runner splits
// a line into tokens (double quotes group, `\n` `\"` `\\` inside quotes) and
// calls the command registered under the first token with the rest.
//
// Player input takes the game's one input path (platform/input/InputPath.h),
// so a script reaches only what a player could:
//   tap REF          a finger's tap at the button's centre. A hidden or
//                    non-interactable button is not tapped; a button that
//                    something covers there (another panel, a full-screen
//                    ad) fails the script, naming what covers it.
//   press REF / release REF   hold and let go of a control (two at once as
//                    two fingers); a covered control is not pressed (a note).
//   key NAME         a key tapped (down and up in one frame).
//   key-down NAME / key-up NAME   a key held and let go (driving keys).
//                    Names are SDL's: Escape, Return, Up, Down, Left, Right,
//                    Space, W, A, S, D, Q, E, C (letter case ignored). A key
//                    drives or taps the button whose KeyShortcut names it,
//                    only when a finger could tap that button; while a
//                    full-screen ad is on screen no key reaches the game.
//
// Other folders add commands from their own .cpp file in src/app (listed in
// src/app/CMakeLists.txt, which already picks up VehicleCommands.cpp and
// AdsCommands.cpp), with a static initialiser:
//
//   void teleport(tractor::ScriptContext& ctx, const tractor::ScriptArgs& a) {
//       if (!ctx.need_args(a, 2, 2, "teleport REF POS")) return;
//       ...
//   }
//   const bool teleport_registered = (tractor::register_script_command("teleport", teleport), true);
//
// A check is registered once with register_script_check("ad", fn) and is then
// usable both as `expect-ad ARGS...` and inside `wait-until ad ARGS... TIMEOUT`;
// it is called once per frame while waited for, so it must not change the game.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/scene/Value.h"

namespace tractor {

using ScriptArgs = std::vector<std::string>;

// What a check found. `expected` and `got` make the failure line
// "FILE:LINE: expected <expected>, got <got>".
struct CheckResult {
    bool ok = false;
    std::string expected;
    std::string got;
};

class ScriptContext {
public:
    ScriptContext(engine::Engine& engine, std::ostream& out) : engine(engine), out_(out) {}

    engine::Engine& engine;
    std::string file;
    int line = 0;
    // Per argument of the command being run: whether it was written in quotes
    // (a quoted "3" is the text 3, not the number).
    std::vector<bool> quoted;

    // An object by REF: "/A/B" path from the scene root (inactive objects too),
    // "#Tag" the first active object with that tag, "@Class.field" or
    // "@Class.field[i]" an object or component reference held by the one active
    // behaviour of that class (or a class-wide field), or a bare name: the
    // active object with that name. Null with `err` set when it names nothing.
    engine::GameObject* resolve_object(const std::string& ref, std::string& err);
    // The one active, enabled behaviour of a registered class (the first in
    // scene order if there are several). Null with `err` set when there is none.
    engine::Component* find_behaviour(const std::string& class_name, std::string& err);
    // Reads "Class.field" or "Class.field[i]": an instance field of the one
    // active behaviour, else a class-wide field. False with `err` set when the
    // class, field, behaviour or index is missing.
    bool read_field(const std::string& field_name, engine::Value& out, std::string& err);

    // Counts a check; a failed one prints FILE:LINE: expected ..., got ...
    void check(bool ok, const std::string& expected, const std::string& got);
    void check(const CheckResult& r) { check(r.ok, r.expected, r.got); }
    // Counts a failure and prints FILE:LINE: message.
    void fail(const std::string& message);
    // Prints FILE:LINE: message without counting anything.
    void note(const std::string& message);
    // False (with a usage failure) unless min <= args.size() <= max.
    bool need_args(const ScriptArgs& args, size_t min, size_t max, const std::string& usage);

    // The real game loop, 1/60 s frames; all stop early when the game quits.
    void run_frames(long n);
    // Steps frames until done() holds (checked before each frame and after the
    // last) or `timeout_real_seconds` of unscaled time passed. True when done.
    bool run_until(const std::function<bool()>& done, double timeout_real_seconds);
    // Steps frames until `s` seconds of scaled game time passed.
    void wait_game_seconds(double s);
    void wait_real_seconds(double s);

    // Log lines since the script started or the last `mark`.
    std::vector<std::string> log_since_mark() const;
    void mark_log();

    int passed() const { return passed_; }
    int failed() const { return failed_; }
    std::ostream& out() { return out_; }

private:
    std::ostream& out_;
    int passed_ = 0;
    int failed_ = 0;
    size_t mark_ = 0;  // position in the whole log (see log::dropped_count)
};

using ScriptCommand = std::function<void(ScriptContext&, const ScriptArgs& args)>;
using ScriptCheck = std::function<CheckResult(ScriptContext&, const ScriptArgs& args)>;

// Names are unique: registering a taken name logs an error line and replaces
// the earlier command or check.
void register_script_command(const std::string& name, ScriptCommand fn);
void register_script_check(const std::string& name, ScriptCheck fn);
const ScriptCommand* find_script_command(const std::string& name);
const ScriptCheck* find_script_check(const std::string& name);

// Token helpers for commands.
bool parse_int(const std::string& s, long& out);
bool parse_double(const std::string& s, double& out);
// A number of seconds a script may wait: 0 to kMaxScriptSeconds (a week).
inline constexpr double kMaxScriptSeconds = 7 * 24 * 3600.0;
bool parse_seconds(const std::string& s, double& out);
bool parse_bool(const std::string& s, bool& out);
// Floats equal within 1e-6 times the larger of 1 and the values.
bool nearly_equal(double a, double b);
std::string format_number(double v);
// The object an object or component reference value points at; null for none.
engine::GameObject* object_of(const engine::Value& v);

}  // namespace tractor
