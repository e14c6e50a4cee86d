/*
 * Checks how links are handed to the browser and how seeded random numbers behave. The link tests
 * replace either the opener function or the PATH that xdg-open is found on, then compare what was
 * started with what was logged. Opener, PATH, log and random seed are shared by the whole process,
 * so each test sets the ones it relies on and puts PATH back when it has changed it.
 */
#include "platform/app/App.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace {

// The opener is set as a plain function that can't carry state of its own, so what it records
// lives in this static list.
std::vector<std::string>& opened() {
    static std::vector<std::string> v;
    return v;
}
// Returning true reports a successful start, which open_url is expected to pass on to its caller.
bool record(const std::string& url) {
    opened().push_back(url);
    return true;
}

}  // namespace

TEST(OpenUrl, OnlyPlainHttpAndHttpsLinksAreHandedOver) {
    struct Case {
        std::string url;
        bool safe;
    };
    const std::vector<Case> cases = {
        {"https://play.example.com/store/apps/details?id=com.example.tractor", true},
        {"http://example.com", true},
        {"https://example.com/a;b$(id)`id`|z&w'q'\"r\"<x>", true},  // handed over as one argument, no shell
        {"https://example.com/%20encoded", true},
        {"", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"HTTPS://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.example.tractor", false},
        {"ftp://example.com", false},
        {"-https://example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7f", false},
    };
    engine::log::set_echo(false);
    engine::app::set_url_opener(&record);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The list and the log are emptied for each link, so the counts of one below belong to
        // this link alone.
        opened().clear();
        engine::log::clear();
        EXPECT_EQ(engine::app::is_safe_url(c.url), c.safe);
        EXPECT_EQ(engine::app::open_url(c.url), c.safe);
        if (c.safe) {
            ASSERT_EQ(opened().size(), 1u);
            EXPECT_EQ(opened()[0], c.url);
            EXPECT_TRUE(engine::log::lines().empty());
        } else {
            EXPECT_TRUE(opened().empty());
            ASSERT_EQ(engine::log::lines().size(), 1u);
            EXPECT_NE(engine::log::lines()[0].find("refused"), std::string::npos);
            // Must also hold for the link with a line break in it: a refusal stays on a single log
            // line.
            EXPECT_EQ(engine::log::lines()[0].find('\n'), std::string::npos);
        }
    }
    // A null opener brings back the real one, so the recorder does not stay in place for later
    // tests.
    engine::app::set_url_opener(nullptr);
}

// The real opener: a stand-in xdg-open on PATH records its arguments, so the
// test sees exactly what a browser would get and that no shell ran.
TEST(OpenUrl, TheBrowserGetsTheLinkAsItsOnlyArgument) {
    const fs::path dir = fs::temp_directory_path() / ("tractor-open-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path args = dir / "args";
    const fs::path marker = dir / "shell-ran";
    {
        // The stream closes at the end of this block, before the script is run: Linux refuses to
        // execute a file that is still open for writing. The script writes to a temporary name and
        // renames it, so the wait below never finds a half-written file.
        std::ofstream s(dir / "xdg-open");
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "args.tmp").string() << "\"\nmv \""
          << (dir / "args.tmp").string() << "\" \"" << args.string() << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);

    // A shell would expand these parts and create the marker file. ${IFS} stands where a space
    // would be, since a link with a space is refused before it gets to the opener.
    const std::string url =
        "https://example.com/?q=$(touch${IFS}" + marker.string() + ");touch${IFS}" + marker.string();
    engine::app::set_url_opener(nullptr);
    EXPECT_TRUE(engine::app::open_url(url));
    // The script runs in another process and may finish after open_url returns, so this waits up
    // to 500 x 10 ms = 5 s.
    for (int i = 0; i < 500 && !fs::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", old_path.c_str(), 1);

    std::ifstream in(args);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker));
    fs::remove_all(dir);
}

TEST(OpenUrl, AMissingBrowserOpenerIsLogged) {
    const fs::path empty = fs::temp_directory_path() / ("tractor-nopath-" + std::to_string(getpid()));
    fs::create_directories(empty);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH holds nothing but an empty directory, so xdg-open can't be found and the failure to
    // start must come back to the caller as false.
    setenv("PATH", empty.c_str(), 1);
    engine::app::set_url_opener(nullptr);
    engine::log::clear();
    EXPECT_FALSE(engine::app::open_url("https://example.com/"));
    // Restored before the assertions, since a failing ASSERT leaves the test at once and would
    // keep the broken PATH for later tests.
    setenv("PATH", old_path.c_str(), 1);
    fs::remove_all(empty);
    ASSERT_EQ(engine::log::lines().size(), 1u);
    EXPECT_EQ(engine::log::lines()[0],
              "could not start the browser for https://example.com/ (xdg-open: No such file or directory)");
}

TEST(Random, SeededRunsRepeatAndStayInTheHalfOpenRange) {
    engine::log::set_echo(false);
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 200; ++i) v.push_back(engine::app::random_range(3, 7));
        return v;
    };
    engine::app::seed(42);
    const auto a = draw();
    engine::app::seed(42);
    EXPECT_EQ(draw(), a);
    std::vector<int> seen(4, 0);
    for (int x : a) {
        // These must be ASSERTs: a value outside 3 to 6 would index past the four counters below.
        ASSERT_GE(x, 3);
        ASSERT_LT(x, 7);
        ++seen[x - 3];
    }
    for (int n : seen) EXPECT_GT(n, 0);
    EXPECT_EQ(engine::app::random_range(5, 6), 5);
    EXPECT_EQ(engine::app::random_range(5, 5), 5);
    engine::log::clear();
    // A reversed range yields its lower argument like the empty one above, but also logs a line.
    EXPECT_EQ(engine::app::random_range(5, 2), 5);
    EXPECT_EQ(engine::log::lines().size(), 1u);
}
