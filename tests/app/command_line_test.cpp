/*
 * Checks what the command line parser makes of its arguments: the options, the text on each stream
 * and the exit code. The tests of flags go through one helper that captures all of these, so
 * nothing has to be launched. A code of -1 stands for accepted arguments, 0 for help and 2 for a
 * refusal. The last test asks for the default data folder directly and changes the process
 * environment for it, so it has to put the variables back.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"

namespace {

struct Parsed {
    int code;
    tractor::AppOptions options;
    std::string out, err;
};

Parsed parse(std::vector<const char*> args) {
    // The parser gets a full argv, so the program name takes index 0 and is counted in the size.
    args.insert(args.begin(), "tractor");
    Parsed p;
    std::ostringstream out, err;
    p.code = tractor::parse_command_line(static_cast<int>(args.size()), args.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

}  // namespace

TEST(CommandLine, ReadsEveryFlag) {
    // The seed is 2^64 - 1, which neither a signed 64-bit integer nor a double can hold exactly.
    // --headless has to be here because --ads-auto-close is refused without it, and both scene
    // folders have to exist.
    const auto p = parse({"--headless",
                          "--data-dir",
                          "/tmp/d",
                          "--seed",
                          "18446744073709551615",
                          "--frames",
                          "30",
                          "--scene",
                          "Gameplay",
                          "--scene-dir",
                          "/tmp",
                          "--scene-dir",
                          "/",
                          "--fullscreen",
                          "--width",
                          "800",
                          "--height",
                          "600",
                          "--ads-delay",
                          "0.5",
                          "--ads-fill",
                          "1",
                          "--ads-auto-close",
                          "2",
                          "--autopilot"});
    ASSERT_EQ(p.code, -1) << p.err;
    const auto& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.data_dir, "/tmp/d");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.scene, "Gameplay");
    // A repeated --scene-dir adds a folder instead of replacing the one before, and the order is
    // kept.
    EXPECT_EQ(o.scene_dirs, (std::vector<std::string>{"/tmp", "/"}));
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    // Exact comparison works here: 0.5, 1 and 2 have exact binary values.
    EXPECT_EQ(o.ads_delay, 0.5);
    EXPECT_EQ(o.ads_fill, 1.0);
    EXPECT_EQ(o.ads_auto_close, 2.0);
    EXPECT_TRUE(o.autopilot);
}

TEST(CommandLine, AScreenshotIsTakenOfTheWindow) {
    EXPECT_EQ(parse({"--screenshot", "s.png"}).options.screenshot, "s.png");
    const auto p = parse({"--headless", "--screenshot", "s.png"});
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(
        p.err,
        "tractor: --screenshot needs the game window and cannot be used with --headless (see --help)\n");
}

// In the window an ad waits for its close control, so the flag would be ignored there.
TEST(CommandLine, AdsCloseThemselvesOnlyHeadless) {
    EXPECT_EQ(parse({"--headless", "--ads-auto-close", "1"}).options.ads_auto_close, 1.0);
    const auto p = parse({"--ads-auto-close", "1"});
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(
        p.err,
        "tractor: --ads-auto-close works only with --headless: in the window a full-screen ad waits for its "
        "close control (see --help)\n");
}

TEST(CommandLine, DefaultsLeaveOptionalValuesUnset) {
    const auto p = parse({});
    ASSERT_EQ(p.code, -1);
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.seed);
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.ads_fill);
}

TEST(CommandLine, BadFlagsGiveOneLineAndExitCodeTwo) {
    // Each row breaks one rule, such as an unknown flag, a missing value or a number out of range.
    // The two /nonexistent paths must stay absent on the machine that runs the test.
    const std::vector<std::vector<const char*>> bad = {
        {"--no-such-flag"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--seed", "-3"},
        {"--width", "0"},
        {"--ads-fill", "1.5"},
        {"--script", "/nonexistent/file.script"},
        {"--scene-dir", "/nonexistent/folder"},
        {"stray"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        const auto p = parse(args);
        EXPECT_EQ(p.code, 2);
        EXPECT_EQ(p.out, "");
        // This has to stop the test: for an empty string both sides of the next check would be
        // npos, and it would pass.
        ASSERT_FALSE(p.err.empty());
        // The first newline is also the last character, so the message is exactly one line.
        EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << p.err;
    }
}

TEST(CommandLine, BadValuesAreNamedInOneShortLine) {
    // The seed row is 2^64, one more than the largest accepted seed. The nan rows matter because
    // nan compares false with both ends of a range, so a plain below-or-above check would let it
    // through.
    const struct {
        std::vector<const char*> args;
        const char* line;
    } cases[] = {
        {{"--frames", "-1"}, "--frames: \"-1\" is not a whole number from 0 to 9223372036854775807"},
        {{"--frames", "99999999999999999999"},
         "--frames: \"99999999999999999999\" is not a whole number from 0"},
        {{"--seed", "18446744073709551616"}, "--seed: \"18446744073709551616\" is not a whole number"},
        {{"--width", "0"}, "--width: \"0\" is not a whole number from 1 to 16384"},
        {{"--ads-fill", "nan"}, "--ads-fill: \"nan\" is not a number from 0 to 1"},
        {{"--ads-delay", "nan"}, "--ads-delay: \"nan\" is not a number from 0 to 86400"},
        {{"--ads-auto-close", "inf"}, "--ads-auto-close: \"inf\" is not a number from 0 to 86400"},
        {{"--ads-delay", "-1"}, "--ads-delay: \"-1\" is not a number from 0 to 86400"},
        {{"--scene", ""}, "--scene: the scene name is empty"},
        {{"--data-dir", ""}, "--data-dir: the folder name is empty"},
        {{"--screenshot", ""}, "--screenshot: the file name is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto p = parse(c.args);
        EXPECT_EQ(p.code, 2);
        // Searching backwards from position 0 can match only at the start, so a row may leave out
        // the end of its message, as the second one does.
        EXPECT_EQ(p.err.rfind(std::string("tractor: ") + c.line, 0), 0u) << p.err;
        EXPECT_LT(p.err.size(), 120u) << p.err;
    }
}

TEST(CommandLine, HelpListsTheFlagsAndExitsZero) {
    const auto p = parse({"--help"});
    // Help is neither a run (-1) nor an error (2), and its text goes to the output stream.
    EXPECT_EQ(p.code, 0);
    for (const char* flag :
         {"--headless", "--data-dir", "--seed", "--frames", "--script", "--scene", "--scene-dir"})
        EXPECT_NE(p.out.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, DataFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the text behind the pointer; later the
    // pointer only tells whether the variable was set.
    const std::string saved = old ? old : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/var/tmp/xdg", 1);
    // The checks in this test are EXPECTs, so a failed one still reaches the restoring lines at
    // the end.
    EXPECT_EQ(tractor::default_data_dir(), "/var/tmp/xdg/tractor");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(tractor::default_data_dir(), "/home/player/.local/share/tractor");
    // A relative HOME is passed over for the user database's home, with a note.
    setenv("HOME", "games", 1);
    std::string note;
    // XDG_DATA_HOME is still "relative" here, so both variables are passed over.
    const std::string dir = tractor::default_data_dir(&note);
    EXPECT_EQ(dir.rfind("games", 0), std::string::npos) << dir;
    EXPECT_EQ(note, "HOME (games) is not an absolute path; it is not used");
    setenv("HOME", home.c_str(), 1);
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
