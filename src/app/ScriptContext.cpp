/*
 * Gives script commands and checks their hold on the running game: it turns texts such as
 * Class.field[i] or /Path into values and objects, steps frames, reads the log and counts results.
 * resolve_object sends @ references through read_field, which gets its live component from
 * find_behaviour, and then through object_of. A failed lookup only returns null or false with an
 * error text; the caller decides whether it counts as a failure. The waits come down to fixed 1/60
 * s engine steps, and messages carry the file and line the runner has set.
 */
#include <cmath>
#include <ostream>

#include "app/ScriptCommands.h"
#include "app/StopSignal.h"
#include "platform/app/App.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/time/Time.h"

namespace tractor {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// A `wait` at a near-zero time scale would run for ever; it gives up after
// this much unscaled time.
constexpr double kMaxWaitReal = 3600.0;

// "Car.wheels[2]" becomes cls "Car", field "wheels", indexed true and index 2. The index means
// something only while indexed is true.
struct FieldSpec {
    std::string cls, field;
    bool indexed = false;
    long index = 0;
};

// "Class.field" or "Class.field[i]".
bool parse_field_spec(const std::string& s, FieldSpec& out, std::string& err) {
    // The first dot splits the text, and something must stand on both sides: ".x", "x." and "x"
    // are refused.
    const size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= s.size()) {
        err = "\"" + s + "\" is not Class.field";
        return false;
    }
    out.cls = s.substr(0, dot);
    std::string rest = s.substr(dot + 1);
    const size_t br = rest.find('[');
    if (br != std::string::npos) {
        // The index is what lies between the first [ and a ] at the very end, so "a[1]b" and "a[]"
        // are both errors.
        if (rest.back() != ']' || !parse_int(rest.substr(br + 1, rest.size() - br - 2), out.index)) {
            err = "\"" + s + "\" has a bad index";
            return false;
        }
        out.indexed = true;
        rest = rest.substr(0, br);
    }
    out.field = rest;
    return !out.field.empty();
}

// Texts with line breaks or other control characters show them escaped, so
// each failure is one line.
std::string one_line(const std::string& s) {
    std::string out;
    for (unsigned char c : s) engine::log::append_escaped(out, c);
    return out;
}

}  // namespace

// A component reference gives the object that owns the component. Null also comes back for a value
// that is no reference at all, so a caller that must tell none from a number has to look at the
// value itself, as resolve_object does.
engine::GameObject* object_of(const engine::Value& v) {
    if (v.is<engine::Ref<engine::GameObject>>()) return v.as<engine::Ref<engine::GameObject>>().get();
    if (v.is<engine::Ref<engine::Component>>()) {
        engine::Component* c = v.as<engine::Ref<engine::Component>>().get();
        return c ? c->object_ptr() : nullptr;
    }
    return nullptr;
}

engine::Component* ScriptContext::find_behaviour(const std::string& class_name, std::string& err) {
    if (!engine::Registry::instance().find(class_name)) {
        err = "no class \"" + class_name + "\"";
        return nullptr;
    }
    engine::Component* found = nullptr;
    engine.world().for_each_object([&](engine::GameObject& o) {
        // The walk goes on after a match, so this test keeps the first one from being replaced.
        if (found) return;
        for (auto& c : o.components())
            if (c->type_name() == class_name && c->is_active_and_enabled()) {
                found = c.get();
                return;
            }
    });
    if (!found) err = "no active " + class_name;
    return found;
}

bool ScriptContext::read_field(const std::string& field_name, engine::Value& out, std::string& err) {
    FieldSpec f;
    if (!parse_field_spec(field_name, f, err)) return false;
    const engine::TypeInfo* type = engine::Registry::instance().find(f.cls);
    if (!type) {
        err = "no class \"" + f.cls + "\"";
        return false;
    }
    engine::Value v;
    // An instance field wins over a class-wide one of the same name and needs an active behaviour;
    // a class-wide field can be read with none in the scene.
    if (const engine::FieldInfo* fi = type->field(f.field)) {
        engine::Component* c = find_behaviour(f.cls, err);
        if (!c) return false;
        v = fi->get(*c);
    } else if (const engine::StaticFieldInfo* si = type->static_field(f.field)) {
        v = si->get();
    } else {
        err = f.cls + " has no field \"" + f.field + "\"";
        return false;
    }
    if (f.indexed) {
        if (!v.is<engine::ValueList>()) {
            err = f.cls + "." + f.field + " is not an array";
            return false;
        }
        const auto& list = v.as<engine::ValueList>();
        if (f.index < 0 || static_cast<size_t>(f.index) >= list.size()) {
            err = field_name + " is out of range (" + std::to_string(list.size()) + " entries)";
            return false;
        }
        engine::Value element = list[static_cast<size_t>(f.index)];  // `list` lives inside `v`
        v = std::move(element);
    }
    // `out` is written only here, so a failed read leaves the caller's value as it was.
    out = std::move(v);
    return true;
}

