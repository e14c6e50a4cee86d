#pragma once
// The log: information lines with fixed texts, to stderr and a log file, and
// kept in memory so tests and scripts can look for exact lines.
#include <string>
#include <vector>

namespace engine::log {

void info(const std::string& line);
void error(const std::string& line);
// Every line since the engine started (information and error).
const std::vector<std::string>& lines();
void clear();
// Mirror lines to a file (append); empty path stops.
void set_file(const std::string& path);
void set_echo(bool to_stderr);

}  // namespace engine::log
