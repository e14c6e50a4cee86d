/*
 * Checks that settings written through a store read back by type, last beyond the process, and
 * come through a damaged file as far as their rows can be read. The file tests share one pattern:
 * bring a database to some state at a path, open a store on that path, then compare its values,
 * the log and the files left in the folder. Damage is done by SQL or by raw bytes after the
 * writing store has closed. The log is shared by the whole process and its line counts are
 * asserted, so it must be cleared before the step under test.
 */
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace {

class SettingsFile : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs out of each other's folders, and the remove
    // clears what an aborted run with the same id may have left. The log is emptied because tests
    // count its lines from zero.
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
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test. Names with "-journal" are skipped, so a journal kept beside a damaged database
    // does not count as a second one.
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

// Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error.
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
    // Writing a key as the other type replaces it: the 0.5 is gone and the float reads as never
    // written.
    s->set_int("Sound", 1);
    EXPECT_EQ(s->get_int("Sound"), 1);
    EXPECT_EQ(s->get_float("Sound"), 0.0f);
}

TEST(MemorySettings, FreeFunctionsUseTheStoreSetAndAProcessStoreWithout) {
    engine::settings::set_store(nullptr);
    engine::settings::set_int("Level", 4);
    EXPECT_EQ(engine::settings::get_int("Level"), 4);
    auto mine = engine::make_memory_settings();
    engine::settings::set_store(mine.get());
    EXPECT_EQ(engine::settings::get_int("Level"), 0);
    engine::settings::set_float("Sound", 1.0f);
    EXPECT_EQ(mine->get_float("Sound"), 1.0f);
    // The store is set by raw pointer while mine still owns it, so it is unset before mine goes
    // out of scope. The 4 written first is still in the process store, untouched by the writes to
    // mine.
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
        // _exit runs no destructors, so s is never closed and the values must already be on disk.
        // It also keeps the child from running on into the rest of the test program.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto s = engine::make_file_settings(db());
    EXPECT_EQ(s->get_int("MissionCheck"), 6);
    EXPECT_EQ(s->get_float("Sound"), 0.25f);
    EXPECT_EQ(s->get_int("CarNo"), 0);
    // The child had its own copy of the log, so this covers only the parent's opening of the file.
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
        // Leaves the parent with the only read end. Should the parent go away, the child's next
        // write fails and its endless loop stops.
        close(pipefd[0]);
        auto s = engine::make_file_settings(db());
        for (int i = 0;; ++i) {
            s->set_int("Key" + std::to_string(i), i + 100);
            if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // Without this the parent would itself hold the pipe open, and a child that died early would
    // leave the read below waiting for ever instead of seeing the end.
    close(pipefd[1]);
    // last becomes the highest index acknowledged, and reading stops at 40, after 41 keys holding
    // 100 to 140. The child may get further before the kill; those extra keys are not checked.
    int last = -1, i = 0;
    while (last < 40 && read(pipefd[0], &i, sizeof i) == sizeof i) last = i;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipefd[0]);
    // A child that left through _exit(1) because its pipe write failed is caught here, since it
    // was not ended by a signal.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 40);
    auto s = engine::make_file_settings(db());
    // The offset of 100 matters: Key0 holding plain 0 would look the same as a missing key.
    for (int k = 0; k <= last; ++k) EXPECT_EQ(s->get_int("Key" + std::to_string(k)), k + 100) << "key " << k;
    EXPECT_TRUE(engine::log::lines().empty()) << engine::log::lines().front();
}

namespace {

// The ASSERT returns from this helper only, so a test calling it goes on after a failed open.
void run_sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
}

// The key index emptied in place (an index leaf with no cells): the table
// still holds every row, and a quick check passes.
void empty_key_index(const std::string& path) {
    int page = 0, page_size = 0;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema"
                       " WHERE type = 'index' AND tbl_name = 'settings'",
                       -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    page = sqlite3_column_int(st, 0);
    page_size = sqlite3_column_int(st, 1);
    // The statement must go before the close, as SQLite refuses to close a connection that still
    // has one. The connection in turn closes before the file is changed behind its back.
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::string leaf(static_cast<size_t>(page_size), '\0');
    // In SQLite's page format 0x0a marks an index leaf, and the zeros in bytes 3 and 4 say it has
    // no cells. Bytes 5 and 6 give the start of the cell content, high byte first: the page's end,
    // so 4096 is stored as 0x10 0x00.
    leaf[0] = 0x0a;
    leaf[5] = static_cast<char>((page_size >> 8) & 0xff);
    leaf[6] = static_cast<char>(page_size & 0xff);
    // Opening for both reading and writing keeps the contents; writing alone would cut the file to
    // nothing.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Pages count from 1, so page 3 of a 4096-byte database starts at byte 8192.
    f.seekp(static_cast<std::streamoff>(page - 1) * page_size);
    f.write(leaf.data(), static_cast<std::streamsize>(leaf.size()));
}

// The store closes on return, so callers can damage the file afterwards. Key0 holds 0, the same as
// a missing key reads, so the cases look at Key1 and above.
void write_keys(const std::string& p, int n) {
    auto s = engine::make_file_settings(p);
    for (int i = 0; i < n; ++i) s->set_int("Key" + std::to_string(i), i);
}

}  // namespace

