/*
 * Turns argv into AppOptions and works out the default folders. add_options ties the flags to the
 * fields of a local AppOptions and attaches checks that word their own short messages.
 * parse_command_line runs the parser, then refuses combinations that no single flag's check can
 * see, and hands the result to the caller only when everything has passed, so `out` is unchanged
 * whenever an exit code is returned.
 */
#include "app/CommandLine.h"

#include <pwd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ostream>

#include "platform/core/GameFolders.h"

namespace tractor {

namespace {

constexpr unsigned long long kMaxWindowSide = 16384;
// The range texts in add_options spell this number out, so they have to change with it.
constexpr double kMaxAdSeconds = 86400;

// A value as the player typed it, short enough for one line.
std::string shown(const std::string& s) {
    std::string out;
    // Control characters become '?', so a line break inside a value cannot split the message. The
    // cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative where char is
    // signed.
    for (char c : s.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    return "\"" + out + (s.size() > 40 ? "...\"" : "\"");
}

// Digits only, within [lo, hi]; the library's own checks print the largest
// double in full.
CLI::Validator whole_number(unsigned long long lo, unsigned long long hi) {
    const std::string range = "from " + std::to_string(lo) + " to " + std::to_string(hi);
    // CLI11 reads an empty returned string as accepted and any other as the error text.
    return CLI::Validator(
        [=](std::string& s) -> std::string {
            // strtoull would accept a sign and turn "-1" into the largest value, so only digits
            // reach it. Twenty digits is the length of 18446744073709551615, the 64-bit maximum.
            const bool digits = !s.empty() && s.size() <= 20 &&
                                std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
            // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE
            // would refuse a good number. 99999999999999999999 has twenty digits and is caught
            // this way.
            errno = 0;
            const unsigned long long v = digits ? std::strtoull(s.c_str(), nullptr, 10) : 0;
            if (!digits || errno == ERANGE || v < lo || v > hi)
                return shown(s) + " is not a whole number " + range;
            return {};
        },
        "INT " + range);
}

// A finite decimal number within [lo, hi]; nan and inf are refused.
CLI::Validator number(double lo, double hi, const std::string& range) {
    return CLI::Validator(
        [=](std::string& s) -> std::string {
            char* end = nullptr;
            errno = 0;
            const double v = s.empty() ? NAN : std::strtod(s.c_str(), &end);
            // The empty test comes first because `end` is still null then. "5s" stops at the s and
            // is refused. NaN needs isfinite, as it compares false against both bounds.
            if (s.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v < lo || v > hi)
                return shown(s) + " is not a number " + range;
            return {};
        },
        "NUMBER " + range);
}

CLI::Validator not_empty(const std::string& what) {
    return CLI::Validator(
        [=](std::string& s) { return s.empty() ? "the " + what + " is empty" : std::string(); }, "");
}

void add_options(CLI::App& cli, AppOptions& o) {
    cli.add_flag("--headless", o.headless, "Run without a window, 1/60 s frames as fast as possible");
    cli.add_option("--data-dir", o.data_dir,
                   "Folder of saved progress and the log (settings.db, tractor.log)")
        ->check(not_empty("folder name"));
    cli.add_option("--seed", o.seed, "Seed of the random numbers")
        ->check(whole_number(0, std::numeric_limits<uint64_t>::max()));
    // The bound is the maximum of the signed field, so a number that passes the check also fits
    // it.
    cli.add_option("--frames", o.frames, "Stop after this many frames")
        ->check(whole_number(0, std::numeric_limits<long long>::max()));
    cli.add_option("--script", o.script, "Run a scenario script (in the window, or headless with --headless)")
        ->check(CLI::ExistingFile);
    cli.add_option("--scene", o.scene, "Start in this scene (after the first scene has woken)")
        ->check(not_empty("scene name"));
    // A vector option would otherwise take the plain arguments that follow as more folders; this
    // way each --scene-dir takes one, and repeats add up.
    cli.add_option("--scene-dir", o.scene_dirs, "Extra folder of scene files (repeatable)")
        ->check(CLI::ExistingDirectory)
        ->allow_extra_args(false);
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    cli.add_option("--width", o.width, "Window width in pixels")->check(whole_number(1, kMaxWindowSide));
    cli.add_option("--height", o.height, "Window height in pixels")->check(whole_number(1, kMaxWindowSide));
    cli.add_option("--screenshot", o.screenshot, "Save the last frame to this PNG file (needs the window)")
        ->check(not_empty("file name"));
    cli.add_option("--ads-delay", o.ads_delay, "Seconds before an ad request loads")
        ->check(number(0, kMaxAdSeconds, "from 0 to 86400"));
    cli.add_option("--ads-fill", o.ads_fill, "Share of ad requests that fill, 0 to 1")
        ->check(number(0, 1, "from 0 to 1"));
    cli.add_option("--ads-auto-close", o.ads_auto_close,
                   "Seconds until a shown full-screen ad closes itself (headless only: in the window an ad "
                   "waits for its close control)")
        ->check(number(0, kMaxAdSeconds, "from 0 to 86400"));
    cli.add_flag("--autopilot", o.autopilot, "Let the bot drive");
    // Unlike --script, only an empty name is refused here; whether the file exists is not checked
    // at this point.
    cli.add_option("--replay", o.replay,
                   "Play a recorded run; with --headless, print its outcome and exit 0 when it matches the "
                   "recorded one, 1 when not, 2 on a bad file")
        ->check(not_empty("file name"));
}

// CLI11 messages may span lines; a bad flag gets exactly one.
std::string one_line(std::string s) {
    // Each line break becomes a space and trailing spaces go, so the " (see --help)" added later
    // follows the text directly.
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A relative HOME would put the data folder under whatever folder the game
// was started in: it is passed over for the user database's, with a note.
std::string home_dir(std::string* note) {
    // An empty HOME counts as unset and leaves no note; a relative one is noted if the caller
    // passed a string, and both go on to the user database.
    if (const char* h = std::getenv("HOME"); h && *h) {
        if (h[0] == '/') return h;
        if (note) *note = "HOME (" + std::string(h) + ") is not an absolute path; it is not used";
    }
    // getpwuid gives null when the user has no entry; the current folder is then the last resort.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

int parse_command_line(int argc, const char* const* argv, AppOptions& out, std::ostream& out_text,
                       std::ostream& err_text) {
    CLI::App cli{"A tractor driving game."};
    cli.name("tractor");
    AppOptions parsed;
    // The options keep references to the fields of `parsed`, so it has to stay alive and in place
    // until parsing is done.
    add_options(cli, parsed);
    try {
        // CallForHelp derives from ParseError, so its handler must stand first; otherwise --help
        // would be reported as an error with exit code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out_text << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err_text << "tractor: " << one_line(e.what()) << " (see --help)\n";
        return 2;
    }
    if (parsed.headless && !parsed.screenshot.empty()) {
        err_text << "tractor: --screenshot needs the game window and cannot be used with --headless (see "
                    "--help)\n";
        return 2;
    }
    // This tests whether the flag was given, not its value, so --ads-auto-close 0 is refused in
    // the window too.
    if (!parsed.headless && parsed.ads_auto_close) {
        err_text
            << "tractor: --ads-auto-close works only with --headless: in the window a full-screen ad waits "
               "for its close control (see --help)\n";
        return 2;
    }
    if (!parsed.replay.empty() && !parsed.script.empty()) {
        err_text << "tractor: --replay and --script cannot be used together (see --help)\n";
        return 2;
    }
    out = std::move(parsed);
    return -1;
}

std::string default_data_dir(std::string* note) {
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return std::string(x) + "/tractor";
    // `note` can be filled only on this path; with an absolute XDG_DATA_HOME, HOME is not looked
    // at.
    return home_dir(note) + "/.local/share/tractor";
}

std::string default_scene_dir() { return engine::app::scene_folder(); }

}  // namespace tractor
