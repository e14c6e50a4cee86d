// The settings store on disk: one SQLite file, written through. While the
// file is free every write is its own transaction, committed with a full sync
// before the call returns, so a killed process loses nothing it wrote. When
// another process holds the lock, or the file cannot be written, the write is
// queued and retried off the frame (a thread; the end of each frame where the
// build has none), and the run goes on with its own values: a read returns
// what this run wrote last, whatever became of the write.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/core/Threads.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "platform/settings/SettingsCache.h"
#include "platform/settings/SettingsSalvage.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Fault = SettingsDatabase::Fault;

void (*written_hook)() = nullptr;

// A frame waits this long for another process's write; past it the write queues.
constexpr int kFrameWaitMs = 2;
// Each retry off the frame waits this long for the lock, then this long between tries.
constexpr int kRetryWaitMs = 50;
constexpr auto kRetryPause = std::chrono::milliseconds(200);
// A lock held longer than this is reported as progress not being saved.
constexpr auto kLockReportAfter = std::chrono::seconds(1);
// At exit, the last try of what is still queued.
constexpr int kExitWaitMs = 1000;
// No SQLite file is shorter than one page of the smallest size.
constexpr std::uintmax_t kMinFileBytes = 512;

void written_to_file() {
    if (written_hook) written_hook();
}

// The first few keys, so the line stays one line to read.
std::string key_list(const std::vector<std::string>& keys) {
    constexpr size_t kShown = 10;
    std::string out;
    for (size_t i = 0; i < keys.size() && i < kShown; ++i) {
        if (i) out += ", ";
        out += "\"" + keys[i] + "\"";
    }
    if (keys.size() > kShown) out += " and " + std::to_string(keys.size() - kShown) + " more";
    return out;
}

class SqliteSettings : public SettingsStore {
public:
    SqliteSettings(std::string path, int lock_wait_ms, std::set<std::string> grow_only)
        : path_(std::move(path)), grow_only_(std::move(grow_only)) {
        {
            std::lock_guard d(db_m_);
            open_file(lock_wait_ms);
        }
        emit_notes();
        wake();
    }

