#pragma once
// Seconds this process has been alive, from its start time in /proc: the
// benchmarks' "process start to first frame" figures. The start time is kept
// in clock ticks (10 ms) since boot; now is read from the same boot clock to
// the nanosecond, so the age is at most one tick too long, never short.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace bench {

inline double process_age() {
    std::ifstream stat("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), {});
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double uptime = double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    auto close = s.rfind(')');
    if (close == std::string::npos) return 0;
    // Field 22 (start time in clock ticks), counting from the field after ")".
    const char* p = s.c_str() + close + 2;
    for (int field = 3; field < 22 && *p; ++p)
        if (*p == ' ') ++field;
    return std::max(0.0, uptime - std::strtod(p, nullptr) / double(sysconf(_SC_CLK_TCK)));
}

}  // namespace bench
