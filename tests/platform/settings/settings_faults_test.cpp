// The settings file under faults made by real second processes: a lock held
// at start, a file that cannot be opened, two games writing at once, a full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "platform/log/Log.h"
#include "platform/settings/Settings.h"

namespace fs = std::filesystem;

namespace {

// Exit code a child gives when it cannot set up the mount it needs. It differs from the 0, 1, 3
// and 4 that the full-disk child returns, so the parent can tell a skip from a failure.
constexpr int kSkip = 77;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `body` in a child process; its return value is the exit code.
pid_t start_child(const std::function<int()>& body) {
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::cout.flush();
    const pid_t pid = fork();
    // _exit ends the child without running static destructors or exit handlers, and keeps it from
    // returning into the test runner as a second copy.
    if (pid == 0) _exit(body());
    return pid;
}

int wait_child(pid_t pid) {
    int status = 0;
    // A child ended by a signal gives -1, so a crash cannot pass for the exit code 0 the tests
    // expect.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// True only when the log holds exactly one line and it contains `part`. The answer is a bool, not
// an expectation, because a child can pass its verdict on only through its exit code; the log goes
// to stderr to explain a failure there.
bool one_line_with(const std::string& part) {
    const auto& l = engine::log::lines();
    if (l.size() != 1 || l[0].find(part) == std::string::npos) {
        std::cerr << "log: " << (l.empty() ? std::string("(none)") : l[0]) << " [" << l.size() << " lines]\n";
        return false;
    }
    return true;
}

class SettingsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::set_echo(false);
        engine::log::clear();
        dir_ = fs::temp_directory_path() / ("tractor-faults-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Gives the file back the rights a test may have taken away. The error_code overload
        // matters for tests that leave no settings.db here, where the throwing one would fail the
        // teardown.
        fs::permissions(db(), fs::perms::owner_all, ec);
        fs::remove_all(dir_);
    }
    std::string db() const { return (dir_ / "settings.db").string(); }
    bool nothing_moved_aside() const {
        for (auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find("damaged") != std::string::npos) return false;
        return true;
    }
    // The store is a temporary that is gone when the statement ends, so the test holds no open
    // handle when it then locks or harms the file.
    void save_level(int v) { engine::make_file_settings(db())->set_int("Level", v); }
    fs::path dir_;
};

// Another process holds the write lock until `release` is closed (or for `hold_ms`).
pid_t hold_lock(const std::string& path, const int release[2], int locked, int hold_ms) {
    return start_child([=] {
        // The child drops its inherited copy of the write end; with it open, the read below would
        // never see the end of the pipe.
        close(release[1]);
        sqlite3* db = nullptr;
        // BEGIN EXCLUSIVE takes the lock at once, while a plain BEGIN would put it off until the
        // first statement that touches the file.
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 1;
        // Sent only after the lock is taken, so the parent cannot open its store too early.
        if (write(locked, "x", 1) != 1) return 1;
        if (hold_ms > 0) {
            usleep(hold_ms * 1000);
        } else {
            char c;
            // Nothing is ever written to this pipe; read returns 0 once the parent closes its
            // write end, and that ends the wait.
            while (read(release[0], &c, 1) > 0) {
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return 0;
    });
}

}  // namespace

TEST_F(SettingsFaults, ALockAtStartIsWaitedForThenLeftAlone) {
    save_level(4);
    // First pass: the lock lasts 300 ms and the store may wait 3000, so it opens normally. Second
    // pass: the lock lasts until the parent lets go, so the store's 300 ms wait has to run out.
    for (const int hold_ms : {300, 0}) {
        SCOPED_TRACE(hold_ms ? "a brief lock" : "a lock held past the wait");
        int release[2], locked[2];
        ASSERT_EQ(pipe(release), 0);
        ASSERT_EQ(pipe(locked), 0);
        const pid_t holder = hold_lock(db(), release, locked[1], hold_ms);
        close(release[0]);
        char c;
        ASSERT_EQ(read(locked[0], &c, 1), 1);
        engine::log::clear();
        auto s = engine::make_file_settings(db(), hold_ms ? 3000 : 300);
        if (hold_ms) {
            EXPECT_TRUE(engine::log::lines().empty());
            EXPECT_EQ(s->get_int("Level"), 4);
        } else {
            EXPECT_TRUE(
                one_line_with("is locked by another process (database is locked); progress will not be "
                              "saved this run"));
            s->set_int("Level", 9);  // kept for this run only
            EXPECT_EQ(s->get_int("Level"), 9);
        }
        // Closing the last write end frees a holder that has no time limit. It must come before
        // wait_child, or both processes would wait for each other.
        close(release[1]);
        close(locked[0]);
        close(locked[1]);
        EXPECT_EQ(wait_child(holder), 0);
        EXPECT_TRUE(nothing_moved_aside());
        // Opened again after the lock is gone: still 4 in both passes, so the 9 set during the
        // locked run never reached the file.
        EXPECT_EQ(engine::make_file_settings(db())->get_int("Level"), 4);
    }
}

TEST_F(SettingsFaults, AFileThatCannotBeOpenedIsLeftWhereItIs) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> harm;
        bool as_other_user;  // root opens any file: the check runs as nobody
    };
    // The journal case puts a folder under the name SQLite uses for its rollback journal. The
    // inner "x" keeps it from being empty, so neither unlink nor rmdir can clear it away.
    const Case cases[] = {
        {"no permission", [](const std::string& p) { fs::permissions(p, fs::perms::none); }, true},
        {"journal is a folder", [](const std::string& p) { fs::create_directories(p + "-journal/x"); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        save_level(5);
        // Read before the harm is done, since afterwards the file may be unreadable to this
        // process too.
        const std::string before = read_file(db());
        c.harm(db());
        const pid_t child = start_child([&] {
            // The group goes first: once the user id is given up, the process may no longer change
            // its group. The drop cannot be undone, which is one reason the check runs in a child.
            if (c.as_other_user && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
            engine::log::clear();
            auto s = engine::make_file_settings(db());
            // Both parts must be found in the same single line, because each call also demands
            // that the log has just one.
            return one_line_with("cannot be opened (") &&
                           one_line_with("it is left as it is; progress will not be saved")
                       ? 0
                       : 1;
        });
        EXPECT_EQ(wait_child(child), 0);
        EXPECT_TRUE(nothing_moved_aside());
        // Without read permission a parent that is not root could not compare the contents.
        fs::permissions(db(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(read_file(db()), before);
    }
}

// Writer w's i-th key, built by appending (GCC 12 warns falsely on "literal" + string).
static std::string writer_key(int w, int i) {
    // Writer 1's key 7 is "W1-7". The writers share no key, so neither can overwrite the other's
    // values.
    std::string k = "W";
    k += std::to_string(w);
    k += '-';
    k += std::to_string(i);
    return k;
}

TEST_F(SettingsFaults, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kWrites = 2000;
    // The children inherit this open store but do not use it; each opens its own, as an SQLite
    // connection must not be carried across a fork.
    auto reader = engine::make_file_settings(db());
    pid_t writers[2];
    for (int w = 0; w < 2; ++w)
        writers[w] = start_child([&, w] {
            auto s = engine::make_file_settings(db());
            for (int i = 0; i < kWrites; ++i) s->set_int(writer_key(w, i), i);
            return static_cast<int>(engine::log::lines().size());
        });
    for (pid_t p : writers) EXPECT_EQ(wait_child(p), 0) << "error lines in a writer";
    int lost = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kWrites; ++i) lost += reader->get_int(writer_key(w, i)) != i;
    // Read through the store that was open all along: the file, not a cache.
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(engine::log::lines().empty());
}

// A real ENOSPC: a 64 KiB tmpfs filled up, mounted in the child's own namespace.
TEST_F(SettingsFaults, AFullDiskIsReportedAndNothingIsMovedAside) {
    const std::string dir = dir_.string();
    const pid_t child = start_child([&] {
        // Root may mount once it has its own mount namespace; another user also needs a new user
        // namespace to gain that right.
        const int flags = getuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        // The mount tree is made private before the tmpfs is added, so the new mount does not
        // spread back to the parent's namespace.
        if (unshare(flags) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
            return kSkip;
        {
            // Flushing after each 4096-byte block makes the failed write show up in the stream at
            // once; 64 KiB holds at most 16 such blocks. The braces close the file before a store
            // is opened.
            std::ofstream fill(dir + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (fill.write(block.data(), block.size()) && fill.flush()) {
            }
        }
        // The second start meets whatever the first left on the full disk and must report it the
        // same way, not treat it as damage.
        for (int start = 0; start < 2; ++start) {
            engine::log::clear();
            auto s = engine::make_file_settings(dir + "/settings.db");
            s->set_int("Level", 2);
            if (!one_line_with("progress will not be saved this run") || s->get_int("Level") != 2) return 1;
            for (auto& e : fs::directory_iterator(dir))
                if (e.path().filename().string().find("damaged") != std::string::npos) return 3;
        }
        // With room again, a new store must save without a log line, and a further one must read
        // the 3 back from the file.
        fs::remove(dir + "/filler");
        engine::log::clear();
        engine::make_file_settings(dir + "/settings.db")->set_int("Level", 3);
        return engine::log::lines().empty() &&
                       engine::make_file_settings(dir + "/settings.db")->get_int("Level") == 3
                   ? 0
                   : 4;
    });
    const int rc = wait_child(child);
    // Checked in the parent, because a skip declared inside the child would be lost with it.
    if (rc == kSkip) GTEST_SKIP() << "no mount namespace here for a small full disk";
    EXPECT_EQ(rc, 0);
}
