// The settings file under faults made by real second processes: a lock held
// at start and during the run, a file that cannot be opened or written (a
// full disk, a read-only folder, a read-only header, a file deleted or
// replaced under the game), two games writing at once, a kill while writes
// are queued.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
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
// Polls often enough to get in between the writes of a writer that never pauses.
int poll_briefly(void*, int tries) {
    usleep(200);
    return tries < 50000;
}

// With `sql`, it runs that inside its transaction first.
pid_t hold_lock(const std::string& path, const int release[2], int locked, int hold_ms, const char* sql) {
    return start_child([=] {
        close(release[1]);
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
            sqlite3_busy_handler(db, poll_briefly, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK ||
            (sql && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK))
            return 1;
        if (write(locked, "x", 1) != 1) return 1;
        if (hold_ms > 0) {
            usleep(hold_ms * 1000);
        } else {
            char c;
            while (read(release[0], &c, 1) > 0) {
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return 0;
    });
}

// Polls the store's frame hook until a line holding `part` is logged.
bool logged_soon(engine::SettingsStore& s, const std::string& part, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 10) {
        s.end_frame();
        for (auto& l : engine::log::lines())
            if (l.find(part) != std::string::npos) return true;
        usleep(10000);
    }
    return false;
}

int lines_with(const std::string& part) {
    int n = 0;
    for (auto& l : engine::log::lines()) n += l.find(part) != std::string::npos;
    return n;
}

struct HeldLock {
    HeldLock(const std::string& path, int hold_ms = 0, const char* sql = nullptr) {
        int locked[2];
        EXPECT_EQ(pipe(release), 0);
        EXPECT_EQ(pipe(locked), 0);
        holder = hold_lock(path, release, locked[1], hold_ms, sql);
        close(release[0]);
        close(locked[1]);
        char c;
        EXPECT_EQ(read(locked[0], &c, 1), 1);
        close(locked[0]);
    }
    int free() {
        if (release[1] >= 0) close(release[1]);
        release[1] = -1;
        return wait_child(holder);
    }
    ~HeldLock() {
        if (release[1] >= 0) free();
    }
    int release[2];
    pid_t holder;
};

}  // namespace

TEST_F(SettingsFaults, ALockAtStartIsWaitedForThenRetriedInTheBackground) {
    {
        auto s = engine::make_file_settings(db());
        s->set_int("Level", 4);
        s->set_int("CarNo", 2);
    }
    {
        SCOPED_TRACE("a brief lock");
        HeldLock lock(db(), 300);
        engine::log::clear();
        auto s = engine::make_file_settings(db(), 3000);
        EXPECT_TRUE(engine::log::lines().empty());
        EXPECT_EQ(s->get_int("Level"), 4);
        EXPECT_EQ(lock.free(), 0);
    }
    SCOPED_TRACE("a lock held past the wait");
    HeldLock lock(db());
    engine::log::clear();
    auto s = engine::make_file_settings(db(), 300);
    EXPECT_TRUE(
        one_line_with("is locked by another process (database is locked); progress is kept for this "
                      "run and saved once it can be"));
    EXPECT_EQ(s->get_int("CarNo"), 0);  // not read yet
    s->set_int("Level", 9);
    EXPECT_EQ(s->get_int("Level"), 9);
    EXPECT_EQ(lock.free(), 0);
    EXPECT_TRUE(logged_soon(*s, "progress is being saved again"));
    // The file's values under this run's own.
    EXPECT_EQ(s->get_int("CarNo"), 2);
    EXPECT_EQ(s->get_int("Level"), 9);
    EXPECT_EQ(engine::log::lines().size(), 2u);
    EXPECT_TRUE(nothing_moved_aside());
    auto again = engine::make_file_settings(db());
    EXPECT_EQ(again->get_int("Level"), 9);
    EXPECT_EQ(again->get_int("CarNo"), 2);
}

