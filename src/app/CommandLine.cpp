#include "app/CommandLine.h"

#include <pwd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "platform/app/GameFolders.h"

namespace tractor {

namespace {

void add_options(CLI::App& cli, AppOptions& o) {
    cli.add_flag("--headless", o.headless, "Run without a window, 1/60 s frames as fast as possible");
    cli.add_option("--data-dir", o.data_dir,
                   "Folder of saved progress and the log (settings.db, tractor.log)");
    cli.add_option("--seed", o.seed, "Seed of the random numbers")->check(CLI::NonNegativeNumber);
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--script", o.script, "Run a scenario script (always headless)")->check(CLI::ExistingFile);
    cli.add_option("--scene", o.scene, "Start in this scene (after the first scene has woken)");
    cli.add_option("--scene-dir", o.scene_dirs, "Extra folder of scene files (repeatable)")
        ->check(CLI::ExistingDirectory)
        ->allow_extra_args(false);
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", o.screenshot, "Save the last frame to this PNG file");
    cli.add_option("--ads-delay", o.ads_delay, "Seconds before an ad request loads")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--ads-fill", o.ads_fill, "Share of ad requests that fill, 0 to 1")
        ->check(CLI::Range(0.0, 1.0));
    cli.add_option("--ads-auto-close", o.ads_auto_close, "Seconds until a shown full-screen ad closes itself")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--autopilot", o.autopilot, "Let the bot drive");
}

// CLI11 messages may span lines; a bad flag gets exactly one.
std::string one_line(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string home_dir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

int parse_command_line(int argc, const char* const* argv, AppOptions& out, std::ostream& out_text,
                       std::ostream& err_text) {
    CLI::App cli{"A tractor driving game."};
    cli.name("tractor");
    AppOptions parsed;
    add_options(cli, parsed);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out_text << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err_text << "tractor: " << one_line(e.what()) << " (see --help)\n";
        return 2;
    }
    out = std::move(parsed);
    return -1;
}

std::string default_data_dir() {
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return std::string(x) + "/tractor";
    return home_dir() + "/.local/share/tractor";
}

std::string default_scene_dir() { return engine::app::scene_folder(); }

}  // namespace tractor
