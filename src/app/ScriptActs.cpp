// The runner's time and act commands.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>

#include "app/ScriptBuiltins.h"
#include "app/ScriptCommands.h"
#include "platform/input/InputPath.h"
#include "platform/scene/Registry.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"

namespace tractor {

namespace {

bool is_compare_op(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

const std::string kSecondsRange = "from 0 to " + format_number(kMaxScriptSeconds);

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

void frames(ScriptContext& ctx, const ScriptArgs& a) {
    long n = 0;
    if (!ctx.need_args(a, 1, 1, "frames N")) return;
    if (!parse_int(a[0], n) || n < 0) return ctx.fail("frames: \"" + a[0] + "\" is not a frame count");
    ctx.run_frames(n);
}

void wait(ScriptContext& ctx, const ScriptArgs& a) {
    double s = 0;
    if (!ctx.need_args(a, 1, 1, "wait SECONDS")) return;
    if (!parse_seconds(a[0], s))
        return ctx.fail("wait: \"" + a[0] + "\" is not a number of seconds " + kSecondsRange);
    ctx.wait_game_seconds(s);
}

void wait_real(ScriptContext& ctx, const ScriptArgs& a) {
    double s = 0;
    if (!ctx.need_args(a, 1, 1, "wait-real SECONDS")) return;
    if (!parse_seconds(a[0], s))
        return ctx.fail("wait-real: \"" + a[0] + "\" is not a number of seconds " + kSecondsRange);
    ctx.wait_real_seconds(s);
}

// wait-until CHECK ARGS... TIMEOUT: CHECK is a check's name (an `expect-`
// word may stay), or `Class.field OP VALUE` as `expect` takes it.
void wait_until(ScriptContext& ctx, const ScriptArgs& a) {
    double timeout = 0;
    if (a.size() < 2) return ctx.fail("usage: wait-until CHECK [ARGS...] TIMEOUT");
    if (!parse_seconds(a.back(), timeout))
        return ctx.fail("wait-until: the last word, \"" + a.back() + "\", is not a timeout in seconds " +
                        kSecondsRange);
    std::string name = a[0];
    if (name.rfind("expect-", 0) == 0) name = name.substr(7);
    if (name == "expect") name = "field";
    const std::vector<bool> all_quoted = ctx.quoted;
    size_t first = 1;
    const ScriptCheck* check = find_script_check(name);
    if (!check && a.size() >= 4 && is_compare_op(a[1])) {
        check = find_script_check("field");
        first = 0;
    }
    if (!check) return ctx.fail("wait-until: unknown check \"" + a[0] + "\"");
    const ScriptArgs args(a.begin() + static_cast<long>(first), a.end() - 1);
    const std::vector<bool> quoted(all_quoted.begin() + static_cast<long>(first), all_quoted.end() - 1);
    CheckResult last;
    const bool ok = ctx.run_until(
        [&] {
            ctx.quoted = quoted;
            last = (*check)(ctx, args);
            return last.ok;
        },
        timeout);
    ctx.quoted = all_quoted;
    ctx.check(ok, last.expected + " within " + format_number(timeout) + " s", last.got);
}

void load(ScriptContext& ctx, const ScriptArgs& a) {
    if (!ctx.need_args(a, 1, 1, "load NAME")) return;
    engine::scenes::load(a[0]);
    // The load takes effect at the end of the frame, as for the game's own
    // loader; one more frame runs the new scene's starts, so a check that
    // follows sees the scene set up as a player would.
    ctx.run_frames(2);
    const std::string now = engine::scenes::current_name();
    if (lower(now) != lower(a[0]))
        ctx.fail("load " + a[0] + ": the scene is still \"" + now + "\" (see the log)");
}

// What lies over a control's centre so that a finger there would not reach
// it; empty when the finger would.
std::string covering(const engine::Component& control) {
    if (engine::input::ad_takes_input()) return "the full-screen ad";
    const engine::Vec2 at = engine::ui::rect_of(control.object(), engine::ui::screen_size()).center();
    if (engine::ui::hit_control(at, engine::ui::screen_size()) == &control) return "";
    engine::GameObject* top = engine::ui::top_at(at, engine::ui::screen_size());
    return top ? top->path() : "nothing that reacts (off screen or zero size)";
}

// A tap is a finger's: down and up at the button's centre through the input
// path. A hidden or non-interactable button is not tapped; a covered one
// fails the script, naming what covers it.
void tap(ScriptContext& ctx, const ScriptArgs& a) {
    if (!ctx.need_args(a, 1, 1, "tap REF")) return;
    std::string err;
    engine::GameObject* o = ctx.resolve_object(a[0], err);
    if (!o) return ctx.fail("tap: " + err);
    auto* b = o->get_component<engine::Button>();
    if (!b) return ctx.fail("tap: no Button on " + o->path());
    if (!b->reacts()) return;
    const std::string over = covering(*b);
    if (!over.empty()) return ctx.fail("tap: " + o->path() + " is covered by " + over);
    const auto at = engine::ui::rect_of(*o, engine::ui::screen_size()).center();
    constexpr int kTapPointer = 99;
    engine::input::pointer_down(kTapPointer, at);
    engine::input::pointer_up(kTapPointer, at);
}

// Each pressed object keeps its own pointer, so a script can hold two
// controls at once (gas and steering) as two fingers do.
int pointer_id(const engine::GameObject& o) {
    static std::map<std::string, int> ids;
    return ids.emplace(o.path(), 100 + static_cast<int>(ids.size())).first->second;
}

// The object's own control that takes a pointer, or null.
engine::Component* pointer_control(engine::GameObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<engine::ui::PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

// A slider is pressed directly; any other control takes the input path a
// finger takes (so a recorded run keeps it), at the control's centre, when a
// finger there would reach it. Nothing happens on a hidden or non-reacting
// control.
void pointer_event(ScriptContext& ctx, const ScriptArgs& a, bool down) {
    const std::string cmd = down ? "press" : "release";
    if (!ctx.need_args(a, 1, 1, cmd + " REF")) return;
    std::string err;
    engine::GameObject* o = ctx.resolve_object(a[0], err);
    if (!o) return ctx.fail(cmd + ": " + err);
    if (auto* s = o->get_component<engine::Slider>()) {
        if (!s->reacts()) return;
        if (const std::string over = covering(*s); down && !over.empty())
            return ctx.note("press: " + o->path() + " is covered by " + over);
        if (down)
            s->press();
        else
            s->release();
        return;
    }
    engine::Component* control = pointer_control(*o);
    if (!control) return ctx.fail(cmd + ": no control on " + o->path());
    const int id = pointer_id(*o);
    const engine::Vec2 at = engine::ui::rect_of(*o, engine::ui::screen_size()).center();
    if (!down) {
        if (!engine::ui::pointer_captured(id)) return ctx.note("release: " + o->path() + " is not pressed");
        return engine::input::pointer_up(id, at);
    }
    if (const std::string over = covering(*control); !over.empty())
        return ctx.note("press: " + o->path() + " is covered by " + over);
    engine::input::pointer_down(id, at);
    if (!engine::ui::pointer_captured(id)) ctx.note("press: " + o->path() + " does not take the pointer");
}

// key NAME taps a key (down and up in one frame), key-down / key-up hold
// and let go, all through the input path as the keyboard's keys.
void key(ScriptContext& ctx, const ScriptArgs& a, const std::string& cmd) {
    if (!ctx.need_args(a, 1, 1, cmd + " NAME")) return;
    if (cmd == "key-up") return engine::input::key_up(a[0]);
    const bool took = engine::input::key_down(a[0]);
    if (cmd == "key") engine::input::key_up(a[0]);
    if (!took) ctx.note(cmd + ": " + a[0] + " reached nothing");
}

bool make_arg(ScriptContext& ctx, const engine::OperationInfo& op, const ScriptArgs& a, engine::Value& out) {
    const std::string what = "call " + a[0];
    if (op.arg == engine::ArgKind::None) {
        if (a.size() > 1) ctx.fail(what + " takes no argument");
        return a.size() == 1;
    }
    if (a.size() < 2) {
        ctx.fail(what + " needs an argument");
        return false;
    }
    const std::string& s = a[1];
    long i = 0;
    double d = 0;
    bool b = false;
    switch (op.arg) {
        case engine::ArgKind::Int:
            if (!parse_int(s, i) || i < INT_MIN || i > INT_MAX) break;
            out = engine::Value(int64_t(i));
            return true;
        case engine::ArgKind::Float:
            if (!parse_double(s, d)) break;
            out = engine::Value(d);
            return true;
        case engine::ArgKind::Bool:
            if (!parse_bool(s, b)) break;
            out = engine::Value(b);
            return true;
        default:
            out = engine::Value(s);
            return true;
    }
    ctx.fail(what + ": \"" + s + "\" is not the argument it takes");
    return false;
}

void call(ScriptContext& ctx, const ScriptArgs& a) {
    if (!ctx.need_args(a, 1, 2, "call Class.Operation [ARG]")) return;
    const size_t dot = a[0].find('.');
    if (dot == std::string::npos) return ctx.fail("call: \"" + a[0] + "\" is not Class.Operation");
    const std::string cls = a[0].substr(0, dot), name = a[0].substr(dot + 1);
    const engine::TypeInfo* type = engine::Registry::instance().find(cls);
    if (!type) return ctx.fail("call: no class \"" + cls + "\"");
    const engine::OperationInfo* op = type->op(name);
    if (!op) return ctx.fail("call: " + cls + " has no operation \"" + name + "\"");
    std::string err;
    engine::Component* c = ctx.find_behaviour(cls, err);
    if (!c) return ctx.fail("call " + a[0] + ": " + err);
    engine::Value arg;
    if (!make_arg(ctx, *op, a, arg)) return;
    op->call(*c, arg);
}

void set_int(ScriptContext& ctx, const ScriptArgs& a) {
    long v = 0;
    if (!ctx.need_args(a, 2, 2, "set-int KEY V")) return;
    if (!parse_int(a[1], v) || v < INT_MIN || v > INT_MAX)
        return ctx.fail("set-int: \"" + a[1] + "\" is not an integer from " + std::to_string(INT_MIN) +
                        " to " + std::to_string(INT_MAX));
    engine::settings::set_int(a[0], static_cast<int>(v));
}

void set_float(ScriptContext& ctx, const ScriptArgs& a) {
    double v = 0;
    if (!ctx.need_args(a, 2, 2, "set-float KEY V")) return;
    if (!parse_double(a[1], v) || std::fabs(v) > FLT_MAX)
        return ctx.fail("set-float: \"" + a[1] + "\" is not a number a float holds");
    engine::settings::set_float(a[0], static_cast<float>(v));
}

void mark(ScriptContext& ctx, const ScriptArgs& a) {
    if (ctx.need_args(a, 0, 0, "mark")) ctx.mark_log();
}

}  // namespace

void register_builtin_acts() {
    register_script_command("frames", frames);
    register_script_command("wait", wait);
    register_script_command("wait-real", wait_real);
    register_script_command("wait-until", wait_until);
    register_script_command("load", load);
    register_script_command("tap", tap);
    register_script_command("press",
                            [](ScriptContext& c, const ScriptArgs& a) { pointer_event(c, a, true); });
    register_script_command("release",
                            [](ScriptContext& c, const ScriptArgs& a) { pointer_event(c, a, false); });
    for (const char* cmd : {"key", "key-down", "key-up"})
        register_script_command(cmd, [cmd](ScriptContext& c, const ScriptArgs& a) { key(c, a, cmd); });
    register_script_command("call", call);
    register_script_command("set-int", set_int);
    register_script_command("set-float", set_float);
    register_script_command("mark", mark);
}

}  // namespace tractor
