#include "platform/log/Log.h"

#include <cstdio>

namespace engine::log {

namespace {

// A behaviour that logs an error every frame must not grow memory without end:
// past the cap the oldest half is dropped (dropped_count() keeps positions stable).
constexpr std::size_t kMaxLines = 200000;

struct State {
    std::vector<std::string> lines;
    std::size_t dropped = 0;
    std::FILE* file = nullptr;
    std::string file_path;
    bool echo = true;
};

State& state() {
    static State s;
    return s;
}

void keep(const std::string& line) {
    State& s = state();
    if (s.lines.size() >= kMaxLines) {
        const std::size_t drop = kMaxLines / 2;
        s.lines.erase(s.lines.begin(), s.lines.begin() + drop);
        s.dropped += drop;
    }
    s.lines.push_back(line);
}

void write(const char* prefix, const std::string& line) {
    State& s = state();
    if (s.echo) std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s%s\n", prefix, line.c_str());
        // Flushed at once so the lines before a crash or a kill are on disk.
        std::fflush(s.file);
    }
}

}  // namespace

void info(const std::string& line) {
    keep(line);
    write("", line);
}

void error(const std::string& line) {
    keep(line);
    write("error: ", line);
}

const std::vector<std::string>& lines() { return state().lines; }

std::size_t dropped_count() { return state().dropped; }

void append_escaped(std::string& out, unsigned char c) {
    if (c == '\n')
        out += "\\n";
    else if (c == '\r')
        out += "\\r";
    else if (c == '\t')
        out += "\\t";
    else if (c < 0x20 || c == 0x7f) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
    } else
        out += static_cast<char>(c);
}

void clear() {
    State& s = state();
    s.dropped += s.lines.size();
    s.lines.clear();
}

void set_file(const std::string& path) {
    State& s = state();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.file_path.clear();
    if (path.empty()) return;
    s.file = std::fopen(path.c_str(), "a");
    if (!s.file) {
        std::fprintf(stderr, "error: cannot open log file %s\n", path.c_str());
        return;
    }
    s.file_path = path;
}

const std::string& file_path() { return state().file_path; }

void set_echo(bool to_stderr) { state().echo = to_stderr; }
bool echo() { return state().echo; }

}  // namespace engine::log
