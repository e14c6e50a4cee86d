// The runner's checks: each is `expect-NAME ...` and `wait-until NAME ... T`.
#include <algorithm>
#include <cctype>

#include "app/ScriptBuiltins.h"
#include "app/ScriptCommands.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Registry.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tractor {

namespace {

using engine::Value;

// Quoted with line breaks shown as \n, so a failure stays on one line.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

// std::tolower is undefined for negative values, so the lambda takes each char as unsigned; bytes
// above 0x7F could otherwise break it.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A wrong argument count is reported as an ordinary failed check, with the usage in the expected
// place: "expected expect-int KEY V, got 1 arguments".
CheckResult usage(const std::string& text, const ScriptArgs& a) {
    return {false, text, std::to_string(a.size()) + " arguments"};
}

CheckResult bool_arg_error(const std::string& what, const std::string& arg) {
    return {false, what + " true or false", quote(arg)};
}

// Compares the state that takes the parents into account, not just the object's own flag. A REF
// that names nothing fails even when false is wanted, and a bare name or #Tag finds active objects
// only, so an inactive object has to be given by its /path or through a field reference.
CheckResult active(ScriptContext& ctx, const ScriptArgs& a) {
    bool want = false;
    if (a.size() != 2) return usage("expect-active REF true|false", a);
    if (!parse_bool(a[1], want)) return bool_arg_error("expect-active REF", a[1]);
    const std::string expected = a[0] + (want ? " active" : " inactive");
    std::string err;
    engine::GameObject* o = ctx.resolve_object(a[0], err);
    if (!o) return {false, expected, err};
    const bool is = o->active_in_hierarchy();
    std::string got = is ? "active" : "inactive";
    if (!is && o->active_self()) got += " (its own flag is on; a parent is inactive)";
    return {is == want, expected, got};
}

// The whole text must match exactly, letter case and spaces included.
CheckResult text(ScriptContext& ctx, const ScriptArgs& a) {
    if (a.size() != 2) return usage("expect-text REF \"TEXT\"", a);
    const std::string expected = "text " + quote(a[1]) + " on " + a[0];
    std::string err;
    engine::GameObject* o = ctx.resolve_object(a[0], err);
    if (!o) return {false, expected, err};
    auto* t = o->get_component<engine::Text>();
    if (!t) return {false, expected, "no Text on " + o->path()};
    return {t->text == a[1], expected, quote(t->text)};
}

CheckResult interactable(ScriptContext& ctx, const ScriptArgs& a) {
    bool want = false;
    if (a.size() != 2) return usage("expect-interactable REF true|false", a);
    if (!parse_bool(a[1], want)) return bool_arg_error("expect-interactable REF", a[1]);
    const std::string expected = a[0] + (want ? " interactable" : " not interactable");
    std::string err;
    engine::GameObject* o = ctx.resolve_object(a[0], err);
    if (!o) return {false, expected, err};
    auto* b = o->get_component<engine::Button>();
    if (!b) return {false, expected, "no Button on " + o->path()};
    // The button's own state, as a level list sets it: its component enabled and
    // interactable, whether or not its page is on screen now.
    const bool is = b->enabled() && b->interactable;
    std::string got = is ? "interactable" : "not interactable";
    // When both are off only the interactable flag is named, because it is tested first.
    if (!is) got += !b->interactable ? " (interactable is off)" : " (button component disabled)";
    return {is == want, expected, got};
}

// V must be a whole number: 3.0 fails as not an integer, whatever the setting holds.
CheckResult setting_int(ScriptContext&, const ScriptArgs& a) {
    long want = 0;
    if (a.size() != 2) return usage("expect-int KEY V", a);
    if (!parse_int(a[1], want)) return {false, "an integer", quote(a[1])};
    const int got = engine::settings::get_int(a[0]);
    return {got == want, quote(a[0]) + " = " + a[1], std::to_string(got)};
}

// Compared with nearly_equal rather than ==, so a setting kept in float precision still matches
// the decimal written in the script.
CheckResult setting_float(ScriptContext&, const ScriptArgs& a) {
    double want = 0;
    if (a.size() != 2) return usage("expect-float KEY V", a);
    if (!parse_double(a[1], want)) return {false, "a number", quote(a[1])};
    const double got = engine::settings::get_float(a[0]);
    return {nearly_equal(got, want), quote(a[0]) + " = " + a[1], format_number(got)};
}

// Shared by the timescale and volume checks. `what` goes into the usage text as well as the
// expected one, so it has to be the name the check is registered under.
CheckResult number(const std::string& what, double got, const ScriptArgs& a) {
    double want = 0;
    if (a.size() != 1) return usage("expect-" + what + " V", a);
    if (!parse_double(a[0], want)) return {false, "a number", quote(a[0])};
    return {nearly_equal(got, want), what + " " + a[0], format_number(got)};
}

// Letter case is ignored in the match, but the failure line shows both names as they stand.
CheckResult scene(ScriptContext&, const ScriptArgs& a) {
    if (a.size() != 1) return usage("expect-scene NAME", a);
    const std::string now = engine::scenes::current_name();
    return {lower(now) == lower(a[0]), "scene " + quote(a[0]), quote(now)};
}

// Serves both expect-log and expect-no-log; `want` flips the outcome. The argument must equal a
// whole log line, not a part of one. With no lines since the mark, expect-log fails and
// expect-no-log passes.
CheckResult logged(ScriptContext& ctx, const ScriptArgs& a, bool want) {
    if (a.size() != 1) return usage(std::string(want ? "expect-log" : "expect-no-log") + " \"LINE\"", a);
    const auto lines = ctx.log_since_mark();
    const bool found = std::find(lines.begin(), lines.end(), a[0]) != lines.end();
    const std::string expected = (want ? "log line " : "no log line ") + quote(a[0]);
    if (found) return {want, expected, "it was logged"};
    std::string got = "no such line among the " + std::to_string(lines.size()) + " since the mark";
    if (!lines.empty()) got += "; the last is " + quote(lines.back());
    return {!want, expected, got};
}

// ---- expect Class.field OP VALUE ----------------------------------------

bool is_number(const Value& v) { return v.is<int64_t>() || v.is<double>(); }
// Call it only after is_number: whatever is not an int64_t is read as a double. Integers beyond
// 2^53 can lose their last digits here; compare keeps pairs of integers away from it.
double to_double(const Value& v) { return v.is<int64_t>() ? double(v.as<int64_t>()) : v.as<double>(); }
bool is_ref(const Value& v) {
    return v.is<engine::Ref<engine::GameObject>>() || v.is<engine::Ref<engine::Component>>();
}

// Builds the six operators from == and < alone. The last return stands for >=, which holds because
// field() turns down unknown operators before it calls compare.
template <class T>
bool ordered(const T& x, const T& y, const std::string& op) {
    if (op == "==") return x == y;
    if (op == "!=") return !(x == y);
    if (op == "<") return x < y;
    if (op == "<=") return x < y || x == y;
    if (op == ">") return y < x;
    return y < x || x == y;
}

// False with `err` when the two cannot be compared with `op`.
bool compare(const Value& x, const std::string& op, const Value& y, bool& result, std::string& err) {
    const bool eq_only = op == "==" || op == "!=";
    // Two integers compare exactly. With the tolerance used below, 1000000 and 1000001 would count
    // as equal, since it allows 1e-6 times 1000001, just over 1.
    if (x.is<int64_t>() && y.is<int64_t>()) {
        result = ordered(x.as<int64_t>(), y.as<int64_t>(), op);
    } else if (is_number(x) && is_number(y)) {
        const double a = to_double(x), b = to_double(y);
        // Near-equal values count as equal for the orderings too, so for finite numbers exactly
        // one of <, == and > holds. With 1.0000001 against 1, eq is true, so > is false while >=
        // is true.
        const bool eq = nearly_equal(a, b);
        if (op == "==")
            result = eq;
        else if (op == "!=")
            result = !eq;
        else if (op == "<")
            result = a < b && !eq;
        else if (op == "<=")
            result = a < b || eq;
        else if (op == ">")
            result = a > b && !eq;
        else
            result = a > b || eq;
    } else if (x.is<std::string>() && y.is<std::string>()) {
        // Plain std::string order, character by character: "10" comes before "9".
        result = ordered(x.as<std::string>(), y.as<std::string>(), op);
    } else if (x.is<bool>() && y.is<bool>() && eq_only) {
        result = ordered(x.as<bool>(), y.as<bool>(), op);
    } else if ((is_ref(x) || x.is_none()) && (is_ref(y) || y.is_none()) && eq_only) {
        // References are compared by the object they lead to, so a component reference equals a
        // reference to its own game object, and none equals a reference that leads to nothing.
        result = ordered(object_of(x), object_of(y), op);
    } else {
        // Mixed kinds land here, such as a text against a number, and so do the four ordering
        // operators on booleans or references.
        err = "cannot compare " + x.to_string() + " " + op + " " + y.to_string();
        return false;
    }
    return true;
}

// VALUE: a quoted text, true/false, none, a number, another Class.field[i],
// an object REF (/Path, #Tag, @Class.field), or else a bare text.
bool read_value(ScriptContext& ctx, const std::string& s, bool quoted, Value& out, std::string& err) {
    // The order of the cases decides the type. Integers come before decimals, so 3 is an integer
    // and 3.0 a double; numbers come before Class.field, so the dot in 1.5 is not taken for a
    // field. A dotted word whose first part is no registered class ends up as text.
    long i = 0;
    double d = 0;
    bool b = false;
    if (quoted)
        out = Value(s);
    else if (parse_bool(s, b))
        out = Value(b);
    else if (s == "none" || s == "null")
        out = Value();
    else if (parse_int(s, i))
        out = Value(int64_t(i));
    else if (parse_double(s, d))
        out = Value(d);
    else if (s.find('.') != std::string::npos && engine::Registry::instance().find(s.substr(0, s.find('.'))))
        return ctx.read_field(s, out, err);
    else if (!s.empty() && (s[0] == '/' || s[0] == '#' || s[0] == '@')) {
        engine::GameObject* o = ctx.resolve_object(s, err);
        if (!o) return false;
        out = Value(o->ref());
    } else
        out = Value(s);
    return true;
}

// Takes the left side from the game and the right side through read_value. An error on either
// side, or a pair that cannot be compared, makes a failed check.
CheckResult field(ScriptContext& ctx, const ScriptArgs& a) {
    if (a.size() != 3) return usage("expect Class.field OP VALUE", a);
    const std::string& op = a[1];
    if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
        return {false, "one of == != < <= > >=", quote(op)};
    // Quotes change the value's type: against a field holding the text 3, "3" matches, while a
    // bare 3 becomes an integer and cannot be compared.
    const bool value_quoted = ctx.quoted.size() > 2 && ctx.quoted[2];
    const std::string expected = a[0] + " " + op + " " + (value_quoted ? quote(a[2]) : a[2]);
    Value x, y;
    std::string err;
    if (!ctx.read_field(a[0], x, err) || !read_value(ctx, a[2], value_quoted, y, err))
        return {false, expected, err};
    bool result = false;
    if (!compare(x, op, y, result, err)) return {false, expected, err};
    return {result, expected, x.to_string()};
}

}  // namespace

// Names go in without their prefix, because run_expect_command strips "expect-" and looks up the
// rest.
void register_builtin_checks() {
    register_script_check("active", active);
    register_script_check("text", text);
    register_script_check("interactable", interactable);
    register_script_check("int", setting_int);
    register_script_check("float", setting_float);
    register_script_check("field", field);
    register_script_check("log", [](ScriptContext& c, const ScriptArgs& a) { return logged(c, a, true); });
    register_script_check("no-log",
                          [](ScriptContext& c, const ScriptArgs& a) { return logged(c, a, false); });
    register_script_check("scene", scene);
    // The scale is read inside the lambda, so a check called again sees the current value and not
    // the one at registration.
    register_script_check("timescale", [](ScriptContext&, const ScriptArgs& a) {
        return number("timescale", engine::time::scale(), a);
    });
    register_script_check("volume", [](ScriptContext&, const ScriptArgs& a) {
        return number("volume", engine::audio::volume(), a);
    });
    // Plain `expect` lacks the "expect-" prefix, so it is registered as a command. It runs the
    // same function as `expect-field` and has to hand the result to ctx.check itself.
    register_script_command("expect", [](ScriptContext& c, const ScriptArgs& a) { c.check(field(c, a)); });
}

}  // namespace tractor
