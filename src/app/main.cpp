/*
 * Runs the game unless parsing the command line already gives an exit code, 0 included.
 */
#include <iostream>

#include "app/CommandLine.h"
#include "app/Run.h"

int main(int argc, char** argv) {
    tractor::AppOptions options;
    const int code = tractor::parse_command_line(argc, argv, options, std::cout, std::cerr);
    if (code >= 0) return code;
    return tractor::run_game(options);
}