engine::GameObject* ScriptContext::resolve_object(const std::string& ref, std::string& err) {
    if (ref.empty()) {
        err = "empty reference";
        return nullptr;
    }
    engine::GameObject* o = nullptr;
    if (ref[0] == '/') {
        o = engine.world().find_path(ref);
        if (!o) err = "no object at " + ref;
    } else if (ref[0] == '#') {
        o = engine.world().find_with_tag(ref.substr(1));
        if (!o) err = "no active object tagged \"" + ref.substr(1) + "\"";
    } else if (ref[0] == '@') {
        engine::Value v;
        if (!read_field(ref.substr(1), v, err)) return nullptr;
        o = object_of(v);
        if (!o) err = ref + " is " + (v.is_none() ? std::string("none") : "not an object: " + v.to_string());
    } else {
        o = engine.world().find(ref);
        if (!o) err = "no active object named \"" + ref + "\"";
    }
    // A destroyed object is refused whichever way it was found, so callers need no test of their
    // own.
    if (o && o->is_destroyed()) {
        err = ref + " is destroyed";
        return nullptr;
    }
    return o;
}

void ScriptContext::check(bool ok, const std::string& expected, const std::string& got) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    out_ << file << ":" << line << ": expected " << one_line(expected) << ", got " << one_line(got)
         << std::endl;
}

void ScriptContext::fail(const std::string& message) {
    ++failed_;
    note(message);
}

void ScriptContext::note(const std::string& message) {
    out_ << file << ":" << line << ": " << one_line(message) << std::endl;
}

bool ScriptContext::need_args(const ScriptArgs& args, size_t min, size_t max, const std::string& usage) {
    if (args.size() >= min && args.size() <= max) return true;
    fail("usage: " + usage);
    return false;
}

// A stop is looked for before each frame, so fewer than n frames may run, and the caller is not
// told.
void ScriptContext::run_frames(long n) {
    for (long i = 0; i < n && !stop_requested(); ++i) engine.step_frame(kFrame);
}

bool ScriptContext::run_until(const std::function<bool()>& done, double timeout_real_seconds) {
    // Frames are a fixed 1/60 s, so the timeout is a whole number of frames.
    const long max_frames = static_cast<long>(std::ceil(timeout_real_seconds / kFrame - 1e-9));
    // Tested before any frame, so a timeout of 0 still passes if the condition already holds.
    if (done()) return true;
    for (long i = 0; i < max_frames && !stop_requested(); ++i) {
        engine.step_frame(kFrame);
        if (done()) return true;
    }
    return false;
}

void ScriptContext::wait_game_seconds(double s) {
    const double until = engine::time::game_time() + s;
    // The 1e-9 slack absorbs rounding from adding up many frame times, which could otherwise cost
    // one more frame. The cap of 3600 s is 216000 frames.
    const bool done = run_until([&] { return engine::time::game_time() >= until - 1e-9; }, kMaxWaitReal);
    // Running out of time is a failure; being cut short by a stop is not counted here.
    if (!done && !stop_requested())
        fail("wait " + format_number(s) + ": game time did not reach it within " +
             format_number(kMaxWaitReal) + " s of unscaled time (time scale " +
             format_number(engine::time::scale()) + ")");
}

void ScriptContext::wait_real_seconds(double s) {
    // Counts frames, not clock time: 0.05 s is 3 frames, however long they take to run.
    run_frames(static_cast<long>(std::ceil(s / kFrame - 1e-9)));
}

std::vector<std::string> ScriptContext::log_since_mark() const {
    const auto& lines = engine::log::lines();
    const size_t dropped = engine::log::dropped_count();
    // mark_ counts dropped lines too, so they are taken off to get an index. With a mark at 100
    // and 30 lines dropped since, reading starts at index 70; if 120 were dropped, it starts at 0
    // with the oldest line still kept.
    const size_t first = mark_ > dropped ? mark_ - dropped : 0;
    if (first >= lines.size()) return {};
    return std::vector<std::string>(lines.begin() + static_cast<long>(first), lines.end());
}

void ScriptContext::mark_log() { mark_ = engine::log::dropped_count() + engine::log::lines().size(); }

}  // namespace tractor
