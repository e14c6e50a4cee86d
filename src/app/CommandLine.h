#pragma once
// The executable's command line.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tractor {

struct AppOptions {
    bool headless = false;
    std::string data_dir;                 // empty: the user's data folder
    std::optional<uint64_t> seed;         // none: seeded from the clock
    std::optional<long long> frames;      // stop after this many frames (64 bits in every build)
    std::string script;                   // scenario script to run (headless)
    std::string scene;                    // start in this scene
    std::vector<std::string> scene_dirs;  // extra folders of scene files
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::string screenshot;  // window runs: save the last frame here
    // Simulated ad network; unset values keep the ad service's own defaults.
    std::optional<double> ads_delay;       // seconds before an ad request loads
    std::optional<double> ads_fill;        // share of requests that fill, 0..1
    std::optional<double> ads_auto_close;  // seconds until a shown full-screen ad closes itself
    bool autopilot = false;
    std::string replay;  // play this recorded run (and check its outcome)
};

// Parses argv into `out`. Returns -1 to go on, or the exit code to leave with:
// 0 after --help (printed to `out_text`), 2 after a bad flag (one line to `err_text`).
int parse_command_line(int argc, const char* const* argv, AppOptions& out, std::ostream& out_text,
                       std::ostream& err_text);

// `$XDG_DATA_HOME/tractor`, else `~/.local/share/tractor`.
// A relative HOME is not used (the user database's home is); `note` then
// says so.
std::string default_data_dir(std::string* note = nullptr);
// The game's scene folder (engine::app::scene_folder).
std::string default_scene_dir();

}  // namespace tractor
