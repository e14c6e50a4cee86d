/*
 * Checks that settings keep their values and types in memory, across process ends and after the
 * file is damaged. The file tests write through one store and read through another opened later on
 * the same path, so the values have to come from disk. Two of them write in a forked child that
 * ends abruptly, by _exit or by SIGKILL. The log is shared state: it is cleared before each test
 * and each damage case, since the number of lines is part of what is checked.
 */
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::set_echo(false);
        engine::log::clear();
        dir_ = fs::temp_directory_path() / ("tractor-settings-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string db() const { return (dir_ / "settings.db").string(); }
    // Lists what was moved aside, by name prefix (rfind at position 0 means "starts with").
    // Journals moved along with a database are left out, so one damaged store counts once.
    std::vector<fs::path> damaged_files() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0 &&
                e.path().filename().string().find("-journal") == std::string::npos)
                out.push_back(e.path());
        return out;
    }
    fs::path dir_;
};

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(MemorySettings, UnwrittenKeysReadZeroAndEachKeyKeepsItsType) {
    auto s = engine::make_memory_settings();
    EXPECT_EQ(s->get_int("Level"), 0);
    EXPECT_EQ(s->get_float("Sound"), 0.0f);
    EXPECT_FALSE(s->has_key("Level"));
    s->set_int("Level", 7);
    s->set_float("Sound", 0.5f);
    EXPECT_EQ(s->get_int("Level"), 7);
    EXPECT_EQ(s->get_float("Sound"), 0.5f);
    EXPECT_TRUE(s->has_key("Level"));
    // A key read as the other type reads as never written.
    EXPECT_EQ(s->get_float("Level"), 0.0f);
    EXPECT_EQ(s->get_int("Sound"), 0);
    // Writing a key as the other type replaces it: the 0.5 stored before is gone, and the float
    // read falls back to 0.
    s->set_int("Sound", 1);
    EXPECT_EQ(s->get_int("Sound"), 1);
    EXPECT_EQ(s->get_float("Sound"), 0.0f);
}

TEST(MemorySettings, FreeFunctionsUseTheStoreSetAndAProcessStoreWithout) {
    engine::settings::set_store(nullptr);
    engine::settings::set_int("Level", 4);
    EXPECT_EQ(engine::settings::get_int("Level"), 4);
    auto mine = engine::make_memory_settings();
    // The free functions now go to `mine`, where "Level" was never written; the 4 stays behind in
    // the process store and is seen again at the end.
    engine::settings::set_store(mine.get());
    EXPECT_EQ(engine::settings::get_int("Level"), 0);
    engine::settings::set_float("Sound", 1.0f);
    EXPECT_EQ(mine->get_float("Sound"), 1.0f);
    // The store was handed over as a raw pointer, so it is detached before `mine` is destroyed.
    engine::settings::set_store(nullptr);
    EXPECT_EQ(engine::settings::get_int("Level"), 4);
}

TEST_F(SettingsFile, ValuesSurviveARestartOfTheProcess) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto s = engine::make_file_settings(db());
        s->set_int("MissionCheck", 5);
        s->set_float("Sound", 0.25f);
        s->set_int("MissionCheck", 6);
        // _exit skips the destructor of `s`, so the values must already have been written by the
        // set calls themselves.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto s = engine::make_file_settings(db());
    EXPECT_EQ(s->get_int("MissionCheck"), 6);
    EXPECT_EQ(s->get_float("Sound"), 0.25f);
    EXPECT_EQ(s->get_int("CarNo"), 0);
    EXPECT_TRUE(engine::log::lines().empty());
}

// The child acknowledges each write as soon as set_int returns; whatever the
// parent saw acknowledged before the kill must be on disk.
TEST_F(SettingsFile, AKillRightAfterAWriteLosesNothingWritten) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        auto s = engine::make_file_settings(db());
        for (int i = 0;; ++i) {
            // The value is offset by 100 so that a lost key, which reads 0, can never match, not
            // even key 0.
            s->set_int("Key" + std::to_string(i), i + 100);
            if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // With the parent's copy of the write end closed, a child that dies early ends the read loop
    // below instead of blocking it.
    close(pipefd[1]);
    // Reads until index 40 has arrived, which makes 41 acknowledged writes. The child may be
    // further on by then; only keys up to `last` are checked.
    int last = -1, i = 0;
    while (last < 40 && read(pipefd[0], &i, sizeof i) == sizeof i) last = i;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipefd[0]);
    // Shows that the child was still writing when the kill came and had not exited by itself.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 40);
    auto s = engine::make_file_settings(db());
    for (int k = 0; k <= last; ++k) EXPECT_EQ(s->get_int("Key" + std::to_string(k)), k + 100) << "key " << k;
    // The streamed front() is evaluated only when the expectation fails, which is when the log has
    // a line to show.
    EXPECT_TRUE(engine::log::lines().empty()) << engine::log::lines().front();
}

TEST_F(SettingsFile, DamagedFilesAreKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"text", [](const std::string& p) { std::ofstream(p) << "this is not a settings file\n"; }},
        {"header then garbage",
         [](const std::string& p) {
             std::ofstream f(p, std::ios::binary);
             // The 16 bytes are the 15 characters and the zero byte that open every SQLite 3
             // database, so a look at the header alone would accept this file. The bytes after it
             // follow a fixed pattern: 11, 48, 85 and so on.
             f.write("SQLite format 3\0", 16);
             for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 37 + 11) & 0xff));
         }},
        {"torn database",
         [](const std::string& p) {
             {
                 // The inner scope closes the store before its file is overwritten.
                 auto s = engine::make_file_settings(p);
                 for (int i = 0; i < 500; ++i) s->set_int("Key" + std::to_string(i), i);
             }
             const auto size = fs::file_size(p);
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // 2048 bytes are overwritten from the middle on, while the start of the file stays as
             // the store wrote it.
             f.seekp(static_cast<std::streamoff>(size / 2));
             for (int i = 0; i < 2048; ++i) f.put('\x5a');
         }},
        {"a folder in its place", [](const std::string& p) { fs::create_directories(fs::path(p) / "x"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file set aside by the previous case would otherwise be counted in this one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.damage(db());
        // A folder has no bytes to compare, so the check of unchanged contents is for files only.
        const bool was_file = fs::is_regular_file(db());
        const std::string before = was_file ? read_file(db()) : std::string();
        engine::log::clear();

        auto s = engine::make_file_settings(db());
        // An assertion that stops the test, because lines()[0] is read right below; the same goes
        // for aside[0].
        ASSERT_EQ(engine::log::lines().size(), 1u);
        EXPECT_NE(engine::log::lines()[0].find(db()), std::string::npos) << engine::log::lines()[0];
        EXPECT_EQ(engine::log::lines()[0].find('\n'), std::string::npos) << engine::log::lines()[0];
        auto aside = damaged_files();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(engine::log::lines()[0].find(aside[0].string()), std::string::npos);
        if (was_file) {
            EXPECT_EQ(read_file(aside[0]), before);
        }
        // The torn database held Key1 = 1, so a 0 here means that nothing was carried over into
        // the new store.
        EXPECT_EQ(s->get_int("Key1"), 0);

        s->set_int("Level", 3);
        // Closes the fresh store so that the next one must read the file. The log stays at one
        // line: the replacement opens without another report.
        s.reset();
        auto again = engine::make_file_settings(db());
        EXPECT_EQ(again->get_int("Level"), 3);
        EXPECT_EQ(engine::log::lines().size(), 1u);
    }
}
