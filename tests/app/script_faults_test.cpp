// The script runner under awkward values and signals: infinite and NaN fields,
// line breaks in arguments, a SIGTERM in the middle of a long wait.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

namespace fs = std::filesystem;

// Closeness has to scale with the numbers: 1e10 and 1e10 + 1 count as equal, while 1 and 1.001 do
// not. Scaled by an infinite operand, such a tolerance would let 50 pass for inf, so an infinity
// equals only one of the same sign, and NaN equals nothing.
TEST(ScriptNumbers, InfinitiesAndNaNCompareAsIEEEDoes) {
    const double inf = INFINITY, nan = NAN;
    const struct {
        double a, b;
        bool equal;
    } cases[] = {
        {inf, 50, false},  {50, inf, false}, {inf, inf, true},    {-inf, inf, false},     {-inf, -inf, true},
        {nan, nan, false}, {nan, 1, false},  {1, 1 + 1e-7, true}, {1e10, 1e10 + 1, true}, {1, 1.001, false},
    };
    for (const auto& c : cases) EXPECT_EQ(tractor::nearly_equal(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

namespace {

class ScriptFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // The quit request is kept outside the Engine object, so it is cleared before each test
        // builds its own engine.
        engine::app::reset_quit();
        engine::EngineOptions o;
        o.scene_dirs = {APP_SCENES_DIR};
        o.log_to_stderr = false;
        engine_ = std::make_unique<engine::Engine>(o);
        ASSERT_TRUE(engine_->load_scene_now("runner"));
    }
    std::string run(const std::string& text) {
        std::ostringstream out;
        tractor::run_script_text(*engine_, text, "t.script", out);
        return out.str();
    }
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

TEST_F(ScriptFaults, AnInfiniteFieldFailsAnEqualityCheck) {
    // The probe is taken by position, so it must stay the first component on Controller in the
    // scene.
    auto* probe = engine_->world().find("Controller")->components().front().get();
    const engine::FieldInfo* speed = engine::Registry::instance().find(probe->type_name())->field("speed");
    // set returns an error text, which is empty on success.
    ASSERT_TRUE(speed->set(*probe, engine::Value(double(INFINITY))).empty());
    EXPECT_EQ(run("expect RunnerProbe.speed == 50\n"),
              "t.script:1: expected RunnerProbe.speed == 50, got inf\n0 passed, 1 failed\n");
}

TEST_F(ScriptFaults, LineBreaksInArgumentsStayOnTheirLine) {
    // The first argument holds a backslash and an n, which the quotes turn into a line break; the
    // second holds a raw tab. Messages escape both again, so each failure still fills a single
    // line of output.
    EXPECT_EQ(run("\"bad\\ncommand\"\nexpect-text /Canvas/Label \"GO\tNOW\"\n"),
              "t.script:1: unknown command \"bad\\ncommand\"\n"
              "t.script:2: expected text \"GO\\tNOW\" on /Canvas/Label, got \"GO\\nNOW\"\n"
              "0 passed, 2 failed\n");
}

// Files a script cannot be: each is refused with one line, before it can
// block start-up or fill the memory. A byte-order mark is skipped.
TEST_F(ScriptFaults, AScriptFileIsARegularFileOfAtMostOneMebibyte) {
    const fs::path dir = fs::temp_directory_path() / ("tractor-script-files-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Opening a fifo for reading blocks until a writer comes, and /dev/zero never ends, so the
    // file type has to be checked before the content is read.
    const std::string fifo = (dir / "fifo.script").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // One byte past the limit and nothing but blank lines, so only the size can make it fail.
    std::ofstream(dir / "big.script") << std::string(tractor::kMaxScriptBytes + 1, '\n');
    // The mark is a literal of its own because its last hex escape would otherwise take the e of
    // expect as another digit.
    std::ofstream(dir / "bom.script") << "\xEF\xBB\xBF"
                                      << "expect-scene runner\n";
    const struct {
        std::string path, out;
    } cases[] = {
        {fifo, fifo + ": not a regular file; a script is read from a file\n0 passed, 1 failed\n"},
        {"/dev/zero", "/dev/zero: not a regular file; a script is read from a file\n0 passed, 1 failed\n"},
        {(dir / "big.script").string(),
         (dir / "big.script").string() + ": the script is longer than 1048576 bytes\n0 passed, 1 failed\n"},
        {(dir / "bom.script").string(), "1 passed, 0 failed\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        tractor::run_script_file(*engine_, c.path, out);
        EXPECT_EQ(out.str(), c.out);
    }
    fs::remove_all(dir);
}

// The real game: a script waiting days of frames, stopped by SIGTERM.
TEST(ScriptSignals, SIGTERMStopsARunWithItsSummary) {
    const fs::path dir = fs::temp_directory_path() / ("tractor-sigterm-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "long.script") << "frames 1\nwait-real 600000\nexpect-scene Nowhere\n";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t game = fork();
    if (game == 0) {
        dup2(out[1], 1);
        close(out[0]);
        const std::string data = (dir / "data").string(), script = (dir / "long.script").string();
        execl(TRACTOR_EXE, TRACTOR_EXE, "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit leaves without running the exit handlers or
        // flushing the buffers copied from the test process.
        _exit(127);
    }
    // While the parent holds the write end open, the read loop below would never see the end of
    // the output.
    close(out[1]);
    std::string text;
    char buf[512];
    ssize_t n;
    // Long enough for the game to start and the wait to be under way.
    sleep(2);
    kill(game, SIGTERM);
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    fs::remove_all(dir);
    // A game killed outright by the signal would not count as exited: it has to catch SIGTERM,
    // print its summary and leave with 128 + 15 = 143.
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_NE(text.find(":2: stopped by SIGTERM; the rest of the script did not run\n0 passed, 1 failed\n"),
              std::string::npos)
        << text;
}