    ~SqliteSettings() override {
        {
            std::lock_guard s(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (worker_.joinable()) worker_.join();
        last_try();
        emit_notes();
    }

    int get_int(const std::string& key) override {
        auto e = entry(key);
        return e && !e->is_float ? e->i : 0;
    }
    float get_float(const std::string& key) override {
        auto e = entry(key);
        return e && e->is_float ? e->f : 0.0f;
    }
    void set_int(const std::string& key, int v) override { store(key, SettingsEntry{false, v, 0}); }
    void set_float(const std::string& key, float v) override { store(key, SettingsEntry{true, 0, v}); }
    bool has_key(const std::string& key) override { return entry(key).has_value(); }

    void end_frame() override {
        if (!app::kThreads) {
            std::unique_lock s(m_);
            if (owed() && Clock::now() - last_try_ >= kRetryPause) {
                s.unlock();
                std::lock_guard d(db_m_);
                attempt(0);
            }
        }
        emit_notes();
    }

private:
    // ---- the frame's side: never waits on the file more than kFrameWaitMs

    std::optional<SettingsEntry> entry(const std::string& key) {
        emit_notes();
        const bool grows = grow_only_.count(key) != 0;
        {
            std::lock_guard s(m_);
            auto own = cache_.own(key);
            if (own && !(grows && !own->is_float)) return own;
        }
        read_file(key);
        std::lock_guard s(m_);
        auto own = cache_.own(key);
        auto seen = cache_.seen(key);
        // A value that only grows: the larger of this run's and the file's.
        if (own && !(seen && !seen->is_float && seen->i > own->i)) return own;
        return seen;
    }

    // The file's value (another process may have written it) when it can be
    // read at once; the value last seen otherwise.
    void read_file(const std::string& key) {
        std::unique_lock d(db_m_, std::try_to_lock);
        if (!d || !db_.is_open()) return;
        {
            std::lock_guard s(m_);
            if (busy_) return;
        }
        std::optional<SettingsEntry> e;
        std::string why;
        db_.set_wait_ms(kFrameWaitMs);
        const bool ok = db_.read(key, e, why);
        std::lock_guard s(m_);
        if (ok) {
            cache_.saw(key, e);
        } else if (db_.fault() == Fault::Locked) {
            busy_ = true;
            wake_locked();
        } else if (!read_failed_) {
            read_failed_ = true;
            note("settings file " + path_ + ": cannot read \"" + key + "\" (" + why +
                 "); using the value last seen");
        }
    }

    void store(const std::string& key, const SettingsEntry& e) {
        emit_notes();
        {
            std::lock_guard s(m_);
            cache_.write(key, e);
            // Behind anything queued, never ahead of it.
            if (cache_.queued() || !db_open_ || busy_) return queue(key, e);
        }
        std::unique_lock d(db_m_, std::try_to_lock);
        if (!d) {
            std::lock_guard s(m_);
            return queue(key, e);
        }
        SettingsRows rows{{key, e}};
        std::string why;
        db_.set_wait_ms(kFrameWaitMs);
        const bool ok = db_.write_all(rows, grow_only_, why);
        std::lock_guard s(m_);
        if (ok) {
            cache_.write(key, rows[key]);
            written_to_file();
            return;
        }
        queue(key, e);
        failed(why, db_.fault());
    }

    // m_ held.
    void queue(const std::string& key, const SettingsEntry& e) {
        cache_.queue(key, e);
        wake_locked();
    }

    // ---- off the frame: a thread, or the end of the frame without one

    // m_ held: something is owed to or from a file that can be used.
    bool owed() const { return can_open_ && (!db_open_ || busy_ || cache_.queued()); }

    void wake() {
        std::lock_guard s(m_);
        wake_locked();
    }

    void wake_locked() {
        if (!owed()) return;
        if (app::kThreads && !worker_.joinable()) {
            try {
                worker_ = std::thread([this] { work(); });
            } catch (const std::system_error&) {
                return;  // retried at the next wake
            }
        }
        cv_.notify_one();
    }

    void work() {
        std::unique_lock s(m_);
        while (!stop_) {
            cv_.wait(s, [&] { return stop_ || owed(); });
            if (stop_) return;
            s.unlock();
            {
                std::lock_guard d(db_m_);
                attempt(kRetryWaitMs);
            }
            s.lock();
            // A lock was already waited for in the try; other faults get a pause.
            if (owed() && !busy_) cv_.wait_for(s, kRetryPause, [&] { return stop_; });
        }
    }

    // db_m_ held: one try at what is owed: opening, reading, saving the queue.
    void attempt(int wait_ms) {
        std::unique_lock s(m_);
        last_try_ = Clock::now();
        if (!db_open_) {
            if (!can_open_) return;
            s.unlock();
            if (!open_file(wait_ms)) return;
            s.lock();
        }
        if (!cache_.queued()) return probe(s, wait_ms);
        const SettingsCache::Batch batch = cache_.batch();
        s.unlock();
        SettingsRows rows = batch.rows;
        std::string why;
        db_.set_wait_ms(wait_ms);
        const bool ok = db_.write_all(rows, grow_only_, why);
        s.lock();
        if (!ok) return failed(why, db_.fault());
        cache_.saved(batch, rows);
        written_to_file();
        if (!cache_.queued()) recovered();
    }

    // The file was locked for reading: is it free now?
    void probe(std::unique_lock<std::mutex>& s, int wait_ms) {
        if (!busy_) return recovered();
        s.unlock();
        std::optional<SettingsEntry> e;
        std::string why;
        db_.set_wait_ms(wait_ms);
        const bool ok = db_.read("", e, why);
        s.lock();
        if (ok) recovered();
    }

    // m_ held: the file took everything owed to it.
    void recovered() {
        busy_ = false;
        failing_since_.reset();
        if (reported_) note("settings file " + path_ + ": progress is being saved again");
        reported_ = false;
    }

    // m_ held: a write did not reach the file; one line per episode. A lock
    // is waited out quietly for a while: another game may be writing.
    void failed(const std::string& why, Fault f) {
        last_why_ = why;
        if (!failing_since_) failing_since_ = Clock::now();
        if (f == Fault::Locked) busy_ = true;
        if (f != Fault::Locked) {
            // The next try opens the file again: a connection keeps a header's
            // read-only mark, and one whose file was deleted or replaced
            // writes nowhere (a new file gets all of this run's values).
            db_.close();
            db_open_ = false;
            if (f == Fault::Moved) cache_.queue_all_own();
        }
        if (!reported_ && !exiting_ &&
            (f != Fault::Locked || Clock::now() - *failing_since_ >= kLockReportAfter)) {
            reported_ = true;
            note("progress is not being saved: " + why + " (settings file " + path_ + "); retrying");
        }
    }

    // The last try at exit (no thread left), then one line for what is lost.
    void last_try() {
        std::lock_guard d(db_m_);
        {
            std::lock_guard s(m_);
            if (!cache_.queued()) return;
            exiting_ = true;  // the line below says it all
        }
        attempt(kExitWaitMs);
        std::lock_guard s(m_);
        if (cache_.queued())
            note("settings file " + path_ + ": not saved at exit (" + last_why_ +
                 "): " + key_list(cache_.queued_keys()));
    }

    // ---- opening, here and in the retries

    // db_m_ held; m_ is taken for the state only, not while the file is waited for.
    bool open_file(int wait_ms) {
        std::string why;
        std::error_code ec;
        const bool existed = fs::exists(fs::symlink_status(path_, ec));
        const bool regular = fs::is_regular_file(path_, ec);
        const std::uintmax_t size = regular ? fs::file_size(path_, ec) : 0;
        if (existed && !regular && !fs::is_directory(path_, ec)) {
            // A FIFO or a device could block or never end; it is not the game's to move.
            std::lock_guard s(m_);
            can_open_ = false;
            last_why_ = "not a regular file";
            note("settings file " + path_ +
                 " is not a regular file; it is left as it is; progress is kept for "
                 "this run only");
            return false;
        }
        Fault fault;
        if (regular && size > 0 && size < kMinFileBytes) {
            why = std::to_string(size) + " bytes long, too short for a settings file";
            fault = Fault::Damaged;
        } else {
            if (regular && size == 0 && !open_noted_)
                note("settings file " + path_ + " is empty; starting with fresh settings");
            fault = db_.open(path_, wait_ms, why);
        }
        if (fault == Fault::None) return opened();
        if (fault == Fault::Damaged || (existed && !regular && fs::is_directory(path_, ec)))
            return replace_damaged(why, wait_ms);
        std::lock_guard s(m_);
        last_why_ = why;
        if (!failing_since_) failing_since_ = Clock::now();
        const bool said = open_noted_ || reported_;
        open_noted_ = reported_ = true;
        if (said) return false;
        const std::string what = !existed ? "cannot be created (" + why + ")"
                                 : fault == Fault::Locked
                                     ? "is locked by another process (" + why + ")"
                                     : "cannot be opened (" + why + "); it is left as it is";
        note("settings file " + path_ + " " + what +
             "; progress is kept for this run and saved once it can be");
        return false;
    }

    // db_m_ held: the file is open; what it holds shows under this run's own values.
    bool opened() {
        SettingsRows rows;
        std::string why;
        const bool read = db_.read_all(rows, why);
        std::lock_guard s(m_);
        db_open_ = true;
        if (read) cache_.saw_all(rows);
        if (!cache_.queued() && reported_) recovered();
        return true;
    }

    bool replace_damaged(const std::string& why, int wait_ms) {
        Salvage s = salvage_damaged(path_, wait_ms);
        std::unique_lock lock(m_);
        if (!s.moved_aside) {
            can_open_ = false;
            last_why_ = why;
            note("settings file " + path_ + " is damaged (" + why +
                 ") and cannot be moved aside; progress is kept for this run only");
            return false;
        }
        const std::string kept = s.rows.empty()
                                     ? "no keys could be read from it"
                                     : std::to_string(s.rows.size()) + " keys kept in a fresh file";
        note("settings file " + path_ + " is damaged (" + why + "); kept as " + s.aside + ", " + kept);
        if (!s.in_fresh)
            for (auto& [k, e] : s.rows) {
                cache_.write(k, e);
                cache_.queue(k, e);
            }
        lock.unlock();
        std::string why_fresh;
        if (db_.open(path_, wait_ms, why_fresh) == Fault::None) return opened();
        lock.lock();
        last_why_ = why_fresh;
        open_noted_ = reported_ = true;
        if (!failing_since_) failing_since_ = Clock::now();
        note("settings file " + path_ + ": a fresh file cannot be created (" + why_fresh +
             "); progress is kept for this run and saved once it can be");
        return false;
    }

    // ---- log lines: written by the frame's thread only

    void note(std::string line) {
        std::lock_guard n(notes_m_);
        notes_.push_back(std::move(line));
    }

    void emit_notes() {
        std::vector<std::string> lines;
        {
            std::lock_guard n(notes_m_);
            lines.swap(notes_);
        }
        for (auto& l : lines) log::error(l);
    }

    const std::string path_;
    const std::set<std::string> grow_only_;

    std::mutex db_m_;  // the file; taken before m_, and only tried on the frame
    SettingsDatabase db_;

    std::mutex m_;  // everything below
    std::condition_variable cv_;
    SettingsCache cache_;
    bool db_open_ = false;
    bool can_open_ = true;
    bool busy_ = false;
    bool stop_ = false;
    bool exiting_ = false;
    bool reported_ = false;
    bool open_noted_ = false;
    bool read_failed_ = false;
    std::optional<Clock::time_point> failing_since_;
    std::string last_why_;
    Clock::time_point last_try_{};
    std::thread worker_;

    std::mutex notes_m_;  // lines for the frame's thread to log
    std::vector<std::string> notes_;
};

}  // namespace

std::unique_ptr<SettingsStore> make_file_settings(const std::string& path, int lock_wait_ms,
                                                  std::set<std::string> grow_only) {
    return std::make_unique<SqliteSettings>(path, lock_wait_ms, std::move(grow_only));
}

namespace settings {
void set_written_hook(void (*hook)()) { written_hook = hook; }
}  // namespace settings

}  // namespace engine
