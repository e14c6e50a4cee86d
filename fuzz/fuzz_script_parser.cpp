// Feeds arbitrary lines to the script tokenizer and the number readers the
// commands use: no crash, and what a line gives back stays within it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> tokens;
    std::vector<bool> quoted;
    std::string err;
    if (!tractor::tokenize_script_line(line, tokens, quoted, err)) return 0;
    if (tokens.size() != quoted.size()) __builtin_trap();
    size_t total = 0;
    for (const auto& t : tokens) {
        total += t.size();
        long i = 0;
        double d = 0;
        bool b = false;
        tractor::parse_int(t, i);
        if (tractor::parse_double(t, d) && !std::isfinite(d)) __builtin_trap();
        tractor::parse_bool(t, b);
        if (tractor::nearly_equal(d, NAN)) __builtin_trap();
    }
    if (total > line.size()) __builtin_trap();
    return 0;
}
