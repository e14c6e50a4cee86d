#include "platform/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

namespace {

// Only a regular file: opening a FIFO for writing waits for a reader (for
// ever at start-up), so the file is opened without waiting and checked first.
std::FILE* open_log_file(const std::string& path) {
    struct stat st {};
    const bool there = ::stat(path.c_str(), &st) == 0;
    const int fd = there && !S_ISREG(st.st_mode)
                       ? -1
                       : ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if ((there && !S_ISREG(st.st_mode)) || (fd >= 0 && fstat(fd, &st) == 0 && !S_ISREG(st.st_mode))) {
        if (fd >= 0) ::close(fd);
        std::fprintf(stderr, "error: log file %s is not a regular file; the log goes to stderr only\n",
                     path.c_str());
        return nullptr;
    }
    std::FILE* f = fd >= 0 ? fdopen(fd, "a") : nullptr;
    if (!f) {
        if (fd >= 0) ::close(fd);
        std::fprintf(stderr, "error: cannot open log file %s (%s)\n", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return f;
}

}  // namespace

void set_file(const std::string& path) {
    State& s = state();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.file_path.clear();
    if (path.empty()) return;
    s.file = open_log_file(path);
    if (!s.file) return;
    s.file_path = path;
}

const std::string& file_path() { return state().file_path; }

void set_echo(bool to_stderr) { state().echo = to_stderr; }
bool echo() { return state().echo; }

}  // namespace engine::log