// Each case: the damage, then what the fresh store still holds.
TEST_F(SettingsFile, DamagedFilesAreKeptAsideAndTheirReadableRowsGoOn) {
    // The text in line must appear in the logged message. The kept check runs twice, on the
    // recovered store and again after a reopen.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        std::function<bool(engine::SettingsStore&)> kept;
        const char* line;
    };
    auto nothing = [](engine::SettingsStore& s) { return !s.has_key("Key1"); };
    const std::vector<Case> cases = {
        {"text", [](const std::string& p) { std::ofstream(p) << "this is not a settings file\n"; }, nothing,
         "no keys could be read from it"},
        {"header then garbage",
         [](const std::string& p) {
             std::ofstream f(p, std::ios::binary);
             // The length is given because the 16-byte signature includes its closing zero byte.
             f.write("SQLite format 3\0", 16);
             for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 37 + 11) & 0xff));
         },
         nothing, "no keys could be read from it"},
        {"one byte", [](const std::string& p) { std::ofstream(p) << 'x'; }, nothing, "(1 bytes long"},
        {"torn database",
         [](const std::string& p) {
             write_keys(p, 500);
             // Overwrites 2048 bytes from the middle and leaves the length as it was. Key1 must
             // come through and Key499 must not; how many keys lie between depends on the page
             // layout, so the expected message names no count.
             const auto size = fs::file_size(p);
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(size / 2));
             for (int i = 0; i < 2048; ++i) f.put('\x5a');
         },
         [](engine::SettingsStore& s) { return s.get_int("Key1") == 1 && !s.has_key("Key499"); },
         "keys kept in a fresh file"},
        {"a damaged key index",
         [](const std::string& p) {
             write_keys(p, 300);
             // Makes 301 rows with the 300 keys. All are expected back, though the emptied index
             // no longer leads to any of them.
             engine::make_file_settings(p)->set_int("RemoveAds", 1);
             empty_key_index(p);
         },
         [](engine::SettingsStore& s) { return s.get_int("RemoveAds") == 1 && s.get_int("Key299") == 299; },
         "301 keys kept in a fresh file"},
        {"rows the game never writes",
         [](const std::string& p) {
             write_keys(p, 2);
             run_sql(p,
                     "PRAGMA ignore_check_constraints = ON;"
                     "INSERT INTO settings VALUES ('Odd', 'text', 'x'), ('Big', 'int', 99999999999)");
         },
         [](engine::SettingsStore& s) {
             return s.get_int("Key1") == 1 && !s.has_key("Odd") && !s.has_key("Big");
         },
         "2 keys kept in a fresh file"},
        {"a format no run can read",
         [](const std::string& p) {
             write_keys(p, 2);
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(19);  // the read version
             f.put('\x03');
         },
         nothing, "no keys could be read from it"},
        {"a folder in its place", [](const std::string& p) { fs::create_directories(fs::path(p) / "x"); },
         nothing, "no keys could be read from it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so files set aside by the case before would spoil the count
        // of one below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.damage(db());
        const bool was_file = fs::is_regular_file(db());
        const std::string before = was_file ? read_file(db()) : std::string();
        // Cleared after the damage, because making it may open stores of its own; the single line
        // expected next must come from the recovery.
        engine::log::clear();

        auto s = engine::make_file_settings(db());
        ASSERT_EQ(engine::log::lines().size(), 1u);
        const std::string& line = engine::log::lines()[0];
        EXPECT_NE(line.find(db() + " is damaged ("), std::string::npos) << line;
        EXPECT_NE(line.find(c.line), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        auto aside = damaged_files();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(line.find(aside[0].string()), std::string::npos);
        if (was_file) {
            EXPECT_EQ(read_file(aside[0]), before);
        }
        EXPECT_TRUE(c.kept(*s));

        s->set_int("Level", 3);
        // Closes the first store before the second opens. The log still holding one line at the
        // end shows that the fresh file is not taken for damaged in its turn.
        s.reset();
        auto again = engine::make_file_settings(db());
        EXPECT_EQ(again->get_int("Level"), 3);
        EXPECT_TRUE(c.kept(*again));
        EXPECT_EQ(engine::log::lines().size(), 1u);
    }
}

TEST_F(SettingsFile, AnEmptyFileIsSaidAndUsed) {
    // Creates a file of zero bytes. Unlike the one-byte case above, this is not treated as damage
    // and nothing is set aside.
    std::ofstream(db()).close();
    auto s = engine::make_file_settings(db());
    ASSERT_EQ(engine::log::lines().size(), 1u);
    EXPECT_EQ(engine::log::lines()[0], "settings file " + db() + " is empty; starting with fresh settings");
    EXPECT_TRUE(damaged_files().empty());
    s->set_int("Level", 2);
    // s is still open here, so its write must be visible to a second store on the same path.
    EXPECT_EQ(engine::make_file_settings(db())->get_int("Level"), 2);
    EXPECT_EQ(engine::log::lines().size(), 1u);
}
