// The page's entry: main() reads the options the page passes and returns; the
// game starts when the player taps the start screen (the tap also lets the
// browser play sound), and starts again there after QUIT.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>

#include "app/CommandLine.h"
#include "app/Run.h"

namespace {
tractor::AppOptions options;
}

extern "C" EMSCRIPTEN_KEEPALIVE int tractor_play() { return tractor::run_game(options); }

int main(int argc, char** argv) {
    // SDL then opens the page's canvas, not a search for a display.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    const int code = tractor::parse_command_line(argc, argv, options, std::cout, std::cerr);
    if (code >= 0) return code;
    // JavaScript inside: not C++ to format.
    // clang-format off
    EM_ASM({ if (Module.tractorReady) Module.tractorReady(); });
    // clang-format on
    return 0;
}