// The other process raises the unlock frontier while it holds the lock; this
// run's smaller value must not lower it, its other writes must land.
TEST_F(SettingsFaults, ALockDuringTheRunQueuesWritesAndTheFileNeverGoesBack) {
    auto s = engine::make_file_settings(db(), 500, {"MissionCheck"});
    s->set_int("Level", 1);
    HeldLock lock(db(), 0,
                  "INSERT INTO settings VALUES ('MissionCheck', 'int', 8)"
                  " ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    for (int i = 0; i < 100; ++i) {
        s->set_int("Level", i % 14);
        s->set_int("MissionCheck", 5);
        s->set_float("Sound", 0.5f);
    }
    EXPECT_EQ(s->get_int("Level"), 99 % 14);
    EXPECT_EQ(s->get_int("MissionCheck"), 5);
    EXPECT_EQ(s->get_float("Sound"), 0.5f);
    EXPECT_TRUE(logged_soon(*s, "progress is not being saved: database is locked (settings file " + db()));
    EXPECT_EQ(lock.free(), 0);
    EXPECT_TRUE(logged_soon(*s, "progress is being saved again"));
    EXPECT_EQ(engine::log::lines().size(), 2u) << engine::log::lines().back();
    EXPECT_EQ(s->get_int("MissionCheck"), 8);
    auto file = engine::make_file_settings(db());
    EXPECT_EQ(file->get_int("Level"), 99 % 14);
    EXPECT_EQ(file->get_int("MissionCheck"), 8);
    EXPECT_EQ(file->get_float("Sound"), 0.5f);
}

TEST_F(SettingsFaults, AtExitWhatIsStillQueuedGetsOneTryThenOneLine) {
    HeldLock lock(db());
    auto s = engine::make_file_settings(db(), 100);
    engine::log::clear();
    s->set_int("Level", 3);
    s->set_int("CarNo", 1);
    s.reset();
    EXPECT_TRUE(one_line_with("settings file " + db() +
                              ": not saved at exit (database is locked): \"CarNo\", \"Level\""));
}

