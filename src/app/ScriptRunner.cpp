/*
 * Runs a scenario script as a loop over its lines: each is split into tokens, and the first token
 * picks a handler from a process-wide registry of commands and checks. Handlers share one
 * ScriptContext, which carries the position for messages and the pass and fail counts that become
 * the result. A bad line, an unknown name or a thrown standard exception costs one failure and the
 * loop goes on; a stop signal or the game quitting ends it. The file entry point only loads and
 * vets the text, then hands it to the text entry point.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "app/ScriptBuiltins.h"
#include "app/ScriptCommands.h"
#include "app/StopSignal.h"
#include "platform/app/App.h"
#include "platform/log/Log.h"

namespace tractor {

namespace {

struct Registry {
    std::map<std::string, ScriptCommand> commands;
    std::map<std::string, ScriptCheck> checks;
    bool builtins_added = false;
};

// The function-local static is built on first use, so static initialisers in other .cpp files can
// register without depending on initialisation order.
Registry& registry() {
    static Registry r;
    // Built-ins first, so an extension registered from a static initialiser
    // in any order still finds them in place.
    if (!r.builtins_added) {
        // Set before the calls below, because registering a built-in comes back through
        // registry(); with the flag still false that would recurse without end.
        r.builtins_added = true;
        register_builtin_acts();
        register_builtin_checks();
    }
    return r;
}

// A check written as a command, `expect-NAME ARGS...`.
bool run_expect_command(ScriptContext& ctx, const std::string& name, const ScriptArgs& args) {
    // Tried only after the command lookup fails, so a command registered under a full `expect-...`
    // name wins over the check. False means that nothing ran and the caller reports the name as
    // unknown.
    const std::string prefix = "expect-";
    if (name.rfind(prefix, 0) != 0) return false;
    const ScriptCheck* check = find_script_check(name.substr(prefix.size()));
    if (!check) return false;
    ctx.check((*check)(ctx, args));
    return true;
}

// Needs at least one token; the caller skips blank and comment lines.
void run_line(ScriptContext& ctx, std::vector<std::string> tokens, std::vector<bool> quoted) {
    const std::string name = tokens.front();
    ScriptArgs args(tokens.begin() + 1, tokens.end());
    // Drops the flag of the command name so that quoted[i] describes args[i]: for `expect A.b ==
    // "3"` the flags become false, false, true.
    ctx.quoted.assign(quoted.begin() + 1, quoted.end());
    try {
        if (const ScriptCommand* cmd = find_script_command(name))
            (*cmd)(ctx, args);
        else if (!run_expect_command(ctx, name, args))
            ctx.fail("unknown command \"" + name + "\"");
    } catch (const std::exception& e) {
        // The exception ends this command only; it counts as a failure and the next line still
        // runs.
        ctx.fail(name + ": " + e.what());
    }
}

// A line that does not tokenize counts as a command, since running it would have been a failure.
bool has_command(const std::string& line) {
    std::vector<std::string> tokens;
    std::vector<bool> quoted;
    std::string err;
    return !tokenize_script_line(line, tokens, quoted, err) || !tokens.empty();
}

}  // namespace

void register_script_command(const std::string& name, ScriptCommand fn) {
    auto& cmds = registry().commands;
    if (cmds.count(name)) engine::log::error("script command \"" + name + "\" registered twice");
    // Assigning into the map keeps the entry's address, so a pointer from find_script_command
    // stays valid but then leads to the new function.
    cmds[name] = std::move(fn);
}

void register_script_check(const std::string& name, ScriptCheck fn) {
    auto& checks = registry().checks;
    if (checks.count(name)) engine::log::error("script check \"" + name + "\" registered twice");
    checks[name] = std::move(fn);
}

const ScriptCommand* find_script_command(const std::string& name) {
    auto& cmds = registry().commands;
    auto it = cmds.find(name);
    return it == cmds.end() ? nullptr : &it->second;
}

const ScriptCheck* find_script_check(const std::string& name) {
    auto& checks = registry().checks;
    auto it = checks.find(name);
    return it == checks.end() ? nullptr : &it->second;
}

bool parse_int(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would reject
    // a good number.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The whole text must be used up: "12" passes, "12x" and "1.5" do not. `out` is left alone on
    // failure.
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool parse_double(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // strtod also accepts "inf" and "nan"; the finite test turns them away, so callers can compare
    // the result without special cases.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parse_seconds(const std::string& s, double& out) {
    double v = 0;
    if (!parse_double(s, v) || v < 0 || v > kMaxScriptSeconds) return false;
    out = v;
    return true;
}

bool parse_bool(const std::string& s, bool& out) {
    if (s == "true")
        out = true;
    else if (s == "false")
        out = false;
    else
        return false;
    return true;
}

bool nearly_equal(double a, double b) {
    // Infinities equal only themselves and NaN equals nothing, as in IEEE.
    if (!std::isfinite(a) || !std::isfinite(b)) return a == b;
    // The tolerance is absolute near zero and relative for large values: 0 and 0.0000005 are equal
    // (limit 0.000001), and so are 1000 and 1000.0005 (limit about 0.001).
    return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

std::string format_number(double v) {
    std::ostringstream s;
    // Nine significant digits, not decimals: 0.1 prints as 0.1, and 1234567890 as 1.23456789e+09.
    s.precision(9);
    s << v;
    return s.str();
}

bool tokenize_script_line(const std::string& line, std::vector<std::string>& tokens,
                          std::vector<bool>& quoted, std::string& err) {
    tokens.clear();
    quoted.clear();
    size_t i = 0;
    const size_t n = line.size();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < n) {
        while (i < n && space(line[i])) ++i;
        if (i >= n) break;
        // At the start of a line any `#` opens a comment, even `#Tag`. Later it must stand alone:
        // `tap #Car` keeps its argument, while `tap X # Car` ends after X.
        if (line[i] == '#' && (tokens.empty() || i + 1 >= n || space(line[i + 1]))) break;
        std::string tok;
        bool was_quoted = false;
        // Quoted and bare pieces that touch join into one token: a"b c"d gives `ab cd`, flagged as
        // quoted as a whole. An empty pair of quotes still yields an empty token.
        while (i < n && !space(line[i])) {
            if (line[i] != '"') {
                tok += line[i++];
                continue;
            }
            was_quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < n && line[i] == 'n') {
                    tok += '\n';
                    ++i;
                } else if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
                    tok += line[i++];
                } else {
                    // A backslash before any other character stays as written, so `\t` in quotes
                    // is two characters.
                    tok += c;
                }
            }
            if (!closed) {
                err = "unclosed quote";
                return false;
            }
        }
        tokens.push_back(std::move(tok));
        quoted.push_back(was_quoted);
    }
    return true;
}

ScriptResult run_script_text(engine::Engine& engine, const std::string& text, const std::string& file,
                             std::ostream& out) {
    ScriptContext ctx(engine, out);
    ctx.file = file;
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string l;
        while (std::getline(in, l)) lines.push_back(l);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        // Counts blank and comment lines too, so that messages match the line numbers of the file.
        ctx.line = static_cast<int>(i + 1);
        std::vector<std::string> tokens;
        std::vector<bool> quoted;
        std::string err;
        if (!tokenize_script_line(lines[i], tokens, quoted, err)) {
            ctx.fail(err);
            continue;
        }
        if (tokens.empty()) continue;
        run_line(ctx, std::move(tokens), std::move(quoted));
        // Looked at after each command that ran, and before the quit test, so a signal is reported
        // as such even if the game has quit as well.
        if (const int sig = stop_signal()) {
            ctx.fail(std::string("stopped by ") + (sig == SIGINT ? "SIGINT" : "SIGTERM") +
                     "; the rest of the script did not run");
            break;
        }
        if (engine::app::quit_requested()) {
            // The game ended the run; whatever the script still asks is not checked.
            bool more = false;
            // Trailing blank lines and comments do not count as unfinished work: a script whose
            // last command quits the game ends with a note, not a failure.
            for (size_t j = i + 1; j < lines.size() && !more; ++j) more = has_command(lines[j]);
            if (more)
                ctx.fail("the game quit; the rest of the script did not run");
            else
                ctx.note("the game quit");
            break;
        }
    }
    out << ctx.passed() << " passed, " << ctx.failed() << " failed" << std::endl;
    return {ctx.passed(), ctx.failed()};
}

namespace {

// The script's text, or why there is none. A FIFO or a device is refused
// before it is opened (opening one could wait for ever, reading one never end).
bool read_script(const std::string& path, std::string& text, std::string& why) {
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) {
        why = "cannot read the script";
        return false;
    }
    if (!std::filesystem::is_regular_file(st)) {
        why = "not a regular file; a script is read from a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read the script";
        return false;
    }
    // One byte more than the limit is asked for, so an over-long file shows itself without being
    // read whole: a full buffer means too long.
    text.assign(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer leaves the stream in a failed state, which is the normal case
    // here; gcount still tells how many bytes arrived.
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        why = "the script is longer than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    // A byte-order mark some editors put first is not part of the script.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return true;
}

}  // namespace

ScriptResult run_script_file(engine::Engine& engine, const std::string& path, std::ostream& out) {
    std::string text, why;
    if (!read_script(path, text, why)) {
        // No context exists yet, so the message has no line number; the summary keeps the usual
        // form for whoever reads the output.
        out << path << ": " << why << std::endl;
        out << "0 passed, 1 failed" << std::endl;
        return {0, 1};
    }
    return run_script_text(engine, text, path, out);
}

}  // namespace tractor
