#pragma once
// The log: information lines with fixed texts, to stderr and a log file, and
// kept in memory so tests and scripts can look for exact lines.
// lines() holds the exact texts given; on stderr and in the file an error line
// reads "error: " followed by its text.
#include <cstddef>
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
bool echo();
// The file lines go to, empty when none.
const std::string& file_path();
// Lines no longer held by lines() (cleared, or dropped once the memory cap is
// reached): the line lines()[i] is the (dropped_count() + i)-th since start.
std::size_t dropped_count();
// Appends c to out, line breaks, tabs and other control characters escaped
// (\n, \r, \t, \xNN), so a text from outside never splits a log line.
void append_escaped(std::string& out, unsigned char c);

}  // namespace engine::log
