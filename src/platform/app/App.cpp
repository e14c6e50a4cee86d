#include "platform/app/App.h"

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "platform/core/EngineContext.h"
#include "platform/log/Log.h"

namespace engine::app {

namespace {

struct State {
    std::mt19937_64 rng;
    bool seeded = false;
    bool quit = false;
    bool (*opener)(const std::string&) = nullptr;
};

State& state() { return EngineContext::current().state<State>(); }

// Seeds from the two clocks on first use unless seed() came earlier, so numbers repeat between
// runs only from a seed() call on.
std::mt19937_64& rng() {
    State& s = state();
    if (!s.seeded) {
        s.rng.seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
        s.seeded = true;
    }
    return s.rng;
}

// Schemes are case-insensitive: "HTTPS://" is an https link too.
bool starts_with_scheme(const std::string& s, const std::string& scheme) {
    if (s.size() < scheme.size()) return false;
    // Only the link is lowered, so the scheme must be passed in lower case. The cast keeps bytes
    // above 0x7f from reaching tolower as negative values, which is undefined.
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != scheme[i]) return false;
    return true;
}

// Links are shown in log lines; unprintable bytes are written as \xNN.
std::string printable(const std::string& s) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // High four bits first: byte 0x1b gives the digits 1 and b.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Why the last start of the browser failed, for the log line.
std::string opener_failure;

#ifndef __EMSCRIPTEN__
// Hands the link to xdg-open as its only argument, with no shell. A double
// fork leaves no child to reap while the browser runs; a pipe closed by a
// successful exec tells whether xdg-open could be started at all.
bool exec_opener(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        opener_failure = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        opener_failure = std::string("fork: ") + std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], const_cast<char* const*>(argv));
            const int err = errno;
            if (write(report[1], &err, sizeof err) != sizeof err) _exit(126);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(report[1]);
    int status = 0;
    pid_t r;
    do {
        r = waitpid(child, &status, 0);
    } while (r < 0 && errno == EINTR);
    int exec_errno = 0;
    ssize_t got;
    do {
        got = read(report[0], &exec_errno, sizeof exec_errno);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == sizeof exec_errno) {
        opener_failure = std::string("xdg-open: ") + std::strerror(exec_errno);
        return false;
    }
    // With SIGCHLD ignored the child is reaped for us; the fork itself worked.
    if (r < 0) return errno == ECHILD;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
bool (*system_opener)(const std::string&) = &exec_opener;
#else
// The browser backend installs the page's as the program starts.
bool (*system_opener)(const std::string&) = nullptr;
#endif

}  // namespace

int random_range(int min, int max_exclusive) {
    if (max_exclusive <= min) {
        if (max_exclusive < min)
            log::error("random_range: empty range [" + std::to_string(min) + ", " +
                       std::to_string(max_exclusive) + ")");
        return min;
    }
    // Both bounds of this distribution are inclusive, hence the minus one: random_range(0, 3)
    // draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max_exclusive - 1);
    return d(rng());
}

void seed(uint64_t s) {
    state().rng.seed(s);
    state().seeded = true;
}

bool is_safe_url(const std::string& url) {
    std::size_t host;
    if (starts_with_scheme(url, "https://"))
        host = 8;
    else if (starts_with_scheme(url, "http://"))
        host = 7;
    else
        return false;
    if (url.size() <= host || url[host] == '/') return false;
    // Spaces are refused along with control characters; bytes above 0x7f pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool open_url(const std::string& url) {
    if (!is_safe_url(url)) {
        log::error("refused to open link \"" + printable(url) + "\": only http and https links are opened");
        return false;
    }
    auto opener = state().opener ? state().opener : system_opener;
    opener_failure = opener ? "" : "no link opener on this platform";
    if (!opener || !opener(url)) {
        log::error("could not start the browser for " + url +
                   (opener_failure.empty() ? "" : " (" + opener_failure + ")"));
        return false;
    }
    return true;
}

void quit() { state().quit = true; }
bool quit_requested() { return state().quit; }
void reset_quit() { state().quit = false; }

void set_url_opener(bool (*opener)(const std::string&)) { state().opener = opener; }
void set_system_url_opener(bool (*opener)(const std::string&)) { system_opener = opener; }

bool log_link(const std::string& url) {
    log::info("open link " + url);
    return true;
}

}  // namespace engine::app