TEST_F(SettingsFaults, AFileThatCannotBeOpenedIsLeftWhereItIs) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> harm;
        bool as_other_user;  // root opens any file: the check runs as nobody
    };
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
        const std::string before = read_file(db());
        c.harm(db());
        const pid_t child = start_child([&] {
            if (c.as_other_user && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
            engine::log::clear();
            auto s = engine::make_file_settings(db());
            return one_line_with("cannot be opened (") &&
                           one_line_with(
                               "it is left as it is; progress is kept for this run and saved once it can be")
                       ? 0
                       : 1;
        });
        EXPECT_EQ(wait_child(child), 0);
        EXPECT_TRUE(nothing_moved_aside());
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
    auto reader = engine::make_file_settings(db());
    pid_t writers[2];
    for (int w = 0; w < 2; ++w)
        writers[w] = start_child([&, w] {
            auto s = engine::make_file_settings(db());
            for (int i = 0; i < kWrites; ++i) {
                s->set_int(writer_key(w, i), i);
                usleep(200);  // a game writes now and then, not without pause
            }
            s.reset();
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

namespace {

// Sets the header's write version (3: readable, not writable) and bumps the
// change counter so an open connection sees the change.
void set_write_version(const std::string& path, char version) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char counter[4];
    f.seekg(24);
    f.read(reinterpret_cast<char*>(counter), 4);
    ++counter[3];
    f.seekp(18);
    f.put(version);
    f.seekp(24);
    f.write(reinterpret_cast<const char*>(counter), 4);
}

// A 64 KiB tmpfs over `dir`, in the process's own mount namespace.
bool small_disk(const std::string& dir) {
    const int flags = getuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    return unshare(flags) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
}

void fill_disk(const std::string& dir) {
    std::ofstream fill(dir + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (fill.write(block.data(), block.size()) && fill.flush()) {
    }
}

// Root can write into any folder: the folder is given to an ordinary user.
bool as_owner_of(const std::string& dir) {
    if (getuid() != 0) return true;
    return chown(dir.c_str(), 65534, 65534) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

}  // namespace

// Each case: a file that cannot be written for a while, then can again. The
// run keeps its own values, says so once, and saves them once it can.
TEST_F(SettingsFaults, WritesThatFailAreKeptForTheRunAndSavedOnceTheyCanBe) {
    using Step = std::function<void(const std::string& dir, const std::string& db)>;
    struct Case {
        const char* name;
        std::function<bool(const std::string& dir)> setup;  // false: cannot be made here
        Step harm, heal;
    };
    const auto none = [](const std::string&, const std::string&) {};
    const Case cases[] = {
        {"a full disk", small_disk, [](const std::string& d, const std::string&) { fill_disk(d); },
         [](const std::string& d, const std::string&) { fs::remove(d + "/filler"); }},
        {"a read-only folder", as_owner_of,
         [](const std::string& d, const std::string&) {
             fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         },
         [](const std::string& d, const std::string&) { fs::permissions(d, fs::perms::owner_all); }},
        {"a header that says read-only", [](const std::string&) { return true; },
         [](const std::string&, const std::string& db) { set_write_version(db, 3); },
         [](const std::string&, const std::string& db) { set_write_version(db, 1); }},
        {"the file deleted under the game", [](const std::string&) { return true; },
         [](const std::string&, const std::string& db) { fs::remove(db); }, none},
        {"the file replaced under the game", [](const std::string&) { return true; },
         [](const std::string&, const std::string& db) {
             engine::make_file_settings(db + ".other")->set_int("Other", 6);
             fs::rename(db + ".other", db);
         },
         none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string dir = dir_.string(), path = db();
        const pid_t child = start_child([&] {
            if (!c.setup(dir)) return kSkip;
            engine::make_file_settings(path)->set_int("Level", 5);
            auto s = engine::make_file_settings(path, 500, {"MissionCheck"});
            engine::log::clear();
            c.harm(dir, path);
            for (int i = 0; i < 50; ++i) {
                s->set_int("Level", 7);
                s->set_int("CarNo", 2);
                s->set_int("MissionCheck", 3);
            }
            if (s->get_int("Level") != 7 || s->get_int("CarNo") != 2 || s->get_int("MissionCheck") != 3)
                return 1;
            c.heal(dir, path);
            if (!logged_soon(*s, "progress is being saved again")) {
                for (auto& l : engine::log::lines()) std::cerr << l << "\n";
                return 2;
            }
            if (lines_with("progress is not being saved: ") != 1 || engine::log::lines().size() != 2)
                return 3;
            s.reset();
            auto file = engine::make_file_settings(path);
            if (file->get_int("Level") != 7 || file->get_int("CarNo") != 2 ||
                file->get_int("MissionCheck") != 3)
                return 4;
            for (auto& e : fs::directory_iterator(dir))
                if (e.path().filename().string().find("damaged") != std::string::npos) return 5;
            return engine::log::lines().size() == 2 ? 0 : 6;
        });
        const int rc = wait_child(child);
        if (rc == kSkip) {
            std::cout << "skipped here: " << c.name << "\n";
            continue;
        }
        EXPECT_EQ(rc, 0);
    }
}

// The child acknowledges each write as set_int returns. A lock taken halfway
// queues its writes; whatever reached the file before the kill is intact.
TEST_F(SettingsFaults, AKillWhileWritesAreQueuedLosesNothingTheFileTook) {
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const std::string path = db();
    const pid_t writer = start_child([&] {
        close(acks[0]);
        auto s = engine::make_file_settings(path);
        for (int i = 0;; ++i) {
            s->set_int(writer_key(0, i), i + 100);
            if (write(acks[1], &i, sizeof i) != sizeof i) return 1;
            usleep(500);  // a game writes now and then, not without pause
        }
    });
    close(acks[1]);
    auto wait_for_ack = [&](int at_least) {
        int i = -1, last = -1;
        while (last < at_least && read(acks[0], &i, sizeof i) == sizeof i) last = i;
        return last;
    };
    const int before_lock = wait_for_ack(40);
    {
        HeldLock lock(path);
        usleep(1000);
        wait_for_ack(before_lock + 40);  // writes queued behind the lock
        EXPECT_EQ(lock.free(), 0);
    }
    const int last = wait_for_ack(before_lock + 400);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    close(acks[0]);
    engine::log::clear();
    auto s = engine::make_file_settings(path);
    EXPECT_TRUE(engine::log::lines().empty()) << engine::log::lines().front();
    int present = 0;
    for (int k = 0; k <= last; ++k) {
        const std::string key = writer_key(0, k);
        if (!s->has_key(key)) continue;
        ++present;
        EXPECT_EQ(s->get_int(key), k + 100) << key;
    }
    for (int k = 0; k <= before_lock; ++k) EXPECT_TRUE(s->has_key(writer_key(0, k))) << k;
    EXPECT_GT(present, before_lock + 40);  // the queue reached the file once the lock was gone
}
